#pragma once

// The parts of a Word page as the walk wrote it (Windows-1251) that every output of the book
// takes from it: its own style section, its body, and the block of its table of contents.

#include <optional>
#include <string>

namespace quarbel {

// The content of a Word page (the text of its body element) and its own style section,
// from the page as the walk wrote it; Windows-1251.
struct WordPageParts {
  std::string style;
  std::string body;
};
WordPageParts SplitWordPage(const std::string& page1251);

// Takes a Word page's table of contents out of the page: the text from the first
// "<p class=MsoToc" up to the first "<p class=MsoNormal". Nothing when the page has no entry;
// an empty block (the page unchanged) when no plain paragraph follows the first entry.
std::optional<std::string> TakeTableOfContents(std::string& page1251);

} // namespace quarbel
