#pragma once

// The page of a GIFT document of the course: its title, then its questions to answer, block by
// block as they come between the questions kept as text, in the shape the word processor
// gives a Word page (Windows-1251), so that it is finished and shown as one.

#include "writers/gift/gift_reader.h"
#include "writers/textbook_text.h"

#include <string>
#include <vector>

namespace quarbel {

struct GiftPage {
  Lines lines;
  std::vector<std::vector<Question>> runs; // the questions of each block, in page order
};

// `titleUtf8` is the page's title as the course names it.
GiftPage GiftPageOf(const GiftDocument& gift, const std::string& titleUtf8);

} // namespace quarbel
