/*
 * Finds the pictures a page shows from the textbook folder by scanning its text for <img> tags
 * with a double-quoted src. It then checks them on disk and can remove the tags of chosen
 * pictures. Tags are found in a lower-case copy, while names are read from the original page.
 */
#include "writers/page_pictures.h"

#include "pictures/picture_integrity.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/percent_encoding.h"
#include "text/text_case.h"
#include "text/write_failure.h"

#include <algorithm>

namespace quarbel {

std::vector<std::string> PagePictures(const std::string& page) {
  std::vector<std::string> pictures;
  const std::string lower = LowerCaseText(page);
  for (size_t tag = lower.find("<img"); tag != std::string::npos;
       tag = lower.find("<img", tag + 4)) {
    const size_t close = lower.find('>', tag);
    // A src after the tag's '>' belongs to a later tag, so this tag is skipped. Only the exact
    // form src=" is recognised.
    const size_t src = lower.find("src=\"", tag);
    if (src == std::string::npos || (close != std::string::npos && src > close))
      continue;
    const size_t start = src + 5;
    const size_t end = page.find('"', start);
    // A quote that never closes ends the scan.
    if (end == std::string::npos)
      break;
    const std::string name = PercentDecoded(page.substr(start, end - start));
    if (name.empty() || name.find(':') != std::string::npos || name[0] == '/' ||
        name.find("..") != std::string::npos)
      continue; // a link to the web or outside the textbook is not ours to check
    pictures.push_back(name);
  }
  return pictures;
}

std::vector<std::string> DamagedPagePictures(const TextbookFolder& folder,
                                             const std::string& page) {
  std::vector<std::string> damaged;
  for (const std::string& picture : PagePictures(page)) {
    const std::filesystem::path path = folder / picture;
    std::error_code error;
    // The bytes are read only for a regular file. A missing file counts as not whole.
    const bool whole =
        std::filesystem::is_regular_file(path, error) && PictureBytesAreWhole(ReadFileBytes(path));
    // A picture shown twice is reported once.
    if (whole || std::find(damaged.begin(), damaged.end(), picture) != damaged.end())
      continue;
    // The first damaged picture with a cause on this side throws, and nothing is returned.
    if (const std::string cause = WriteFailureCause(folder.path()); !cause.empty())
      throw Error(Cp1251FromUtf8("Малюнок \"") + picture +
                  Cp1251FromUtf8("\" сторінки не записано повністю: ") + cause + ".");
    damaged.push_back(picture);
  }
  return damaged;
}

std::string WithoutPictures(const std::string& page, const std::vector<std::string>& pictures) {
  if (pictures.empty())
    return page;
  std::string out;
  const std::string lower = LowerCaseText(page);
  size_t copied = 0;
  // Each whole tag is run through PagePictures on its own, and it is dropped only when it names
  // exactly one listed picture. A tag with no '>' stops the removal.
  for (size_t tag = lower.find("<img"); tag != std::string::npos;
       tag = lower.find("<img", tag + 4)) {
    const size_t close = lower.find('>', tag);
    if (close == std::string::npos)
      break;
    const std::vector<std::string> shown = PagePictures(page.substr(tag, close + 1 - tag));
    if (shown.size() == 1 &&
        std::find(pictures.begin(), pictures.end(), shown[0]) != pictures.end()) {
      out.append(page, copied, tag - copied);
      copied = close + 1;
    }
  }
  // The text after the last dropped tag is kept, and so is everything when no tag was dropped.
  return out + page.substr(copied);
}

} // namespace quarbel
