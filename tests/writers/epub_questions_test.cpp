// Blocks of questions to answer, as the pages show them, turned into what an e-book can show.
#include "writers/epub/epub_questions.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

// Builds a choice question from number, text, options and the indexes of correct options; kind
// keeps whatever Question starts with.
Question Choice(int number, const std::string& text, std::vector<std::string> options,
                std::vector<size_t> correct) {
  Question question;
  question.number = number;
  question.text = text;
  question.options = std::move(options);
  question.correct = std::move(correct);
  return question;
}

// Checks that each comment-delimited block is replaced by an ordered list of its run's questions,
// and that one answer key for all blocks follows the body.
TEST(EpubQuestions, EachBlockBecomesAListAndItsKeyGoesToTheEndOfThePage) {
  const std::string body = "<p>Текст</p>\n"
                           "<!--quarbel-questions--><div><fieldset>x</fieldset></div>"
                           "<!--/quarbel-questions-->\n"
                           "<p>Між блоками</p>\n"
                           "<!--quarbel-questions--><fieldset>y</fieldset><!--/quarbel-questions-->"
                           "\n<p>Кінець</p>\n";
  Question shortAnswer;
  shortAnswer.kind = QuestionKind::ShortAnswer;
  shortAnswer.number = 7;
  shortAnswer.text = "a < b?";
  shortAnswer.answers = {"так", "авжеж"};
  // One vector of questions per block, in the order the blocks appear in the body.
  const std::string book = WithQuestionsForReading(
      body, {{Choice(1, "Сила?", {"Ньютон", "Джоуль"}, {0})}, {shortAnswer}});
  // Item ids encode block and position, such as quarbel-q2-1, and value carries the question's own
  // number (7). Options are lettered а), б). Question text is escaped. The key holds one list per
  // block: the letter and option for a choice, short answers joined by "; ", each with a link
  // back.
  EXPECT_EQ(book, "<p>Текст</p>\n"
                  "<ol class=\"quarbel-questions\">\n"
                  "<li id=\"quarbel-q1-1\" value=\"1\"><p>Сила?</p>\n"
                  "<p class=\"quarbel-option\">а) Ньютон</p>\n"
                  "<p class=\"quarbel-option\">б) Джоуль</p>\n"
                  "<p><a href=\"#quarbel-a1-1\">Відповідь</a></p></li>\n"
                  "</ol>\n\n"
                  "<p>Між блоками</p>\n"
                  "<ol class=\"quarbel-questions\">\n"
                  "<li id=\"quarbel-q2-1\" value=\"7\"><p>a &lt; b?</p>\n"
                  "<p><a href=\"#quarbel-a2-1\">Відповідь</a></p></li>\n"
                  "</ol>\n\n"
                  "<p>Кінець</p>\n"
                  "<div class=\"quarbel-answers\">\n<h2>Відповіді</h2>\n"
                  "<ol>\n<li id=\"quarbel-a1-1\" value=\"1\">а) Ньютон "
                  "<a href=\"#quarbel-q1-1\">До питання</a></li>\n</ol>\n"
                  "<ol>\n<li id=\"quarbel-a2-1\" value=\"7\">так; авжеж "
                  "<a href=\"#quarbel-q2-1\">До питання</a></li>\n</ol>\n"
                  "</div>\n");
}

// With no block, no runs, or a block whose closing comment is missing, the body comes back byte
// for byte.
TEST(EpubQuestions, WhatItCannotMatchStaysAsItIs) {
  const std::string block =
      "<!--quarbel-questions--><fieldset>x</fieldset><!--/quarbel-questions-->";
  const struct {
    const char* name;
    std::string body;
    std::vector<std::vector<Question>> runs;
  } cases[] = {
      {"no block", "<p>Текст</p>", {{Choice(1, "q", {"a"}, {0})}}},
      {"a block with no questions given", "<p>x</p>" + block, {}},
      {"a block left open",
       "<p>x</p><!--quarbel-questions--><fieldset>",
       {{Choice(1, "q", {"a"}, {0})}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithQuestionsForReading(c.body, c.runs), c.body) << c.name;
}

} // namespace
} // namespace quarbel
