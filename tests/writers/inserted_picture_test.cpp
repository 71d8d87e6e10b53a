#include "writers/inserted_picture.h"

#include "support/test_support.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "writers/textbook_folder.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A textbook as a conversion leaves it: its list of files and a page.
fs::path MakeTextbook(const fs::path& folder) {
  fs::create_directories(folder / "img");
  WriteFileBytes(folder / kTextbookFileList, "list");
  WriteFileBytes(folder / "page1.html", "<p>page</p>");
  WriteFileBytes(folder / "img" / "logo.png", "the logo");
  return folder / "page1.html";
}

TEST(InsertedPicture, APageOfNoTextbookKeepsTheAddressAsItWas) {
  TempDir dir;
  WriteFileBytes(dir / "notes.html", "<p>notes</p>");
  WriteFileBytes(dir / "pic.png", "png");
  EXPECT_FALSE(TextbookOfPage(dir / "notes.html"));
  EXPECT_EQ(PutPictureInTextbook(dir / "notes.html", dir / "pic.png"), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / "img"));
}

TEST(InsertedPicture, APictureFromElsewhereIsCopiedUnderASafeNameAndLinkedRelatively) {
  TempDir dir;
  const fs::path page = MakeTextbook(dir / "Посібник");
  fs::create_directories(dir / "Фізика 9 клас");
  const fs::path scheme = dir / "Фізика 9 клас" / "Схема — третій закон #1.PNG";
  WriteFileBytes(scheme, "scheme");
  const auto link = PutPictureInTextbook(page, scheme);
  ASSERT_TRUE(link);
  // Lower-cased, transliterated, the blanks, the dash and "#" as "_".
  EXPECT_EQ(*link, "img/sxema___tretij_zakon__1.png");
  EXPECT_EQ(ReadFileBytes(dir / "Посібник" / *link), "scheme");
  EXPECT_EQ(ReadFileBytes(scheme), "scheme"); // the teacher's file stays where it was

  // The same picture again: the one copy serves. Another picture of the same name: a copy of
  // its own, numbered.
  EXPECT_EQ(PutPictureInTextbook(page, scheme), link);
  fs::create_directories(dir / "other");
  const fs::path other = dir / "other" / "Схема — третій закон #1.PNG";
  WriteFileBytes(other, "another scheme");
  const auto second = PutPictureInTextbook(page, other);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, "img/sxema___tretij_zakon__1_2.png");
  EXPECT_EQ(ReadFileBytes(dir / "Посібник" / *second), "another scheme");
  EXPECT_EQ(ReadFileBytes(dir / "Посібник" / *link), "scheme");
}

TEST(InsertedPicture, LinksFollowWhereThePageAndThePictureAre) {
  TempDir dir;
  const fs::path page = MakeTextbook(dir / "book");
  fs::create_directories(dir / "book" / "files");
  WriteFileBytes(dir / "book" / "files" / "notes.html", "<p>notes</p>");
  WriteFileBytes(dir / "book" / "files" / "a b%.gif", "gif");
  WriteFileBytes(dir / "outside.jpg", "jpg");
  struct Case {
    fs::path page;
    fs::path picture;
    std::string link;
  };
  const Case cases[] = {
      // Already in the textbook: linked where it is, nothing copied.
      {page, dir / "book" / "img" / "logo.png", "img/logo.png"},
      {page, dir / "book" / "files" / "a b%.gif", "files/a b%25.gif"},
      {dir / "book" / "files" / "notes.html", dir / "book" / "img" / "logo.png", "../img/logo.png"},
      // From outside, for a page one folder down.
      {dir / "book" / "files" / "notes.html", dir / "outside.jpg", "../img/outside.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PutPictureInTextbook(c.page, c.picture), c.link) << c.picture;
  EXPECT_EQ(ReadFileBytes(dir / "book" / "img" / "outside.jpg"), "jpg");
}

TEST(InsertedPicture, ALongNameIsShortenedToFitAFileSystem) {
  TempDir dir;
  const fs::path page = MakeTextbook(dir / "book");
  // 120 Cyrillic letters: 240 bytes on disk, about twice as many transliterated.
  std::string name;
  for (int i = 0; i < 120; ++i)
    name += "щ";
  const fs::path picture = dir / (name + ".jpg");
  WriteFileBytes(picture, "jpg");
  const auto link = PutPictureInTextbook(page, picture);
  ASSERT_TRUE(link);
  const std::string file = link->substr(4);
  EXPECT_LE(file.size(), 255u);
  EXPECT_TRUE(file.ends_with(".jpg"));
  EXPECT_EQ(ReadFileBytes(dir / "book" / *link), "jpg");
}

TEST(InsertedPicture, AFailedCopyIsAnErrorThatNamesThePicture) {
  TempDir dir;
  const fs::path page = MakeTextbook(dir / "book");
  try {
    PutPictureInTextbook(page, dir / "gone.png");
    FAIL() << "a missing picture was copied";
  } catch (const Error& e) {
    EXPECT_NE(U(e.text()).find("gone.png"), std::string::npos) << U(e.text());
  }
}

} // namespace
} // namespace quarbel
