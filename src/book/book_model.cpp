#include "book/book_model.h"

#include "book/page_names.h"
#include "structure/node_text.h"
#include "text/paths.h"
#include "text/safe_file_name.h"

#include <map>
#include <set>

namespace quarbel {

namespace {

// The longest file name most file systems take, in bytes as the name is on disk.
constexpr size_t kLongestName = 255;

size_t DiskBytes(const std::string& name1251) {
  return FsPath(name1251).native().size();
}

// Gives each document its own copy: the safe name, cut to fit a file system, and numbered
// ("_2", "_3") where another document's safe name is the same. The same document keeps one
// copy however often the course holds it.
class CopyNames {
public:
  std::string For(const std::string& document) {
    if (const auto known = byDocument_.find(document); known != byDocument_.end())
      return known->second;
    const std::string safe = MakeSafeFileName(document);
    const size_t dot = safe.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : safe.substr(dot);
    std::string base = safe.substr(0, safe.size() - extension.size());
    std::string name;
    for (int number = 1;; ++number) {
      const std::string suffix = number == 1 ? "" : "_" + std::to_string(number);
      // Shortened by whole characters, so a letter's bytes are never split.
      while (!base.empty() && DiskBytes(base + suffix + extension) > kLongestName)
        base.pop_back();
      name = base + suffix + extension;
      if (taken_.insert(name).second)
        break;
    }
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
