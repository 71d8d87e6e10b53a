/*
 * Writes the whole modern textbook into the folder. The first loop reads back each page written
 * earlier, takes its table of contents and style section, and collects menu entries and search
 * records. The second loop links each page to its neighbours and overwrites it with its shell, so
 * every page is read before any is written over. Then come index.html (title page or redirect),
 * the author page, print.html, assets/menu.js, assets/search.js and the embedded assets. Menu and
 * search data are UTF-8, while page texts stay in the output encoding.
 */
#include "writers/modern/modern_textbook.h"

#include "book/page_names.h"
#include "resources/embedded_files.h"
#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/paths.h"
#include "text/safe_file_name.h"
#include "text/text_case.h"
#include "writers/classic/menu_page.h"
#include "writers/classic/title_page.h"
#include "writers/classic/wrapper_pages.h"
#include "writers/formula_markup.h"
#include "writers/html_plain_text.h"
#include "writers/html_text.h"
#include "writers/modern/modern_menu.h"
#include "writers/modern/modern_pages.h"
#include "writers/modern/print_book.h"
#include "writers/modern/search_script.h"

namespace quarbel {
namespace {

std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

// Plain text of typed or page markup, Windows-1251 in, UTF-8 out.
std::string PlainUtf8(const std::string& html1251) {
  return PlainTextOfHtml(Utf8FromCp1251(html1251));
}

} // namespace

std::string ModernCourseTitle(const GenerationInput& input) {
  // Typed text becomes markup, then plain UTF-8, then Windows-1251 through
  // Cp1251FromUtf8WithReferences. An empty result falls back to a general title.
  const std::string discipline =
      Cp1251FromUtf8WithReferences(PlainUtf8(TypedTextAsHtml(input.title.texts[Discipline])));
  return discipline.empty() ? T("Електронний посібник") : discipline;
}

void WriteModernTextbook(const GenerationInput& input, const std::vector<BookEntry>& book,
                         TextbookFolder& folder, const std::string& styleSafeName, int pages) {
  ModernLook look;
  look.encoding = input.encoding;
  look.courseTitle = ModernCourseTitle(input);
  // The stock style sheet is made for the classic frames; the modern look has its own.
  const bool stockStyle =
      input.styleFile.empty() || LowerCaseText(FileNameOf(input.styleFile)) == "default.css";
  if (!stockStyle)
    look.styleSheet = styleSafeName;
  look.menuColour = input.menuColour;
  look.pageColour = input.pageColour;
  look.ruleColour = input.ruleColour;

  std::vector<ModernPage> written;
  std::vector<std::pair<int, MenuEntry>> menu;
  std::vector<SearchRecord> search;
  // With a title page, the first menu level is 0, and AddNested measures every depth from it.
  if (input.titlePage)
    menu.push_back({0, {"Титульна сторінка", "index.html", {}}});

  for (const BookEntry& node : book) {
    const int level = node.depth;
    // The menu and the search data are UTF-8: a letter Windows-1251 lacks stays itself there.
    const std::string titleUtf8 = PlainUtf8(TypedTextAsHtml(node.typedTitle));
    const std::string title = Cp1251FromUtf8WithReferences(titleUtf8);
    // A node that is not a page becomes a menu entry without a link. The entries after it attach
    // to it by level in AddNested.
    if (!node.IsPage()) {
      menu.push_back({level, {titleUtf8, "", {}}});
      continue;
    }
    ModernPage modern;
    modern.name = node.pageName;
    modern.title = title;
    // Pages the walk did not write end the textbook here, as the classic menu does.
    std::string text = folder.ReadText(modern.name, input.encoding);
    const std::string& path = node.document;
    const PageKind kind = node.kind;
    MenuEntry entry{titleUtf8, modern.name, {}};
    if (IsTextPage(kind)) {
      std::vector<std::pair<int, MenuEntry>> contents;
      // Each table entry becomes a child of the page's menu entry, linked as "name#anchor".
      if (const std::optional<std::string> block = TakeTableOfContents(text))
        for (const ContentsEntry& item : ContentsEntriesOf(*block))
          contents.push_back({item.level, {item.title, modern.name + "#" + item.anchor, {}}});
      AddNested(entry.children, contents);
      WordPageParts parts = SplitWordPage(text);
      modern.head = std::move(parts.style);
      modern.body = WithMathMl(parts.body);
    } else {
      modern.body = ModernDocumentBody(kind, path, node.copyName);
    }
    menu.push_back({level, std::move(entry)});
    // A search record holds the page name, the UTF-8 title and the plain text of the finished
    // body.
    search.push_back({modern.name, titleUtf8, PlainUtf8(modern.body)});
    written.push_back(std::move(modern));
  }
  if (input.authorPage)
    menu.push_back({0, {"Інформація про автора", "author.html", {}}});

  // The whole book to print, in menu order.
  PrintBook print;
  // The print parts take only name, title, head and body, so they are filled before the neighbours
  // are set.
  print.encoding = input.encoding;
  print.courseTitle = look.courseTitle;
  for (const ModernPage& modern : written)
    print.parts.push_back({modern.name, modern.title, modern.head, modern.body});

  for (size_t i = 0; i < written.size(); ++i) {
    ModernPage& modern = written[i];
    // The first page goes back to index.html only when there is a title page. The last page has no
    // next.
    if (i > 0)
      modern.previous = written[i - 1].name;
    else if (input.titlePage)
      modern.previous = "index.html";
    if (i + 1 < written.size())
      modern.next = written[i + 1].name;
    folder.WriteText(modern.name, ModernShell(modern, look), input.encoding);
  }

  if (input.titlePage) {
    std::string logo;
    // The chosen picture is written as img/logo plus its own extension.
    if (const RecordPicture* picture = ChosenPicture(input.title)) {
      logo = "img/logo" + picture->extension;
      folder.WriteBytes(logo, picture->bytes);
    }
    ModernPage index{"index.html", look.courseTitle,
                     "",           ModernTitleBody(input.title, logo),
                     "",           written.empty() ? "" : written.front().name};
    folder.WriteText(index.name, ModernShell(index, look), input.encoding);
    print.titleBody = index.body;
    // Inserting at the front puts the title page's record first, as it is in the menu.
    search.insert(search.begin(), {index.name, "Титульна сторінка", PlainUtf8(index.body)});
  } else {
    // Without a title page the textbook opens on its first page.
    const std::string first = written.empty() ? "index.html" : written.front().name;
    // A page that refreshes at once to the first page, with a plain link to it as well.
    Lines lines = {"<!DOCTYPE html>",
                   "<html lang=\"uk\">",
                   "<head>",
                   std::string("<meta charset=\"") + OutputEncodingCharset(input.encoding) + "\">",
                   "<meta http-equiv=\"refresh\" content=\"0; url=" + first + "\">",
                   "<title>" + HtmlEscapedKeepingReferences(look.courseTitle) + "</title>",
                   "</head>",
                   "<body>",
                   "<p><a href=\"" + first + "\">" +
                       HtmlEscapedKeepingReferences(look.courseTitle) + "</a></p>",
                   "</body>",
                   "</html>"};
    folder.WriteText("index.html", JoinLines(lines), input.encoding);
  }
  if (input.authorPage) {
    std::string photo;
    if (const RecordPicture* picture = ChosenPicture(input.author)) {
      photo = "img/photo" + picture->extension;
      folder.WriteBytes(photo, picture->bytes);
    }
    ModernPage author{"author.html",
                      T("Інформація про автора"),
                      "",
                      ModernAuthorBody(input.author, photo),
                      "",
                      ""};
    folder.WriteText(author.name, ModernShell(author, look), input.encoding);
    print.authorBody = author.body;
    // The author title is converted to UTF-8 for the search data.
    search.push_back({author.name, Utf8FromCp1251(author.title), PlainUtf8(author.body)});
  }

  folder.WriteText("print.html", PrintBookPage(print), input.encoding);

  std::vector<MenuEntry> entries;
  // The flat menu, with the title and author entries at level 0, becomes one tree.
  AddNested(entries, menu);
  folder.CreateFolder("assets");
  // menu.js and search.js are written as raw bytes: their UTF-8 content does not follow the page
  // encoding.
  folder.WriteBytes("assets/menu.js",
                    MenuScript(Utf8FromCp1251WithReferences(look.courseTitle), entries));
  folder.WriteBytes("assets/search.js", SearchScript(search));
  // The embedded style, script and search library are copied unchanged into assets/.
  for (const char* asset : {"quarbel.css", "quarbel.js", "lunr.js"})
    folder.WriteBytes(std::string("assets/") + asset, EmbeddedFile(asset));
}

} // namespace quarbel
