// Self-check questions as teachers write them in Word, read from the page the walk wrote, and
// their GIFT for Moodle's question bank.
#include "writers/gift/gift_questions.h"
#include "writers/page_questions.h"
#include "writers/question_markup.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using namespace testing;

// A page as the normaliser writes it (UTF-8 here, Windows-1251 for the reader).
std::string Page(const std::string& body) {
  return W("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<p class=MsoNormal>"
           "Лекція про рух.</p>\r\n" +
           body + "\r\n</body>\r\n</html>\r\n");
}

// One paragraph in Word's MsoNormal class, ending in CRLF, so that each call makes one line of the
// page.
std::string P(const std::string& text) {
  return "<p class=MsoNormal>" + text + "</p>\r\n";
}

Question Choice(int number, std::string text, std::vector<std::string> options,
                std::vector<size_t> correct) {
  Question q;
  // The kind follows the key: one correct option makes single choice, and any other count makes
  // multiple choice.
  q.kind = correct.size() == 1 ? QuestionKind::SingleChoice : QuestionKind::MultipleChoice;
  q.number = number;
  q.text = std::move(text);
  q.options = std::move(options);
  q.correct = std::move(correct);
  return q;
}

// Six ways to mark the key: a bold option, a plus sign, an answer line, Aiken's ANSWER, nested
// lists, and a heading element. All must give the same question, with no notes.
TEST(PageQuestions, EachWayTeachersMarkTheKeyGivesTheSameQuestion) {
  const std::vector<std::string> options = {"Ньютон", "Джоуль", "Ват"};
  const Question expected = Choice(1, "Одиниця сили в СІ:", options, {0});
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"bold option", P("Питання для самоконтролю") + P("1. Одиниця сили в СІ:") +
                          P("<b>а) Ньютон</b>") + P("б) Джоуль") + P("в) Ват")},
      {"plus before it", P("Тестові завдання:") + P("1) Одиниця сили в СІ:") + P("+а) Ньютон") +
                             P("б) Джоуль") + P("в) Ват")},
      {"answer line", P("ТЕСТ 2") + P("1. Одиниця сили в СІ:") + P("а) Ньютон") + P("б) Джоуль") +
                          P("в) Ват") + P("Відповідь: а")},
      {"Aiken", P("Перевірте себе") + P("1. Одиниця сили в СІ:") + P("A) Ньютон") + P("B) Джоуль") +
                    P("C) Ват") + P("ANSWER: A")},
      {"lists", P("Самоперевірка.") +
                    "<ol><li>Одиниця сили в СІ:<ol><li><b>Ньютон</b></li><li>Джоуль</li>"
                    "<li>Ват</li></ol></li></ol>"},
      {"heading", "<h2>Питання для самоконтролю</h2>" + P("1. Одиниця сили в СІ:") +
                      P("а) <b>Ньютон</b>") + P("б) Джоуль") + P("в) Ват")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each body opens with a different self-check heading, which shows that several wordings start
    // a block.
    const PageQuestions found = RecognizeQuestions(Page(c.body));
    ASSERT_EQ(found.questions.size(), 1u);
    EXPECT_EQ(found.questions[0], expected);
    EXPECT_TRUE(found.notes.empty());
  }
}

// Seven numbered items follow one heading. The first three become questions. Item 4 has neither
// options nor a key, so it is dropped silently. Items 5 and 6 are dropped with notes. Item 7 comes
// after ordinary text has ended the block.
TEST(PageQuestions, KindsFollowTheirKeys) {
  const PageQuestions found = RecognizeQuestions(
      Page(P("Питання для самоконтролю") + P("1. Векторні величини:") + P("а) сила") +
           P("б) маса") + P("в) швидкість") + P("Правильна відповідь: а, в") +
           P("2. Тіло зберігає швидкість без дії сил.") + P("а) Так") + P("б) Ні") +
           P("Відповідь: а") + P("3. Одиниця маси в СІ?") + P("Відповідь: кілограм; кг") +
           P("4. Чи можна рух описати без системи відліку?") + P("5. Що важче?") +
           P("а) кілограм заліза") + P("б) кілограм вати") + P("6. Прискорення вільного падіння:") +
           P("а) 9,8 м/с2") + P("Відповідь: г") + P("Після питань — звичайний текст лекції.") +
           P("7. Це вже не питання") + P("Відповідь: так")));
  ASSERT_EQ(found.questions.size(), 3u);
  EXPECT_EQ(found.questions[0],
            Choice(1, "Векторні величини:", {"сила", "маса", "швидкість"}, {0, 2}));
  // The options Так and Ні with key а make a true/false question whose truth is true.
  EXPECT_EQ(found.questions[1].kind, QuestionKind::TrueFalse);
  EXPECT_TRUE(found.questions[1].truth);
  EXPECT_EQ(found.questions[2].kind, QuestionKind::ShortAnswer);
  // A key with no options is split on semicolons into the accepted short answers.
  EXPECT_EQ(found.questions[2].answers, (std::vector<std::string>{"кілограм", "кг"}));
  // A question for discussion is no test and no fault; options without a key, or a key
  // that names no option, are named for the teacher.
  EXPECT_EQ(found.notes,
            (std::vector<std::string>{"питання 5: варіанти відповідей без позначеної правильної",
                                      "питання 6: відповідь «г» не називає жодного варіанта"}));
}

TEST(PageQuestions, APageWithoutABlockOfQuestionsHasNone) {
  // A numbered item with a bold option is not a question when no self-check heading comes before
  // it.
  EXPECT_TRUE(RecognizeQuestions(Page(P("1. Перший закон Ньютона.") + P("а) <b>інерція</b>")))
                  .questions.empty());
  EXPECT_TRUE(RecognizeQuestions("").questions.empty());
  // Markup cut off in the middle of a tag gives no questions rather than a failure.
  EXPECT_TRUE(RecognizeQuestions(W("<p>Питання для самоконтролю<p>1. <b")).questions.empty());
}

TEST(GiftQuestions, EveryKindInMoodlesFormatWithItsSpecialCharactersEscaped) {
  Question tf;
  tf.kind = QuestionKind::TrueFalse;
  tf.number = 2;
  tf.text = "Земля обертається навколо Сонця.";
  tf.truth = true;
  Question short_;
  short_.kind = QuestionKind::ShortAnswer;
  short_.number = 3;
  short_.text = "Одиниця маси:";
  short_.answers = {"кілограм", "кг"};
  // The categories are numbered 1, 2 and 3 in order. Порожній has no questions and writes nothing,
  // yet Оптика still gets 3, so its question is named 3.4.
  const std::string gift =
      GiftOf({{"Механіка: {1}", {Choice(1, "Сила = m·a? ~ #", {"так=", "ні"}, {0}), tf, short_}},
              {"Порожній", {}},
              {"Оптика", {Choice(4, "Вектори", {"a", "b", "c"}, {0, 2})}}});
  // The characters =, ~, #, {, } and : are escaped with a backslash in names and texts. With two
  // of three options correct, each correct option weighs 50% and the wrong one -100%. Each short
  // answer is a separate = line.
  EXPECT_EQ(gift, "// Питання для самоконтролю курсу, для банку питань Moodle (GIFT)\n\n"
                  "$CATEGORY: Механіка\\: \\{1\\}\n\n"
                  "::1.1::Сила \\= m·a? \\~ \\# {\n=так\\=\n~ні\n}\n\n"
                  "::1.2::Земля обертається навколо Сонця. {T}\n\n"
                  "::1.3::Одиниця маси\\: {\n=кілограм\n=кг\n}\n\n"
                  "$CATEGORY: Оптика\n\n"
                  "::3.4::Вектори {\n~%50%a\n~%-100%b\n~%50%c\n}\n\n");
}

// Where a run of questions stands on the page's lines: only where nothing else would be lost.
TEST(PageQuestions, ARunStandsOnTheLinesOfItsQuestionsAlone) {
  // Five question lines follow the heading line: two questions, one with its options and one with
  // its key.
  const std::string block = P("Питання для самоконтролю") + P("1. Одиниця сили:") +
                            P("а) <b>ньютон</b>") + P("б) джоуль") + P("2. Одиниця маси?") +
                            P("Відповідь: кілограм");
  struct Case {
    const char* name;
    std::string body;
    std::vector<QuestionRun> runs;
  } cases[] = {
      // Lines: 5 the lecture, 6 the title, 7 … 11 the questions, 12 the next paragraph.
      {"followed by text", block + P("Кінець лекції."), {{0, 2, 7, 12}}},
      // Line 12 is blank, 13 is "</body>".
      {"at the end of the page", block, {{0, 2, 7, 13}}},
      {"a picture among them",
       block + P("3. Що на рисунку? <img src=\"a.png\">") + P("+а) важіль"),
       {}},
      {"in a division with text after them",
       "<div>\r\n" + block + P("Далі — лабораторна.") + "</div>\r\n",
       {{0, 2, 8, 13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageQuestions found = RecognizeQuestions(Page(c.body));
    // The picture case still yields its questions; only its run is missing.
    EXPECT_GE(found.questions.size(), 2u);
    EXPECT_EQ(found.runs, c.runs);
  }
}

TEST(PageQuestions, ThePageShowsARunForAnsweringAndKeepsEverythingElse) {
  const std::string page = Page(P("Питання для самоконтролю") + P("1. Одиниця сили:") +
                                P("а) <b>ньютон</b>") + P("б) джоуль") + P("Кінець лекції."));
  // The run's lines become an answerable block between quarbel-questions comment markers. The
  // heading line before it and the text after it stay unchanged.
  const std::string shown = U(WithQuestionsToAnswer(page, RecognizeQuestions(page)));
  EXPECT_EQ(shown,
            "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n"
            "<p class=MsoNormal>Лекція про рух.</p>\r\n"
            "<p class=MsoNormal>Питання для самоконтролю</p>\r\n"
            "<!--quarbel-questions-->\r\n"
            "<div class=\"quarbel-questions\">\r\n"
            "<fieldset class=\"quarbel-question\" id=\"quarbel-q1-1\" data-kind=\"single\" "
            "data-key=\"[0]\">\r\n"
            "<legend>1. Одиниця сили:</legend>\r\n"
            "<label><input type=\"radio\" name=\"quarbel-q1-1\" value=\"0\"> ньютон</label><br>\r\n"
            "<label><input type=\"radio\" name=\"quarbel-q1-1\" value=\"1\"> джоуль</label><br>\r\n"
            "<button type=\"button\" class=\"quarbel-check\" hidden>Перевірити</button>\r\n"
            "<p class=\"quarbel-result\" role=\"status\" aria-live=\"polite\"></p>\r\n"
            "</fieldset>\r\n"
            "<p class=\"quarbel-score\" aria-live=\"polite\" hidden></p>\r\n"
            "<details class=\"quarbel-key\"><summary>Відповіді</summary>\r\n"
            "<ol>\r\n<li value=\"1\" data-for=\"quarbel-q1-1\">ньютон</li>\r\n</ol>\r\n"
            "</details>\r\n</div>\r\n"
            "<script src=\"quarbel-questions.js\"></script>\r\n"
            "<!--/quarbel-questions-->\r\n"
            "<p class=MsoNormal>Кінець лекції.</p>\r\n\r\n</body>\r\n</html>\r\n");
  // A page without questions keeps its bytes.
  const std::string plain = Page(P("Питання для обговорення") + P("1. Чому?"));
  // For discussion questions with no self-check heading nothing is recognised, and the page comes
  // back byte for byte.
  EXPECT_EQ(WithQuestionsToAnswer(plain, RecognizeQuestions(plain)), plain);
}

} // namespace
} // namespace quarbel
