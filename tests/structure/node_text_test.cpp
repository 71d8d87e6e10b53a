/*
 * Checks how the text of a tree node splits into a title and a path, and how such text is built. A
 * document's text ends in a " [ path ]" pair. IsDocumentText tells a document from a heading,
 * TitleFromNodeText and PathFromNodeText take the text apart, and TitleFromPath with
 * ComposeDocumentText build it. The last test runs these as a round trip.
 */
#include "structure/node_text.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using testing::U;
using testing::W;

TEST(NodeText, ComposeAndTakeApart) {
  struct Case {
    const char* text;
    bool document;
    const char* title;
    const char* path;
  } cases[] = {
      {"Лекція 1 [ D:\\Курс\\Лекція 1.doc ]", true, "Лекція 1", "D:\\Курс\\Лекція 1.doc"},
      {"a [ D:\\x [1]\\b.doc ]", true, "a", "D:\\x [1]\\b.doc"},
      {"Розділ 1", false, "Розділ 1", ""},
      {"", false, "", ""},
      {" [ /a ]", true, "", "/a"},
      // Brackets of a title's own: the path is in the last " [ " … " ]" pair, and a text
      // that does not end in one is a heading, brackets and all.
      {"Рис. [1] схема [ /path ]", true, "Рис. [1] схема", "/path"},
      {"A [ b ] [ /p.doc ]", true, "A [ b ]", "/p.doc"},
      {"Розділ [чернетка]", false, "Розділ [чернетка]", ""},
      {"Розділ [ чернетка ] і далі", false, "Розділ [ чернетка ] і далі", ""},
      {"[", false, "[", ""},
      {"x[abc]", false, "x[abc]", ""},
      {"x [ ]", false, "x [ ]", ""},
  };
  for (const Case& c : cases) {
    const std::string text = W(c.text);
    EXPECT_EQ(IsDocumentText(text), c.document) << c.text;
    EXPECT_EQ(U(TitleFromNodeText(text)), c.title) << c.text;
    // The path is checked only for documents; headings set no expectation for it.
    if (c.document) {
      EXPECT_EQ(U(PathFromNodeText(text)), c.path) << c.text;
    }
  }
  EXPECT_EQ(U(ComposeDocumentText(W("Лекція 1"), W("/курс/Лекція 1.doc"))),
            "Лекція 1 [ /курс/Лекція 1.doc ]");
}

TEST(NodeText, TitleFromPath) {
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"/курс/Лекція 1.doc", "Лекція 1"},
      {"/a/Тема.нова.pdf", "Тема.нова"},
      {"/a/README", "README"},
      {"/a/.pdf", ".pdf"},
      {"/a/", ""},
      {"Лекція.doc", "Лекція"},
      {"/a.b/c", "c"},
      {"/a/Тема [2] (чернетка].doc", "Тема (2) (чернетка)"},
  };
  // Only the last dot of the file name starts an extension, and a name that is only an extension
  // stays whole. A dot in a folder name is ignored, and square brackets become round ones.
  for (const Case& c : cases)
    EXPECT_EQ(U(TitleFromPath(W(c.path))), c.title) << c.path;
}

TEST(NodeText, AFileNameWithBracketsStillGivesBackItsTitleAndPath) {
  const std::string path = W("/курс/[2023] Лекція [вступ].docx");
  // The round brackets keep the title from holding a " [ " pair of its own, so the path comes back
  // byte for byte.
  const std::string text = ComposeDocumentText(TitleFromPath(path), path);
  EXPECT_EQ(U(TitleFromNodeText(text)), "(2023) Лекція (вступ)");
  EXPECT_EQ(PathFromNodeText(text), path);
}

} // namespace
} // namespace quarbel
