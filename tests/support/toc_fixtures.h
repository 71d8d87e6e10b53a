#pragma once

#include <string>

// Word documents whose table of contents is made the ways real documents make it: by Word
// 2007–2016, in Russian, in Strict Office Open XML, by document libraries. Each has the
// headings of FixtureHeadings() and a hyperlinked TOC field listing them.
namespace quarbel::testing {

enum class TocKind {
  Word2013,        // the field inside a content control, page numbers hidden on the web
  RussianStyleIds, // Russian Word: style ids "1", "2", "11", "a3"; the title "Оглавление"
  Strict,          // Strict Office Open XML namespaces
  CyrillicBookmarks,      // a library's bookmark names: "_Toc_Вступ"
  BookmarksAround,        // a library's bookmarks between the paragraphs, around each heading
  TranslatedHeadingNames, // heading styles named "Заголовок 1", not Word's "heading 1"
  OutlineLevelStyles,     // headings of styles of their own ("Розділ") with outline levels
};

std::string MakeTocDocx(TocKind kind);

} // namespace quarbel::testing
