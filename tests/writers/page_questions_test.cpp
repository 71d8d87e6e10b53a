// Self-check questions as teachers write them in Word, read from the page the walk wrote, and
// their GIFT for Moodle's question bank.
#include "writers/gift/gift_questions.h"
#include "writers/page_questions.h"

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

std::string P(const std::string& text) {
  return "<p class=MsoNormal>" + text + "</p>\r\n";
}

Question Choice(int number, std::string text, std::vector<std::string> options,
                std::vector<size_t> correct) {
  Question q;
  q.kind = correct.size() == 1 ? QuestionKind::SingleChoice : QuestionKind::MultipleChoice;
  q.number = number;
  q.text = std::move(text);
  q.options = std::move(options);
  q.correct = std::move(correct);
  return q;
}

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
    const PageQuestions found = RecognizeQuestions(Page(c.body));
    ASSERT_EQ(found.questions.size(), 1u);
    EXPECT_EQ(found.questions[0], expected);
    EXPECT_TRUE(found.notes.empty());
  }
}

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
  EXPECT_EQ(found.questions[1].kind, QuestionKind::TrueFalse);
  EXPECT_TRUE(found.questions[1].truth);
  EXPECT_EQ(found.questions[2].kind, QuestionKind::ShortAnswer);
  EXPECT_EQ(found.questions[2].answers, (std::vector<std::string>{"кілограм", "кг"}));
  // A question for discussion is no test and no fault; options without a key, or a key
  // that names no option, are named for the teacher.
  EXPECT_EQ(found.notes,
            (std::vector<std::string>{"питання 5: варіанти відповідей без позначеної правильної",
                                      "питання 6: відповідь «г» не називає жодного варіанта"}));
}

TEST(PageQuestions, APageWithoutABlockOfQuestionsHasNone) {
  EXPECT_TRUE(RecognizeQuestions(Page(P("1. Перший закон Ньютона.") + P("а) <b>інерція</b>")))
                  .questions.empty());
  EXPECT_TRUE(RecognizeQuestions("").questions.empty());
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
  const std::string gift =
      GiftOf({{"Механіка: {1}", {Choice(1, "Сила = m·a? ~ #", {"так=", "ні"}, {0}), tf, short_}},
              {"Порожній", {}},
              {"Оптика", {Choice(4, "Вектори", {"a", "b", "c"}, {0, 2})}}});
  EXPECT_EQ(gift, "// Питання для самоконтролю курсу, для банку питань Moodle (GIFT)\n\n"
                  "$CATEGORY: Механіка\\: \\{1\\}\n\n"
                  "::1.1::Сила \\= m·a? \\~ \\# {\n=так\\=\n~ні\n}\n\n"
                  "::1.2::Земля обертається навколо Сонця. {T}\n\n"
                  "::1.3::Одиниця маси\\: {\n=кілограм\n=кг\n}\n\n"
                  "$CATEGORY: Оптика\n\n"
                  "::3.4::Вектори {\n~%50%a\n~%-100%b\n~%50%c\n}\n\n");
}

} // namespace
} // namespace quarbel
