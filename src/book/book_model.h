#pragma once

// The course as a book: its entries in course order, each a heading or a document's page,
// with everything the outputs ask of it computed once: its level, its title as typed, its
// page's number and name, its kind, its document and the document's copy.

#include "book/page_kind.h"
#include "structure/outline.h"

#include <string>
#include <vector>

namespace quarbel {

struct BookEntry {
  int depth = 0;          // 0 for a top-level entry
  std::string typedTitle; // Windows-1251, with the inline formatting the teacher typed
  int page = 0;           // 1, 2, … for a document's page; 0 for a heading
  std::string pageName;   // "page3.html"; empty for a heading
  PageKind kind = PageKind::Unlisted;
  std::string document; // the document's path, Windows-1251 as in the course
  std::string copyName; // the safe name of its copy in other/ (documents that are copied)

  bool IsPage() const { return page > 0; }
  int Level() const { return depth + 1; } // as the classic menu's classes count levels
};

std::vector<BookEntry> BookEntriesOf(const Outline& outline);

} // namespace quarbel
