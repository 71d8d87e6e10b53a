#include "book/book_model.h"

#include "book/page_names.h"
#include "structure/node_text.h"
#include "text/safe_file_name.h"

#include <map>
#include <set>

namespace quarbel {

namespace {

// Gives each document its own copy: the safe name, cut to fit a file system, and numbered
// ("_2", "_3") where another document's safe name is the same. The same document keeps one
// copy however often the course holds it.
class CopyNames {
public:
  std::string For(const std::string& document) {
    if (const auto known = byDocument_.find(document); known != byDocument_.end())
      return known->second;
    const std::string safe = MakeSafeFileName(document);
    std::string name = NumberedFileName(safe, 1);
    for (int number = 2; !taken_.insert(name).second; ++number)
      name = NumberedFileName(safe, number);
    byDocument_.emplace(document, name);
    return name;
  }

private:
  std::map<std::string, std::string> byDocument_;
  std::set<std::string> taken_;
};

} // namespace

std::vector<BookEntry> BookEntriesOf(const Outline& outline) {
  std::vector<BookEntry> entries;
  entries.reserve(outline.size());
  CopyNames copies;
  int pages = 0;
  for (const OutlineNode& node : outline) {
    BookEntry entry;
    entry.depth = node.depth;
    if (!IsDocumentText(node.text)) {
      entry.typedTitle = node.text;
    } else {
      entry.typedTitle = TitleFromNodeText(node.text);
      entry.page = ++pages;
      entry.pageName = PageName(entry.page);
      entry.document = PathFromNodeText(node.text);
      entry.kind = PageKindOf(entry.document);
      if (!IsTextPage(entry.kind) && entry.kind != PageKind::Unlisted)
        entry.copyName = copies.For(entry.document);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

} // namespace quarbel
