#include "book/book_model.h"

#include "book/page_names.h"
#include "structure/node_text.h"
#include "text/safe_file_name.h"

namespace quarbel {

std::vector<BookEntry> BookEntriesOf(const Outline& outline) {
  std::vector<BookEntry> entries;
  entries.reserve(outline.size());
  int pages = 0;
  for (const OutlineNode& node : outline) {
    BookEntry entry;
    entry.depth = node.depth;
    if (!IsDocumentText(node.text)) {
      entry.typedTitle = node.text;
    } else {
      const size_t at = node.text.find(" [");
      entry.typedTitle = at == std::string::npos ? std::string() : node.text.substr(0, at);
      entry.page = ++pages;
      entry.pageName = PageName(entry.page);
      entry.document = PathFromNodeText(node.text);
      entry.kind = PageKindOf(entry.document);
      if (!IsTextPage(entry.kind) && entry.kind != PageKind::Unlisted)
        entry.copyName = MakeSafeFileName(entry.document);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

} // namespace quarbel
