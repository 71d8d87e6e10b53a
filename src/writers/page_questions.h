#pragma once

#include "book/questions.h"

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
struct PageQuestions {
  std::vector<Question> questions;
  std::vector<std::string> notes; // UTF-8: "питання 3: …"
};
PageQuestions RecognizeQuestions(const std::string& page1251);

} // namespace quarbel
