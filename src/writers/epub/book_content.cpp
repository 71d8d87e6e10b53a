/*
 * Turns the course outline into BookNode records for the packaging writers and builds the nested
 * tree they show as a table of contents. CollectBookNodes walks the book entries in order and can
 * read each text page back from the textbook folder to split out its contents, style and body.
 * PageTree then nests those nodes by level and drops headings that end up with nothing to open.
 */
#include "writers/epub/book_content.h"

#include "writers/modern/modern_menu.h"

#include "book/page_names.h"
#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/safe_file_name.h"
#include "writers/classic/menu_page.h"
#include "writers/html_plain_text.h"
#include "writers/html_text.h"
#include "writers/modern/modern_pages.h"

namespace quarbel {
namespace {

// Removes headings that hold no page, at any depth.
void Prune(std::vector<MenuEntry>& entries) {
  // Children are pruned first, so a heading whose only children are empty headings is removed as
  // well: heading A holding only an empty heading B loses B, and then A.
  std::vector<MenuEntry> kept;
  for (MenuEntry& entry : entries) {
    Prune(entry.children);
    if (!entry.href.empty() || !entry.children.empty())
      kept.push_back(std::move(entry));
  }
  entries = std::move(kept);
}

} // namespace

std::vector<BookNode> CollectBookNodes(const GenerationInput& input,
                                       const std::vector<BookEntry>& book,
                                       const TextbookFolder& folder, bool readPages) {
  std::vector<BookNode> nodes;
  for (const BookEntry& entry : book) {
    BookNode node;
    node.level = entry.depth;
    // The title goes from typed text to HTML, then to UTF-8, then to plain text, so no markup from
    // the title reaches the packages.
    node.title = PlainTextOfHtml(Utf8FromCp1251(TypedTextAsHtml(entry.typedTitle)));
    if (entry.IsPage()) {
      node.page = entry.pageName;
      node.documentPath = entry.document;
      node.kind = entry.kind;
      if (IsTextPage(node.kind)) {
        if (readPages) {
          // The table of contents is taken out before the page is split, so its block ends up in
          // neither the body nor the style.
          std::string text = folder.ReadText(node.page, input.encoding);
          if (const std::optional<std::string> block = TakeTableOfContents(text))
            node.contents = ContentsEntriesOf(*block);
          WordPageParts parts = SplitWordPage(text);
          node.style = Utf8FromCp1251(parts.style);
          node.body = Utf8FromCp1251(parts.body);
        }
      } else if (!entry.copyName.empty()) {
        node.copy = "other/" + Utf8FromCp1251(entry.copyName);
      }
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<BookNode> CollectBookNodes(const GenerationInput& input, const TextbookFolder& folder,
                                       bool readPages) {
  return CollectBookNodes(input, BookEntriesOf(input.outline), folder, readPages);
}

std::vector<MenuEntry> PageTree(const std::vector<BookNode>& nodes, bool contents) {
  std::vector<std::pair<int, MenuEntry>> leveled;
  for (const BookNode& node : nodes) {
    MenuEntry entry{node.title, node.page, {}};
    // Each contents item links to its own page with its anchor, for example "page3.html#sec2", and
    // nests under the page entry by its own levels.
    if (contents && !node.contents.empty()) {
      std::vector<std::pair<int, MenuEntry>> items;
      for (const ContentsEntry& item : node.contents)
        items.push_back({item.level, {item.title, node.page + "#" + item.anchor, {}}});
      AddNested(entry.children, items);
    }
    leveled.push_back({node.level, std::move(entry)});
  }
  std::vector<MenuEntry> tree;
  // The whole list is nested before pruning, so a heading counts as empty only after its pages
  // have been placed under it.
  AddNested(tree, leveled);
  Prune(tree);
  return tree;
}

} // namespace quarbel
