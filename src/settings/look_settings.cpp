/*
 * Maps a StyleChoice to and from the "Look" section of a settings file, and keeps its icon
 * pictures as "Icon-<name><extension>" files in a picture folder. ReadLook returns nothing unless
 * the "DefaultStyle" key is present, so a file without the section leaves the caller's look in
 * place. Otherwise each key is read with its own fallback, and each icon whose stored extension
 * passes PlainExtension is loaded. WriteLook writes only the settings lines and StoreLookPictures
 * writes only the files, so the caller runs both after saving the file. The kColours table lets
 * reading and writing walk the three colours through one member pointer each.
 */
#include "settings/look_settings.h"

#include "pictures/colour_text.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <array>
#include <cstdio>

namespace quarbel {
namespace {

namespace fs = std::filesystem;

// Every key this file reads or writes lives in this one section.
const char* const kSection = "Look";

// The key's value is the picture's extension with its dot, or empty for the built-in icon.
std::string IconKey(int slot) {
  return std::string(kIconSettingNames[slot]) + "Icon";
}

// Uses the same name part as IconKey, so a slot's key and file stay paired; ".png" gives
// "Icon-<name>.png" in `img`.
fs::path IconFile(const fs::path& img, int slot, const std::string& extension) {
  return img / ("Icon-" + std::string(kIconSettingNames[slot]) + extension);
}

// An extension as the program itself names icon pictures: a dot and a few letters or digits.
bool PlainExtension(const std::string& extension) {
  // Two to six characters with a leading dot: ".gif" passes, while "." and a seven-character
  // ".jpeg12" fail; allowing only letters and digits also keeps separators and ".." out of the
  // built file name.
  if (extension.size() < 2 || extension.size() > 6 || extension[0] != '.')
    return false;
  for (size_t i = 1; i < extension.size(); ++i) {
    const char c = extension[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return false;
  }
  return true;
}

// Ties a settings key to the StyleChoice member it fills, so ReadLook and WriteLook share one list
// of the three colours.
struct ColourKey {
  const char* key;
  RgbColor StyleChoice::*colour;
};
const std::array<ColourKey, 3> kColours = {{{"MenuColour", &StyleChoice::menuColour},
                                            {"PageColour", &StyleChoice::pageColour},
                                            {"RuleColour", &StyleChoice::ruleColour}}};

} // namespace

std::optional<StyleChoice> ReadLook(const IniFile& ini, const fs::path& img) {
  // The presence of DefaultStyle marks a file that kept a look at all.
  if (!ini.Read(kSection, "DefaultStyle"))
    return std::nullopt;
  StyleChoice look;
  look.defaultStyle = ini.ReadBool(kSection, "DefaultStyle", false);
  // Only a bare file name: the style sheet lives in the Styles folder.
  const std::string styleFile = ini.ReadString(kSection, "StyleFile");
  // A name with a slash or backslash, or "." or "..", is dropped, and StyleChoice's own styleFile
  // stays.
  if (styleFile.find_first_of("/\\") == std::string::npos && styleFile != "." && styleFile != "..")
    look.styleFile = styleFile;
  for (const ColourKey& key : kColours) {
    // A value ParseColourHex rejects leaves that colour at its StyleChoice default.
    if (const auto colour = ParseColourHex(ini.ReadString(kSection, key.key)))
      look.*key.colour = *colour;
  }
  look.navigation = ini.ReadBool(kSection, "Navigation", true);
  for (int slot = 0; slot < kIconCount; ++slot) {
    const std::string extension = ini.ReadString(kSection, IconKey(slot));
    // An empty value (the built-in icon) or an odd extension skips the slot before any path is
    // built.
    if (!PlainExtension(extension))
      continue;
    try {
      std::string bytes = ReadFileBytes(IconFile(img, slot, extension));
      // An empty file counts as no picture, the same rule WriteLook uses for the built-in icon.
      if (!bytes.empty())
        look.icons[static_cast<size_t>(slot)] = {std::move(bytes), extension};
    } catch (const Error&) {
      // A picture that is gone leaves the built-in icon.
    }
  }
  return look;
}

void WriteLook(IniFile& ini, const StyleChoice& look) {
  ini.WriteBool(kSection, "DefaultStyle", look.defaultStyle);
  // With the default style on, StyleFile is written empty whatever the choice holds.
  ini.Write(kSection, "StyleFile", look.defaultStyle ? std::string() : look.styleFile);
  for (const ColourKey& key : kColours)
    ini.Write(kSection, key.key, ColourHex(look.*key.colour));
  ini.WriteBool(kSection, "Navigation", look.navigation);
  for (int slot = 0; slot < kIconCount; ++slot) {
    const IconPicture& icon = look.icons[static_cast<size_t>(slot)];
    // Same test as in StoreLookPictures, so the key names an extension exactly when a file with
    // that extension is written.
    const bool stored = !icon.bytes.empty() && PlainExtension(icon.extension);
    ini.Write(kSection, IconKey(slot), stored ? icon.extension : std::string());
  }
}

void StoreLookPictures(const StyleChoice& look, const fs::path& img) {
  std::error_code error;
  // Errors are only collected; if the folder cannot be made, the directory loop below stops at
  // once.
  fs::create_directories(img, error);
  for (int slot = 0; slot < kIconCount; ++slot) {
    const IconPicture& icon = look.icons[static_cast<size_t>(slot)];
    const bool stored = !icon.bytes.empty() && PlainExtension(icon.extension);
    // Earlier pictures of this icon go: another extension, or the icon is built-in now.
    const std::string prefix = "Icon-" + std::string(kIconSettingNames[slot]) + ".";
    // increment(error) is used instead of ++, so a failed read ends the loop instead of throwing.
    for (fs::directory_iterator it(img, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      // With ".png" stored, "Icon-<name>.png" stays and "Icon-<name>.gif" goes; with no stored
      // picture, every file with the prefix goes.
      if (name.rfind(prefix, 0) == 0 && (!stored || name != prefix + icon.extension.substr(1)))
        fs::remove(it->path(), error);
    }
    if (stored)
      WriteFileBytes(IconFile(img, slot, icon.extension), icon.bytes);
  }
}

} // namespace quarbel
