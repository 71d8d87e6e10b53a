// Questions a teacher wrote in GIFT, Moodle's text format, read for the textbook's page.
#include "writers/gift/gift_reader.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

// Builds a Question with every field the reader fills in, so each expectation can be compared with
// == in one step.
Question Q(QuestionKind kind, int number, std::string text, std::vector<std::string> options,
           std::vector<size_t> correct, std::vector<std::string> answers = {}, bool truth = false) {
  Question question;
  question.kind = kind;
  question.number = number;
  question.text = std::move(text);
  question.options = std::move(options);
  question.correct = std::move(correct);
  question.answers = std::move(answers);
  question.truth = truth;
  return question;
}

// Reads one question of each supported kind, plus a comment line and a category line, which yield
// no item.
TEST(GiftReader, EveryKindTheTextbookShowsIsRead) {
  const GiftDocument gift = ReadGift("\xEF\xBB\xBF// Лекція 3\n"
                                     "$CATEGORY: Фізика/Закони\n"
                                     "\n"
                                     "::Сила::[html]Одиниця <b>сили</b>? {\n"
                                     "  =ньютон#Так!\n"
                                     "  ~джоуль#Ні\n"
                                     "  ~ват\n"
                                     "}\n"
                                     "\n"
                                     "Векторні величини: {~%50%сила ~%-100%маса ~%50%швидкість}\n"
                                     "\n"
                                     "Земля обертається навколо Сонця.{TRUE}\n"
                                     "\n"
                                     "Одиниця маси в СІ? {=кілограм =кг}\n"
                                     "\n"
                                     "Прискорення вільного падіння {=9,8 ~10 ~1} м/с².\n"
                                     "\n"
                                     "Знак \\= і дужка \\{ у тексті {T}\n");
  // The title between :: and the [html] marker are dropped, as are the tags and feedback after #.
  // Positive percent weights mark options 0 and 2 as correct. Answers that all start with = make a
  // short answer. Braces mid-sentence leave _____ in the text. \= and \{ become plain characters.
  const std::vector<std::variant<Question, GiftText>> expected = {
      Q(QuestionKind::SingleChoice, 1, "Одиниця сили?", {"ньютон", "джоуль", "ват"}, {0}),
      Q(QuestionKind::MultipleChoice, 2, "Векторні величини:", {"сила", "маса", "швидкість"},
        {0, 2}),
      Q(QuestionKind::TrueFalse, 3, "Земля обертається навколо Сонця.",
        {"Правильно", "Неправильно"}, {0}, {}, true),
      Q(QuestionKind::ShortAnswer, 4, "Одиниця маси в СІ?", {}, {}, {"кілограм", "кг"}),
      Q(QuestionKind::SingleChoice, 5, "Прискорення вільного падіння _____ м/с².",
        {"9,8", "10", "1"}, {0}),
      Q(QuestionKind::TrueFalse, 6, "Знак = і дужка { у тексті", {"Правильно", "Неправильно"}, {0},
        {}, true),
  };
  // Numbers run 1 to 6 across the questions in file order.
  ASSERT_EQ(gift.items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::get<Question>(gift.items[i]), std::get<Question>(expected[i])) << i;
  // Every question here is supported, so no notes are produced.
  EXPECT_TRUE(gift.notes.empty());
}

// Each unsupported or malformed question must stay as its source text, with exactly one note
// giving its number and the reason.
TEST(GiftReader, WhatItCannotShowStaysTextWithANote) {
  const struct {
    const char* source;
    const char* why;
  } cases[] = {
      {"Рік народження Шевченка? {#1814}", "числове питання"},
      {"Поєднайте: {=ньютон -> сила =кілограм -> маса}", "питання на відповідність"},
      {"Опишіть досвід. {}", "питання-есе"},
      {"Питання без відповідей", "немає відповідей у фігурних дужках"},
      {"Незакрите {=так ~ні", "відповіді не закрито дужкою «}»"},
      {"Жодної правильної {~так ~ні}", "жодної правильної відповіді"},
  };
  for (const auto& c : cases) {
    // A valid question first means the case under test is item 2, which is why each note names
    // question 2.
    const GiftDocument gift = ReadGift(std::string("1 + 1? {=2 ~3}\n\n") + c.source + "\n");
    ASSERT_EQ(gift.items.size(), 2u) << c.source;
    EXPECT_TRUE(std::holds_alternative<Question>(gift.items[0]));
    ASSERT_TRUE(std::holds_alternative<GiftText>(gift.items[1])) << c.source;
    // The text item holds the case's source exactly as written, without the trailing newline.
    EXPECT_EQ(std::get<GiftText>(gift.items[1]).text, c.source);
    ASSERT_EQ(gift.notes.size(), 1u) << c.source;
    EXPECT_EQ(gift.notes[0],
              std::string("питання 2: посібник показує його текстом (") + c.why + ")");
  }
}

TEST(GiftReader, AFileInWindows1251IsReadToo) {
  // "Так? {T}" in Windows-1251, as an old editor saves it.
  const GiftDocument gift = ReadGift("\xD2\xE0\xEA? {T}\r\n");
  ASSERT_EQ(gift.items.size(), 1u);
  EXPECT_EQ(std::get<Question>(gift.items[0]).text, "Так?");
}

} // namespace
} // namespace quarbel
