#pragma once

#include <string>

namespace quarbel {

// A picture the textbook uses for one of its icons: the bytes as loaded and the extension of
// the file they came from (".JPG", letter case kept); empty bytes mean the built-in GIF.
struct IconPicture {
  std::string bytes;
  std::string extension;
  bool operator==(const IconPicture&) const = default;
};

// The five icons in the order the styles window and the textbook keep them.
enum IconSlot { HomeIcon, PreviousIcon, ForwardIcon, MinusIcon, PlusIcon, kIconCount };

// The icon's name: "home" as the textbook's file ("img/home.gif") and the converter's --icon
// call it, "Home" as the settings file does ("HomeIcon", "Icon-Home.png").
inline constexpr const char* kIconFileNames[kIconCount] = {"home", "previous", "forward", "minus",
                                                           "plus"};
inline constexpr const char* kIconSettingNames[kIconCount] = {"Home", "Previous", "Forward",
                                                              "Minus", "Plus"};

} // namespace quarbel
