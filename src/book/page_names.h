#pragma once

#include <string>

namespace quarbel {

// The name of the textbook's n-th page ("page3.html") and its stem ("page3"), which names the
// files beside it too ("page3_html_1.png"). Pages count from 1, in course order.
inline std::string PageStem(int page) {
  return "page" + std::to_string(page);
}
inline std::string PageName(int page) {
  return PageStem(page) + ".html";
}

} // namespace quarbel
