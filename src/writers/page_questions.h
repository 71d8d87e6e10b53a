#pragma once

#include "book/questions.h"
#include "writers/textbook_text.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace quarbel {

// The self-check questions of a Word page (Windows-1251, as the walk wrote it), and what the
// teacher should hear of the ones that stay text. Under a paragraph or heading titled as in
// kQuestionBlockTitles, a run of numbered questions:
//   options: the paragraphs after a question that begin "а)", "б)" … "a)", "A)", "1)", or the
//     items of a list nested in the question's;
//   the key: options in bold or with "+" before them, or a line "Відповідь: б",
//     "Правильна відповідь: б, г" or "ANSWER: B" after them; one right option is a single
//     choice, several a multiple choice; "Так"/"Ні" or "Правильно"/"Неправильно" options a
//     true/false question;
//   a question without options and with "Відповідь: …" is a short answer (";" between
//     accepted answers).
// A question without a key is no test (a question for discussion) and stays text.
//
// Consecutive questions whose paragraphs stand on lines of their own, with nothing else among
// them (no picture, table or other text), form a run that the page may show as a set of
// questions to answer in place of those lines.
struct QuestionRun {
  size_t first = 0; // the run's questions: questions[first], … questions[first + count - 1]
  size_t count = 0;
  size_t firstLine = 0; // the page's lines (as SplitLines counts them) the run stands on:
  size_t endLine = 0;   // firstLine … endLine - 1
  bool operator==(const QuestionRun&) const = default;
};
struct PageQuestions {
  std::vector<Question> questions;
  std::vector<std::string> notes; // UTF-8: "питання 3: …"
  std::vector<QuestionRun> runs;
};
PageQuestions RecognizeQuestions(const std::string& page1251);
// The same, from the page as the walk parsed it (null for a page that could not be read) and
// its lines, as SplitLines counts them.
PageQuestions RecognizeQuestions(xmlDoc* page, const Lines& lines);

} // namespace quarbel
