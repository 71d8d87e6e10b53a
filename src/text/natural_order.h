#pragma once

// File names in the order a teacher reads them: numbers by their value ("Лекція 2" before
// "Лекція 10"), letters by the Ukrainian alphabet ("ґ" after "г", "є" after "е", "і" and "ї"
// after "и"), Latin letters before Cyrillic ones, letter case aside.

#include <string_view>

namespace quarbel {

// Whether the UTF-8 name `a` comes before `b`. Names that differ only in letter case or in
// leading zeros are ordered by their bytes, so that the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

} // namespace quarbel
