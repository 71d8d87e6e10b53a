/*
 * Tests how path text in the program's Windows-1251 form and file system paths in UTF-8 turn into
 * each other. The checks cover taking a file name, round trips of Cyrillic, numeric references for
 * letters outside the code page, cutting long paths for messages, and the error for names that are
 * not UTF-8.
 */
#include "text/paths.h"

#include "support/test_support.h"
#include "text/error.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using testing::W;

TEST(Paths, FileNameIsWhatFollowsTheLastSeparator) {
  EXPECT_EQ(FileNameOf("/a/b/c.doc"), "c.doc");
  EXPECT_EQ(FileNameOf("c.doc"), "c.doc");
  // A path ending in a separator has an empty file name.
  EXPECT_EQ(FileNameOf("/a/b/"), "");
}

TEST(Paths, CyrillicPathsRoundTripThroughTheFileSystemForm) {
  const std::string text = W("/home/вчитель/Курс «Фізика»/Лекція 1.doc");
  const std::filesystem::path path = FsPath(text);
  // FsPath gives the file system's UTF-8 form of the code-page text, and PathText turns it back.
  EXPECT_EQ(path.native(), "/home/вчитель/Курс «Фізика»/Лекція 1.doc");
  EXPECT_EQ(PathText(path), text);
}

TEST(Paths, LettersOutsideTheCodePageAreKeptAsReferencesAndFoundOnDisk) {
  struct Case {
    const char* onDisk; // UTF-8
    const char* text;   // the path text, written in UTF-8 for reading
  };
  const Case cases[] = {
      {"/home/user/日本/урок.doc", "/home/user/&#26085;&#26412;/урок.doc"},
      {"/курс/Δt і λ.pdf", "/курс/&#916;t і &#955;.pdf"},
      {"/курс/Закон ʼ.docx", "/курс/Закон &#700;.docx"},
      // A name that itself holds "&#…;" is not taken for a reference on the way back.
      {"/курс/a&#916;b.pdf", "/курс/a&#38;#916;b.pdf"},
      {"/курс/R&D #1.pdf", "/курс/R&D #1.pdf"},
  };
  // Each case is checked both ways: disk path to text, and text back to the same disk path.
  for (const Case& c : cases) {
    const std::filesystem::path path(c.onDisk);
    EXPECT_EQ(testing::U(PathText(path)), c.text) << c.onDisk;
    EXPECT_EQ(FsPath(W(c.text)).native(), c.onDisk) << c.onDisk;
  }
}

TEST(Paths, AMessageShowsALongPathCutInTheMiddle) {
  const std::string folder(50 * 1024 * 1024, 'a');
  const std::string shown = PathForMessage("/" + folder + "/lecture.docx");
  // Both cut results have 363 characters: 1 + 179 + 3 + 167 + 13, the file name kept whole.
  EXPECT_EQ(shown, "/" + std::string(179, 'a') + "..." + std::string(167, 'a') + "/lecture.docx");
  // Up to 400 characters a path is shown whole; one more and it is cut.
  const std::string whole = "/" + std::string(397, 'b') + ".x";
  // 1 + 397 + 2 = 400 characters are shown whole.
  EXPECT_EQ(PathForMessage(whole), whole);
  EXPECT_EQ(PathForMessage(whole + "y").size(), 363u);
}

TEST(Paths, BytesThatAreNotUtf8AreRefusedByName) {
  const std::filesystem::path path("/tmp/\xff\xfe.doc");
  EXPECT_FALSE(TryPathText(path).has_value());
  try {
    PathText(path);
    FAIL() << "no error";
  } catch (const Error& e) {
    // Each byte that is not UTF-8 is shown as "?" in the message.
    EXPECT_EQ(testing::U(e.text()), "Шлях \"/tmp/??.doc\" містить байти, які не є текстом "
                                    "UTF-8.\r\nПерейменуйте файл або папку і спробуйте ще раз.");
  }
}

} // namespace
} // namespace quarbel
