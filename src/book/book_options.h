#pragma once

// The choices that shape a book as a whole, whichever output writes it: its look and the
// package made beside it. The settings keep them; the converter's options set them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarbel {

// The look of the textbook: the classic frames with the tree menu, or standalone pages for
// phones with search (the modern look).
enum class TextbookLayout { Classic, Modern };

// "Classic" and "Modern", as the settings file and the converter's --layout (in any letter
// case) name them.
inline const char* TextbookLayoutName(TextbookLayout layout) {
  return layout == TextbookLayout::Modern ? "Modern" : "Classic";
}
std::optional<TextbookLayout> ParseTextbookLayout(std::string_view name);

// What the conversion makes besides the textbook's folder: nothing, a SCORM 1.2 package for a
// learning platform, or an EPUB 3 book for e-readers.
enum class TextbookPackage { None, Scorm, Epub };

// "None", "Scorm" and "Epub", as the settings file names them; the converter's --package takes
// them in any letter case.
const char* TextbookPackageName(TextbookPackage package);
std::optional<TextbookPackage> ParseTextbookPackage(std::string_view name);

// The package's file beside the textbook's folder: "/курс/Фізика" gives "/курс/Фізика.zip" or
// "/курс/Фізика.epub". Empty for no package.
std::filesystem::path PackageFileOf(const std::filesystem::path& textbookFolder,
                                    TextbookPackage package);

// The score out of 100 that a student of a textbook with self-check questions passes with in a
// learning platform, unless the teacher chose another.
inline constexpr int kDefaultMasteryScore = 60;

// The package's identity: a UUID made from the textbook's folder and the course title, so a
// package made again for the same place is the same package to a platform or a reader's
// library. "6e50c851-3db0-5d58-9af0-fce5302c5397".
std::string PackageUuid(const std::filesystem::path& textbookFolder, const std::string& title);

} // namespace quarbel
