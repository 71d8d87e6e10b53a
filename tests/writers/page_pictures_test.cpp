/*
 * Tests how the pictures of a written page are checked. PictureBytesAreWhole decides from a
 * picture's bytes whether it ends where its kind requires. PagePictures extracts the local img
 * sources of a page. DamagedPagePictures combines the two over a TextbookFolder, and
 * WithoutPictures removes the img tags it names. When file sizes are limited by the process, a
 * picture that is not whole is reported as a write of our own that was cut short, not as damage in
 * the document.
 */
#include "writers/page_pictures.h"

#include "pictures/picture_integrity.h"
#include "support/test_support.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace quarbel {
namespace {

using namespace testing;

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR....." +
                         std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
const std::string kJpeg = "\xFF\xD8\xFF\xE0JFIF....\xFF\xD9";
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00....;", 18);

// Removing trailing bytes makes each known kind fail the check. Extra bytes after a JPEG's end
// still pass, empty input fails, and an unrecognised kind passes.
TEST(PictureIntegrity, APictureCutShortIsNotWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"png", kPng, true},
      {"png cut short", kPng.substr(0, kPng.size() - 5), false},
      {"jpeg", kJpeg, true},
      {"jpeg padded after its end", kJpeg + std::string(100, '\0'), true},
      {"jpeg cut short", kJpeg.substr(0, kJpeg.size() - 2), false},
      {"gif", kGif, true},
      {"gif cut short", kGif.substr(0, kGif.size() - 1), false},
      {"empty", "", false},
      {"another kind", "BM some bitmap", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureBytesAreWhole(c.bytes), c.whole) << c.name;
}

TEST(PagePictures, ThePicturesOfAPageAreItsOwnImgSources) {
  // Tag and attribute names match in any case, and %20 becomes a space. Remote URLs, absolute
  // paths, paths going up with "..", img without src, and src on other tags are all left out.
  EXPECT_EQ(PagePictures("<p><IMG SRC=\"p_html_1.png\" name=\"a\"><img alt=x src=\"sub/p%202.gif\">"
                         "<img src=\"http://example.org/x.png\"><img src=\"/etc/x.png\">"
                         "<img src=\"../x.png\"><img name=\"no source\"><a src=\"not.png\">"),
            (std::vector<std::string>{"p_html_1.png", "sub/p 2.gif"}));
}

TEST(PagePictures, ADamagedPictureIsTheDocumentsUnlessAWriteOfOursWasCut) {
  TempDir dir;
  TextbookFolder folder(dir.path());
  WriteBytes(dir / "whole.png", kPng);
  WriteBytes(dir / "short.png", kPng.substr(0, 20));
  const std::string page = "<p><img src=\"whole.png\"> <IMG alt=\"a\" src=\"short.png\">"
                           "<img src=\"gone.png\" name=\"x\"><img src=\"short.png\"></p>";
  // Nothing on this side explains the damage: the document holds the pictures so.
  EXPECT_EQ(DamagedPagePictures(folder, "<img src=\"whole.png\">"), std::vector<std::string>{});
  // short.png is listed once even though two tags use it, and the missing gone.png counts as
  // damaged. The order is that of first appearance.
  const std::vector<std::string> damaged = DamagedPagePictures(folder, page);
  EXPECT_EQ(damaged, (std::vector<std::string>{"short.png", "gone.png"}));
  // Every img tag that names a damaged picture is removed, both short.png tags included; the text
  // around them stays.
  EXPECT_EQ(WithoutPictures(page, damaged), "<p><img src=\"whole.png\"> </p>");

  // With a limit on the size of files, a picture not whole is one our side cut short.
  struct rlimit before;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  // Only the soft limit is lowered, to 100 KiB, so the original limit can be restored just below.
  limited.rlim_cur = 100 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string error = ErrorOf([&] { DamagedPagePictures(folder, page); });
  // The limit is restored before the message is checked, so a failing assertion cannot leave later
  // tests under a file size limit.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(error, "Малюнок \"short.png\" сторінки не записано повністю: розмір файлів обмежено "
                   "(ulimit -f) до 100 КБ.");
}

} // namespace
} // namespace quarbel
