/*
 * Builds the data of the modern textbook's menu. ContentsEntriesOf takes the entries out of a Word
 * table of contents. AddNested turns a flat list of (level, entry) pairs into a tree. MenuScript
 * writes the tree as a JSON object assigned in a script, with the recursive Write producing each
 * nested list.
 */
#include "writers/modern/modern_menu.h"

#include "text/cp1251.h"
#include "text/json_text.h"
#include "writers/html_plain_text.h"

namespace quarbel {

std::vector<ContentsEntry> ContentsEntriesOf(const std::string& block) {
  std::vector<ContentsEntry> entries;
  const std::string start = "<p class=MsoToc";
  // The digits after "MsoToc" give the level: "MsoToc2" gives 2. The loop stops adding digits once
  // the level reaches 100 or more.
  for (size_t at = block.find(start); at != std::string::npos; at = block.find(start, at + 1)) {
    size_t digits = at + start.size();
    int level = 0;
    while (digits < block.size() && block[digits] >= '0' && block[digits] <= '9' && level < 100)
      level = level * 10 + (block[digits++] - '0');
    if (level == 0)
      continue; // the table's own title, MsoTocHeading
    const size_t end = block.find("</p>", digits);
    // Without a closing "</p>", the paragraph runs to the end of the block.
    const std::string paragraph = block.substr(at, end == std::string::npos ? end : end - at);
    const size_t href = paragraph.find("href=\"#");
    if (href == std::string::npos)
      continue;
    // Adding 7 skips `href="#`. The anchor runs up to the next quote, and the title is everything
    // between the first ">" after href and "</a>".
    const size_t anchorEnd = paragraph.find('"', href + 7);
    const size_t textStart = paragraph.find('>', href);
    const size_t textEnd = paragraph.find("</a>", href);
    if (anchorEnd == std::string::npos || textStart == std::string::npos ||
        textEnd == std::string::npos || textEnd < textStart)
      continue;
    ContentsEntry entry;
    entry.level = level;
    entry.anchor = paragraph.substr(href + 7, anchorEnd - href - 7);
    entry.title =
        PlainTextOfHtml(Utf8FromCp1251(paragraph.substr(textStart + 1, textEnd - textStart - 1)));
    if (!entry.title.empty())
      entries.push_back(std::move(entry));
  }
  return entries;
}

void AddNested(std::vector<MenuEntry>& into,
               const std::vector<std::pair<int, MenuEntry>>& leveled) {
  // The chain of open entries from the top: path[d] is where an entry of depth d goes.
  std::vector<std::vector<MenuEntry>*> path = {&into};
  // Depth is measured from the first entry's level, and a level above it clamps to 0. With levels
  // 1, 3, the second entry has depth 2. path still has size 2, so nothing is popped and it goes
  // under the first entry.
  int base = leveled.empty() ? 0 : leveled.front().first;
  for (const auto& [level, entry] : leveled) {
    const int depth = std::max(0, level - base);
    // The deeper chain is popped before push_back. No pointer into a child vector of `list` is
    // left when `list` grows and may move its elements.
    while (static_cast<int>(path.size()) > depth + 1)
      path.pop_back();
    std::vector<MenuEntry>& list = *path.back();
    list.push_back(entry);
    path.push_back(&list.back().children);
  }
}

namespace {

void Write(const std::vector<MenuEntry>& entries, std::string& out) {
  out += '[';
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    if (i > 0)
      out += ",\n";
    // The keys are "t" for title, "h" for link and "c" for children. "h" and "c" are left out when
    // they are empty.
    out += "{\"t\":" + JsonUtf8String(entry.title);
    if (!entry.href.empty())
      out += ",\"h\":" + JsonUtf8String(entry.href);
    if (!entry.children.empty()) {
      out += ",\"c\":";
      Write(entry.children, out);
    }
    out += '}';
  }
  out += ']';
}

} // namespace

std::string MenuScript(const std::string& courseTitle, const std::vector<MenuEntry>& entries) {
  std::string out = std::string(kUtf8ByteOrderMark) +
                    "window.QUARBEL_MENU = {\"title\":" + JsonUtf8String(courseTitle) +
                    ",\"entries\":";
  Write(entries, out);
  return out + "};\n";
}

} // namespace quarbel
