#pragma once

// Self-check questions as a teacher writes them under "Питання для самоконтролю" and the like:
// the book's own account of them, whichever output shows or exports them. Texts are UTF-8.

#include <string>
#include <vector>

namespace quarbel {

enum class QuestionKind { SingleChoice, MultipleChoice, TrueFalse, ShortAnswer };

struct Question {
  QuestionKind kind = QuestionKind::SingleChoice;
  int number = 0; // its number in its block, as the teacher numbered it
  std::string text;
  std::vector<std::string> options; // choices, without their labels ("а)")
  std::vector<size_t> correct;      // the right options (choice kinds)
  bool truth = false;               // TrueFalse: the statement is true
  std::vector<std::string> answers; // ShortAnswer: every accepted answer
  bool operator==(const Question&) const = default;
};

// The titles under which a run of questions stands, lower case, without a colon or number.
inline constexpr const char* kQuestionBlockTitles[] = {
    "питання для самоконтролю", "тестові завдання", "тест", "самоперевірка", "перевірте себе"};

} // namespace quarbel
