/*
 * Converts the textbook's layout and package choices to and from their names. Also places the
 * package file beside the textbook folder and derives the package UUID from a SHA-256 of the
 * folder and the title.
 */
#include "book/book_options.h"

#include "text/sha256.h"
#include "text/text_case.h"

namespace quarbel {

std::optional<TextbookLayout> ParseTextbookLayout(std::string_view name) {
  // Matching ignores letter case, so "MODERN" and "modern" both give Modern.
  const std::string lower = LowerCaseText(name);
  if (lower == "modern")
    return TextbookLayout::Modern;
  if (lower == "classic")
    return TextbookLayout::Classic;
  return std::nullopt;
}

const char* TextbookPackageName(TextbookPackage package) {
  switch (package) {
  case TextbookPackage::Scorm: return "Scorm";
  case TextbookPackage::Epub: return "Epub";
  // Any value other than Scorm or Epub is named "None".
  default: return "None";
  }
}

std::optional<TextbookPackage> ParseTextbookPackage(std::string_view name) {
  const std::string lower = LowerCaseText(std::string(name));
  if (lower == "none")
    return TextbookPackage::None;
  if (lower == "scorm")
    return TextbookPackage::Scorm;
  if (lower == "epub")
    return TextbookPackage::Epub;
  return std::nullopt;
}

std::filesystem::path PackageFileOf(const std::filesystem::path& textbookFolder,
                                    TextbookPackage package) {
  if (package == TextbookPackage::None)
    return {};
  std::filesystem::path folder = textbookFolder.lexically_normal();
  // A trailing separator leaves an empty file name, so "/курс/Фізика/" is first turned into
  // "/курс/Фізика".
  if (!folder.has_filename() && folder.has_parent_path())
    folder = folder.parent_path();
  return folder.parent_path() /
         (folder.filename().string() + (package == TextbookPackage::Scorm ? ".zip" : ".epub"));
}

std::string PackageUuid(const std::filesystem::path& textbookFolder, const std::string& title) {
  // The absolute, normalised folder and the title, joined by a newline, fully decide the hash, so
  // the same place and title give the same UUID.
  std::string hex = Sha256Hex(
      std::filesystem::absolute(textbookFolder).lexically_normal().string() + "\n" + title);
  hex[12] = '5'; // the version of a name-based UUID
  // The digit's low two bits choose 8, 9, a or b, which sets its top bits to binary 10; for
  // example 'f' (15) & 3 = 3 gives 'b'.
  hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3]; // its variant
  // Only the first 32 of the 64 hex digits are used, grouped 8-4-4-4-12.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

} // namespace quarbel
