/*
 * Writes the course's questions as one GIFT text for Moodle's question bank: each document with
 * questions opens a category under its title, and each question is titled with the document's
 * 1-based place and the question's number, then gets its answers in braces by kind. Every title,
 * text and answer goes through GiftEscaped so GIFT's control characters read literally.
 */
#include "writers/gift/gift_questions.h"

#include <algorithm>
#include <cstdio>

namespace quarbel {
namespace {

// An equal share of 100 % for each of `count` right options, as Moodle writes its weights.
std::string Share(size_t count) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", 100.0 / static_cast<double>(count));
  std::string share = text;
  // Five decimals, trailing zeros and point dropped: 2 right options give "50", 3 give "33.33333";
  // count is at least 1, as only a right option asks for it.
  while (share.back() == '0')
    share.pop_back();
  if (share.back() == '.')
    share.pop_back();
  return share;
}

} // namespace

std::string GiftEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\')
      out += '\\';
    // Line breaks become spaces, as a blank line would end the question in GIFT.
    out += c == '\n' || c == '\r' ? ' ' : c;
  }
  return out;
}

std::string GiftOf(const std::vector<DocumentQuestions>& documents) {
  std::string gift = "// Питання для самоконтролю курсу, для банку питань Moodle (GIFT)\n\n";
  int place = 0;
  for (const DocumentQuestions& document : documents) {
    // `place` counts every document, empty ones too, so skipped documents do not shift the others'
    // titles.
    ++place;
    if (document.questions.empty())
      continue;
    gift += "$CATEGORY: " + GiftEscaped(document.title) + "\n\n";
    for (const Question& question : document.questions) {
      gift += "::" + std::to_string(place) + "." + std::to_string(question.number) +
              "::" + GiftEscaped(question.text) + " {";
      switch (question.kind) {
      case QuestionKind::TrueFalse: gift += question.truth ? "T" : "F"; break;
      case QuestionKind::ShortAnswer:
        for (const std::string& answer : question.answers)
          gift += "\n=" + GiftEscaped(answer);
        gift += "\n";
        break;
      case QuestionKind::SingleChoice:
      case QuestionKind::MultipleChoice:
        for (size_t i = 0; i < question.options.size(); ++i) {
          const bool right = std::find(question.correct.begin(), question.correct.end(), i) !=
                             question.correct.end();
          if (question.kind == QuestionKind::SingleChoice)
            gift += right ? "\n=" : "\n~";
          else
            gift += right ? "\n~%" + Share(question.correct.size()) + "%" : "\n~%-100%";
          gift += GiftEscaped(question.options[i]);
        }
        gift += "\n";
        break;
      }
      gift += "}\n\n";
    }
  }
  return gift;
}

} // namespace quarbel
