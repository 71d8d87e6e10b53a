#pragma once

#include "book/questions.h"

#include <string>
#include <vector>

namespace quarbel {

// The questions of one document, under its title in the course (UTF-8).
struct DocumentQuestions {
  std::string title;
  std::vector<Question> questions;
};

// Every question in GIFT, the text format Moodle's question bank imports (UTF-8): one
// "$CATEGORY:" per document, each question titled by its document's place and its number.
// A multiple choice gives each right option an equal share of 100 % and each wrong one -100 %.
std::string GiftOf(const std::vector<DocumentQuestions>& documents);

// A text with GIFT's special characters ~ = # { } : and the backslash escaped.
std::string GiftEscaped(const std::string& text);

} // namespace quarbel
