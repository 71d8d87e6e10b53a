#pragma once

// Questions written in GIFT, Moodle's own text format, in a document of the course. Read are
// the kinds the textbook can show: multiple choice with one right answer ("=") or with
// weights ("~%50%"), true/false ({T}, {FALSE}), short answer (only "=" answers) and the
// "missing word" form (text after the answers). Numerical, matching and essay questions, and
// anything the reader cannot make out, stay text with a note. Comments ("//"), categories,
// titles ("::…::"), formats ("[html]") and feedback ("#…") are left out of what is shown.

#include "book/questions.h"

#include <string>
#include <variant>
#include <vector>

namespace quarbel {

// A question of the file that the textbook does not show as one, as the file has it.
struct GiftText {
  std::string text; // UTF-8, the question's lines as written
};

struct GiftDocument {
  // In file order: questions to answer, and the rest kept as text.
  std::vector<std::variant<Question, GiftText>> items;
  std::vector<std::string> notes; // UTF-8: "питання 3: …"
};

// `bytes` are the file's: UTF-8 (with or without a byte order mark), else read as
// Windows-1251, which older editors write.
GiftDocument ReadGift(const std::string& bytes);

} // namespace quarbel
