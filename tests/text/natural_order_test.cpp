// Names in the order a teacher reads them.
#include "text/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quarbel {
namespace {

TEST(NaturalOrder, NumbersByValueLettersByTheUkrainianAlphabet) {
  const std::vector<std::string> expected = {
      "1 Вступ.docx",   "2 Механіка",     "Ґрунти.pdf",     "Евристика.pdf", "Єдність.pdf",
      "Ирій.pdf",       "Історія.pdf",    "Їжак.png",       "Лекція 2.docx", "Лекція 02a.docx",
      "Лекція 10.docx", "лекція 11.docx", "Лекція 100.pdf", "Яблуко.jpg",
  };
  // Latin before Cyrillic, "г" before "ґ" before "д".
  const std::vector<std::string> latin = {"Zebra.pdf", "Гора.pdf", "Ґава.pdf", "Дім.pdf"};
  for (const std::vector<std::string>* order : {&expected, &latin}) {
    std::vector<std::string> names(order->rbegin(), order->rend());
    std::sort(names.begin(), names.end(), NaturalLess);
    EXPECT_EQ(names, *order);
  }
  // Names that differ only in case or leading zeros still have an order, both ways the same.
  EXPECT_NE(NaturalLess("Лекція 2", "лекція 2"), NaturalLess("лекція 2", "Лекція 2"));
  EXPECT_NE(NaturalLess("a01", "a1"), NaturalLess("a1", "a01"));
  EXPECT_FALSE(NaturalLess("a1", "a1"));
}

} // namespace
} // namespace quarbel
