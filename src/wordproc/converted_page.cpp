/*
 * Converts a Word document into a web page in memory and adjusts that page for where it will be
 * stored. ConvertDocument has the word processor write the page into a scratch folder, then reads
 * the page and the files beside it. RenamedForPage replaces the scratch stem in file names and in
 * the page text. RebasedForFolder rewrites relative hrefs so they reach the same targets from
 * another folder.
 */
#include "wordproc/converted_page.h"

#include "text/percent_encoding.h"

#include "text/file_bytes.h"
#include "text/replace_all.h"

#include <algorithm>

namespace quarbel {
namespace {

namespace fs = std::filesystem;

void Empty(const fs::path& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder);
}

} // namespace

ConvertedPage ConvertDocument(WordProcessor& word, const fs::path& document,
                              const fs::path& scratch) {
  // Emptying the folder first keeps files from an earlier conversion out of page.files.
  Empty(scratch);
  // Holds a reference to scratch and removes the folder on every exit, including when the word
  // processor throws; removal errors are ignored.
  struct Cleanup {
    const fs::path& folder;
    ~Cleanup() {
      std::error_code error;
      fs::remove_all(folder, error);
    }
  } cleanup{scratch};
  const std::string pageName = std::string(kScratchPageStem) + ".html";
  word.open(document);
  word.saveAsWebPage(scratch / pageName);
  word.close();

  ConvertedPage page;
  page.html = ReadFileBytes(scratch / pageName);
  for (const auto& entry : fs::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    if (name != pageName && entry.is_regular_file())
      page.files.emplace_back(name, ReadFileBytes(entry.path()));
  }
  // directory_iterator order is unspecified; sorting lets two equal conversions compare equal.
  std::sort(page.files.begin(), page.files.end());
  return page;
}

namespace {

// A link to another file, relative to the page's folder: no scheme, not absolute, not within
// the page, not one of the page's own files.
bool IsRelativeFileLink(std::string_view link) {
  if (link.empty() || link[0] == '#' || link[0] == '/' || link[0] == '?' ||
      link.starts_with(kScratchPageStem))
    return false;
  const size_t colon = link.find(':');
  return colon == std::string_view::npos || colon > link.find_first_of("/?#");
}

} // namespace

ConvertedPage RebasedForFolder(ConvertedPage page, const fs::path& folder) {
  const fs::path target = fs::absolute(folder).lexically_normal();
  // A page from a folder with the same parent as folder is returned byte for byte.
  if (page.base.empty() || fs::path(page.base).parent_path() == target.parent_path())
    return page;
  const fs::path base(page.base);
  const std::string_view mark = "href=\"";
  std::string out;
  size_t copied = 0;
  for (size_t at = page.html.find(mark); at != std::string::npos;
       at = page.html.find(mark, at + 1)) {
    const size_t start = at + mark.size();
    const size_t end = page.html.find('"', start);
    if (end == std::string::npos)
      break;
    const std::string_view link(page.html.data() + start, end - start);
    if (!IsRelativeFileLink(link))
      continue;
    const size_t tail = std::min(link.find_first_of("?#"), link.size());
    // Example: with base /a/scratch and folder /b/book, "img/x.png#f" leads to
    // /a/scratch/img/x.png, becomes "../../a/scratch/img/x.png", and the "#f" is appended after
    // it.
    const fs::path led = (base / PercentDecoded(link.substr(0, tail))).lexically_normal();
    out.append(page.html, copied, start - copied);
    out += PercentEncoded(led.lexically_relative(target).string(), "/");
    out.append(link.substr(tail));
    copied = end;
  }
  out.append(page.html, copied, std::string::npos);
  page.html = std::move(out);
  page.base = target.string();
  return page;
}

ConvertedPage RenamedForPage(ConvertedPage page, std::string_view pageStem) {
  const std::string from = std::string(kScratchPageStem) + "_html_";
  const std::string to = std::string(pageStem) + "_html_";
  page.html = ReplaceAll(std::move(page.html), from, to);
  for (auto& [name, bytes] : page.files) {
    if (name.rfind(from, 0) == 0)
      name = to + name.substr(from.size());
  }
  // Renaming can change the order of the names, so the list is sorted again.
  std::sort(page.files.begin(), page.files.end());
  return page;
}

} // namespace quarbel
