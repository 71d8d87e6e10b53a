#pragma once

#include <string>
#include <vector>

namespace quarbel {

// One entry of the modern textbook's menu (UTF-8 text): a heading of the course, a page, or
// an entry of a page's table of contents; `href` is empty for a heading without a page.
struct MenuEntry {
  std::string title;
  std::string href;
  std::vector<MenuEntry> children;
  bool operator==(const MenuEntry&) const = default;
};

// An entry of a Word page's table of contents as the menu lifts it (UTF-8 title).
struct ContentsEntry {
  int level = 1;
  std::string title;
  std::string anchor; // "_Toc1" of href="#_Toc1"
  bool operator==(const ContentsEntry&) const = default;
};

} // namespace quarbel
