#pragma once

// Self-check questions as an e-book shows them, with no script to check them: each block a
// numbered list of its questions and their lettered options, and the key in a "Відповіді"
// section at the end of the chapter, each answer linked from its question and back.

#include "book/questions.h"

#include <string>
#include <vector>

namespace quarbel {

// A Word page's body (UTF-8) whose blocks of questions to answer, as the pages show them, are
// turned into the book's form: `runs` holds the questions of each block in page order. The
// body as it is when it holds no block. A block with no questions given for it is kept.
std::string WithQuestionsForReading(const std::string& bodyUtf8,
                                    const std::vector<std::vector<Question>>& runs);

} // namespace quarbel
