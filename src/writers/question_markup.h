#pragma once

// Self-check questions shown on a page for the student to answer: each question a fieldset
// with its options as choices (or a field for a short answer) and a "Перевірити" button,
// the block's score "N з M", and the key in a collapsed "Відповіді" that the page's script
// keeps hidden. Without script the questions and the collapsed key are what the student sees.

#include "writers/page_questions.h"

#include <string>
#include <vector>

namespace quarbel {

// The script that checks the answers, written beside the pages that hold questions.
inline constexpr const char* kQuestionScript = "quarbel-questions.js";
// The class of the collapsed key.
inline constexpr const char* kQuestionKeyClass = "quarbel-key";

// The lines (Windows-1251) that show the questions of a run; `run` numbers the runs of the
// page from 1, for the ids of the questions.
std::vector<std::string> QuestionRunLines(const std::vector<Question>& questions, int run);

// The page (Windows-1251, CR LF) with every run of its questions shown for answering, in
// place of the paragraphs they were read from. The page as it is when it has no run.
std::string WithQuestionsToAnswer(const std::string& page1251, const PageQuestions& found);
// The same on the page's lines, the ones the questions were read with. Gives the questions of
// each run shown, in page order.
std::vector<std::vector<Question>> ShowQuestionsToAnswer(Lines& lines, const PageQuestions& found);

} // namespace quarbel
