#include "pictures/picture_integrity.h"

namespace quarbel {
namespace {} // namespace

bool PictureBytesAreWhole(std::string_view bytes) {
  if (std::string_view(bytes).starts_with("\x89PNG\r\n\x1A\n")) {
    static constexpr std::string_view kEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return bytes.size() >= 8 + kEnd.size() && bytes.substr(bytes.size() - kEnd.size()) == kEnd;
  }
  if (std::string_view(bytes).starts_with("\xFF\xD8\xFF")) {
    // Some writers pad after the end marker; it must stand near the end.
    const size_t end = bytes.rfind("\xFF\xD9");
    return end != std::string_view::npos && end > 2 && bytes.size() - end <= 1024;
  }
  if (std::string_view(bytes).starts_with("GIF87a") ||
      std::string_view(bytes).starts_with("GIF89a"))
    return bytes.size() > 13 && bytes.back() == '\x3B';
  return !bytes.empty();
}

} // namespace quarbel
