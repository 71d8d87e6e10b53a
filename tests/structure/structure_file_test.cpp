/*
 * Tests the outline file format. FormatStructure writes an outline as tab-indented lines ending in
 * CR LF, and ParseStructure reads such bytes back into depth and text pairs. ReadStructureFile and
 * WriteStructureFile put a file around both. Reading accepts any line end and counts a tab, a
 * single blank or a group of four blanks as one level. It refuses a line more than one level
 * deeper than the one before, a zero byte, UTF-16 text and a false UTF-8 mark, with an error that
 * names the line. Document paths under the file's folder are stored relative to it.
 */
#include "structure/structure_file.h"

#include "support/test_support.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace quarbel {
namespace {

using testing::TempDir;
using testing::U;
using testing::W;

// A readable picture of an outline: one line per node, two dots per level of depth.
std::string Show(const Outline& outline) {
  std::string out;
  // Depth n gives 2n dots before the text, and every node ends in "|", so {0, "a"}, {1, "b"} shows
  // as "a|..b|".
  for (const OutlineNode& node : outline)
    out += std::string(2 * node.depth, '.') + U(node.text) + "|";
  return out;
}

// Turns a parse failure into its message text, and a success into "<no error>", so each case
// compares one string.
std::string LevelError(std::string_view bytes) {
  try {
    ParseStructure(bytes);
  } catch (const Error& e) {
    return U(e.text());
  }
  return "<no error>";
}

// Raw bytes with no line-end conversion, so the tests see exactly what was written.
std::string ReadFileBytesForTest(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two levels with document texts holding drive paths, reused by the format and round-trip tests.
const Outline kCourse = {
    {0, W("Розділ 1")},
    {1, W("Лекція 1 [ D:\\Курс\\Лекція 1.doc ]")},
    {1, W("Лекція 2 [ D:\\Курс\\Лекція 2.pdf ]")},
    {0, W("Додатки")},
};

TEST(StructureFile, WritesTabsTextAndCrLfAndNothingElse) {
  EXPECT_EQ(U(FormatStructure(kCourse)), "Розділ 1\r\n"
                                         "\tЛекція 1 [ D:\\Курс\\Лекція 1.doc ]\r\n"
                                         "\tЛекція 2 [ D:\\Курс\\Лекція 2.pdf ]\r\n"
                                         "Додатки\r\n");
  EXPECT_EQ(FormatStructure({}), "");
  // A node at depth 3 with empty text still writes its three tabs before CR LF. An empty outline
  // writes no bytes at all, not even a mark.
  EXPECT_EQ(FormatStructure({{0, "a"}, {1, "b"}, {2, "c"}, {3, ""}, {0, "d"}}),
            "a\r\n\tb\r\n\t\tc\r\n\t\t\t\r\nd\r\n");
}

TEST(StructureFile, ReadsLinesLevelsAndEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* outline;
  } cases[] = {
      {"CR LF", "a\r\n\tb\r\n\t\tc\r\nd\r\n", "a|..b|....c|d|"},
      {"LF only", "a\n\tb\n\t\tc\nd\n", "a|..b|....c|d|"},
      {"CR only", "a\r\tb\r\t\tc\rd\r", "a|..b|....c|d|"},
      {"mixed ends", "a\r\tb\n\t\tc\r\nd", "a|..b|....c|d|"},
      {"LF CR is two ends", "a\n\rb", "a||b|"},
      {"no end at the end", "a\r\n\tb", "a|..b|"},
      {"two CR LF at the end", "a\r\n\r\n", "a||"},
      {"empty file", "", ""},
      {"only empty lines", "\r\n\n\r", "|||"},
      {"blank counts as a level", "a\r\n b\r\n\t c", "a|..b|....c|"},
      {"text starting with blanks goes deeper", "a\r\n\tb\r\n\t c", "a|..b|....c|"},
      {"first line indented is top level", "\t\t\ta\r\n\tb\r\nc", "a|..b|c|"},
      {"up several levels", "a\n\tb\n\t\tc\n\t\t\td\n\te\nf", "a|..b|....c|......d|..e|f|"},
      {"empty line after nested is top level", "a\n\tb\n\nc", "a|..b||c|"},
      {"document text", "x [ /a/b.doc ]", "x [ /a/b.doc ]|"},
      {"four blanks are one level", "a\n    b\n        c\n    d\ne", "a|..b|....c|..d|e|"},
      {"blanks not by fours are a level each", "a\n b\n  c\n   d", "a|..b|....c|......d|"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "\xD0\x9B\xD0\xB5\xD0\xBA\r\n\t\xCE\x94t",
       "Лек|..&#916;t|"},
      {"UTF-8 without a mark", "\xD0\x9B\xD0\xB5\xD0\xBA", "Лек|"},
      {"Windows-1251 stays", "\xCB\xE5\xEA\xF6\xB3\xFF", "Лекція|"},
  };
  // LF then CR are two line ends, while CR LF is one. A final line end opens no extra line, so
  // "a\r\n\r\n" is "a" plus one empty line. The first line's indent is dropped to top level, and
  // the next line is measured against that level.
  for (const Case& c : cases)
    EXPECT_EQ(Show(ParseStructure(c.bytes)), c.outline) << c.name;
}

TEST(StructureFile, WhatCannotBeReadIsRefusedByLineInUkrainian) {
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"a\r\n\t\tb\r\nc", "Рядок 2: елемент \"b\" має рівень вкладеності 2, а попередній — 0. "
                          "Рівень може бути глибшим за попередній лише на один."},
      {"a\n\tb\n\t\t\t  " + W("Лекція") + "\nc",
       "Рядок 3: елемент \"Лекція\" має рівень вкладеності 5, а попередній — 1. Рівень може бути "
       "глибшим за попередній лише на один."},
      {"\t\ta\n\t\tb", "Рядок 2: елемент \"b\" має рівень вкладеності 2, а попередній — 0. Рівень "
                       "може бути глибшим за попередній лише на один."},
      // A text that begins with blanks is read back deeper, and may then jump.
      {FormatStructure({{0, "a"}, {1, "  b"}}),
       "Рядок 2: елемент \"b\" має рівень вкладеності 3, а попередній — 0. Рівень може бути "
       "глибшим за попередній лише на один."},
      {"a\n\n    b\n            c", "Рядок 4: елемент \"c\" має рівень вкладеності 3, а попередній "
                                    "— 1. Рівень може бути глибшим за попередній лише на один."},
      {std::string("a\r\n\tb\0\r\n\t\tc", 12),
       "Рядок 2: нульовий байт. Це не текстовий файл структури, або його пошкоджено."},
      {std::string("\0a", 2),
       "Рядок 1: нульовий байт. Це не текстовий файл структури, або його пошкоджено."},
      {std::string("\xFF\xFE"
                   "a\0\r\0\n\0",
                   8),
       "Рядок 1: файл структури записано в кодуванні UTF-16. Збережіть його в кодуванні UTF-8 "
       "або Windows-1251."},
      {"\xEF\xBB\xBF"
       "a\xE0",
       "Рядок 1: файл структури позначено як UTF-8, але його текст не є UTF-8."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelError(c.bytes), c.error) << c.bytes;
}

// The file's path and a line break come before the parse error.
TEST(StructureFile, AFileThatCannotBeReadIsNamed) {
  TempDir dir;
  testing::WriteBytes(dir / "Курс.QCT", "a\r\n\t\t\tb\r\n");
  try {
    ReadStructureFile(dir / "Курс.QCT");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(U(e.text()), "Не вдалося прочитати файл структури \"" + (dir / "Курс.QCT").string() +
                               "\".\r\n" +
                               "Рядок 2: елемент \"b\" має рівень вкладеності 3, а попередній — 0. "
                               "Рівень може бути глибшим за попередній лише на один.");
  }
}

// Windows-1251 text that happens to be valid UTF-8 ("Р«" is the bytes of "Ы") is written as
// UTF-8 with its mark, so that it reads back as it was written.
TEST(StructureFile, TextThatLooksLikeUtf8IsWrittenSoThatItReadsBack) {
  const Outline course = {{0, "\xD0\xAB"}, {1, "x [ /a.pdf ]"}};
  const std::string bytes = FormatStructure(course);
  // The written bytes differ from the stored ones, yet parsing them gives the stored text again.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF\xD0\xA0\xC2\xAB\r\n\tx [ /a.pdf ]\r\n");
  EXPECT_EQ(ParseStructure(bytes), course);
  // Ordinary text stays Windows-1251.
  EXPECT_EQ(FormatStructure({{0, W("Лекція")}}), W("Лекція") + "\r\n");
}

TEST(StructureFile, WrittenAndReadBackIsIdentical) {
  TempDir dir;
  const auto file = dir / "Курс.QCT";
  WriteStructureFile(file, kCourse);
  EXPECT_EQ(ReadStructureFile(file), kCourse);
  EXPECT_EQ(U(ReadFileBytesForTest(file)), U(FormatStructure(kCourse)));

  // The second write replaces the first file whole, so only the new outline is read back.
  WriteStructureFile(file, {{0, "x"}});
  EXPECT_EQ(ReadStructureFile(file), (Outline{{0, "x"}}));
}

// A course travels with its folder: what lies under the structure file's folder is written
// relative to it and read back whole from wherever the file is now.
TEST(StructureFile, DocumentsUnderTheCoursesFolderTravelWithIt) {
  TempDir dir;
  const std::string here = dir.path().string();
  const Outline course = {{0, W("Механіка")},
                          {1, W("Лекція [ " + here + "/Курс/Лекції/Лекція 1.docx ]")},
                          {1, W("Спільне [ /srv/спільне/Довідник.pdf ]")},
                          {1, W("Сусід [ " + here + "/Курс-2/a.pdf ]")},
                          {1, W("Диск [ C:\\Курс\\b.doc ]")}};
  std::filesystem::create_directories(dir / "Курс");
  WriteStructureFile(dir / "Курс" / "Курс.QCT", course);
  // Only a path under the file's own folder is shortened. A sibling folder whose name starts the
  // same, "Курс-2", keeps its full path, as do a path outside the folder and a drive path.
  EXPECT_EQ(U(ReadFileBytesForTest(dir / "Курс" / "Курс.QCT")),
            "Механіка\r\n"
            "\tЛекція [ Лекції/Лекція 1.docx ]\r\n"
            "\tСпільне [ /srv/спільне/Довідник.pdf ]\r\n"
            "\tСусід [ " +
                here +
                "/Курс-2/a.pdf ]\r\n"
                "\tДиск [ C:\\Курс\\b.doc ]\r\n");
  EXPECT_EQ(ReadStructureFile(dir / "Курс" / "Курс.QCT"), course);
  // The folder copied elsewhere: its documents are found there.
  std::filesystem::create_directories(dir / "USB");
  // After the move, the relative path resolves against the file's new folder, while the outside
  // path stays as it was.
  std::filesystem::rename(dir / "Курс", dir / "USB" / "Курс");
  const Outline moved = ReadStructureFile(dir / "USB" / "Курс" / "Курс.QCT");
  EXPECT_EQ(moved[1].text, W("Лекція [ " + here + "/USB/Курс/Лекції/Лекція 1.docx ]"));
  EXPECT_EQ(moved[2].text, course[2].text);
}

TEST(StructureFile, AFailedReadGivesNothingToReplaceTheCurrentStructure) {
  TempDir dir;
  testing::WriteBytes(dir / "bad.QCT", "a\r\n\t\t\tb\r\n");
  Outline current = kCourse;
  // A read that throws never assigns, so the current outline keeps its value. A missing file
  // throws as well.
  EXPECT_THROW(current = ReadStructureFile(dir / "bad.QCT"), Error);
  EXPECT_THROW(current = ReadStructureFile(dir / "missing.QCT"), Error);
  EXPECT_EQ(current, kCourse);
}

TEST(StructureFile, LargeStructuresRoundTrip) {
  Outline outline;
  int depth = 0;
  for (int i = 0; i < 200000; ++i) {
    outline.push_back({depth, (i % 3 ? W("Тема ") : W("Лекція [ /курс/л")) + std::to_string(i) +
                                  (i % 3 ? "" : ".doc ]")});
    // Depth rises by one per node, halves at every fifth and returns to 0 at every seventh, so it
    // never jumps by more than one. For i = 0 to 7 the depths are 0, 1, 2, 3, 4, 2, 3, 0. Every
    // third node is a document.
    depth = (i % 7 == 6) ? 0 : (i % 5 == 4 ? depth / 2 : depth + 1);
  }
  ASSERT_TRUE(IsWellFormed(outline));
  TempDir dir;
  WriteStructureFile(dir / "big.QCT", outline);
  EXPECT_EQ(ReadStructureFile(dir / "big.QCT"), outline);
}

TEST(StructureFile, AnyBytesGiveAWellFormedOutlineThatRoundTripsOrAnErrorThatNamesTheLine) {
  std::mt19937 random(20261210);
  const char alphabet[] = {'\t', ' ', '\r', '\n', 'a', '[', ']', '\xE0', '\0', '\x98'};
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 63 bytes, so empty input is covered too.
    std::string bytes(random() % 64, ' ');
    for (char& c : bytes)
      c = round % 2 ? alphabet[random() % sizeof alphabet] : static_cast<char>(random());
    try {
      const Outline outline = ParseStructure(bytes);
      ASSERT_TRUE(IsWellFormed(outline));
      ASSERT_EQ(ParseStructure(FormatStructure(outline)), outline);
    } catch (const Error& e) {
      // A failure must start with the line prefix; rfind at position 0 tests only the start of the
      // text.
      ASSERT_EQ(U(e.text()).rfind("Рядок ", 0), 0u) << U(e.text());
    }
  }
}

} // namespace
} // namespace quarbel
