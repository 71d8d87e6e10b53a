/*
 * Tests Transliterate on the whole alphabet in both cases, and MakeSafeFileName, which keeps a
 * path's last name only and writes it in Latin letters. Spaces, inner dots, commas and control
 * characters become underscores, and the extension is lower case.
 */
#include "text/safe_file_name.h"
#include "text/transliterate.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using testing::W;

TEST(Transliterate, WholeAlphabet) {
  // Every letter but ґ becomes Latin, ґ staying a code-page byte; ь and ъ give "_", and the
  // capitals Ї, І, Є come out in lower case.
  EXPECT_EQ(Transliterate(W("абвгдеёжзийклмнопрстуфхцчшщьыъэюяїієґ")),
            "abvgdeyozhzijklmnoprstufxczchshshch_y_eyuyayiiye" + W("ґ"));
  EXPECT_EQ(Transliterate(W("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯЇІЄҐ")),
            "ABVGDEYoZhZIJKLMNOPRSTUFXCzChShShch_Y_EYuYayiiye" + W("Ґ"));
  // Digits, Latin letters and these marks pass unchanged.
  EXPECT_EQ(Transliterate("09 az_'-.,"), "09 az_'-.,");
}

TEST(MakeSafeFileName, Examples) {
  struct Case {
    const char* path;
    const char* safe;
  } cases[] = {
      {"Лекція 1. Вступ.PDF", "lekcziya_1__vstup.pdf"},
      {"My File.part2.Pdf", "my_file_part2.pdf"},
      {"Ёлка, зима.MP4", "Yolka__zima.mp4"},
      {"Об'єкт.djvu", "ob'yekt.djvu"},
      {"/home/вчитель/Курс 1/Фото 1.JPG", "foto_1.jpg"},
      {"/tmp/Blue Sky.css", "blue_sky.css"},
      {"/tmp/a.b/Default.CSS", "default.css"},
      {"/tmp/Без крапки", "bez_krapki"},
      {"Щука.ТXT", "shchuka.txt"},
      // Control characters never reach a name: a line break would split the list of the
      // textbook's files into two names.
      {"/tmp/my\nnotes.css", "my_notes.css"},
      {"/tmp/a\rb\tc.cs\ns", "a_b_c.cs_s"},
  };
  // Only the last path part counts: "/tmp/a.b/Default.CSS" gives "default.css", the dot in the
  // folder playing no part.
  for (const Case& c : cases)
    EXPECT_EQ(MakeSafeFileName(W(c.path)), c.safe) << c.path;
}

} // namespace
} // namespace quarbel
