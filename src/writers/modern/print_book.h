#pragma once

#include "text/output_encoding.h"

#include <string>
#include <vector>

namespace quarbel {

// One part of the printed book: a page of the textbook in menu order. Texts Windows-1251.
struct PrintPart {
  std::string name;  // the page it comes from: "page7.html"
  std::string title; // plain text
  std::string head;  // the page's own style section, if any
  std::string body;  // its content, as markup
};

// The whole textbook as one page to print (print.html): the title page, a table of contents,
// every page in menu order and the author page, each from a new sheet, with no menu, search or
// buttons and no script. `titleBody` and `authorBody` may be empty (no such page).
struct PrintBook {
  OutputEncoding encoding = OutputEncoding::Cp1251;
  std::string courseTitle; // plain text
  std::string titleBody;
  std::vector<PrintPart> parts;
  std::string authorBody;
};

std::string PrintBookPage(const PrintBook& book);

} // namespace quarbel
