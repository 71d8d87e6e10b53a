#pragma once

#include <string>
#include <string_view>

namespace quarbel {

// The name under which a file is stored inside a textbook: the file name of `path`,
// lower-cased, with blanks, commas and dots of its base turned into "_", transliterated.
// "Лекція 1. Вступ.PDF" gives "lekcziya_1__vstup.pdf".
std::string MakeSafeFileName(std::string_view path);

// A safe name as the `number`th of the files that share it is stored: "_2", "_3" before the
// extension from the second on, and the base shortened by whole characters until the name
// takes at most 255 bytes on disk (the longest most file systems take).
std::string NumberedFileName(const std::string& safe, int number);

} // namespace quarbel
