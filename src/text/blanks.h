#pragma once

#include <string>
#include <string_view>

namespace quarbel {

// The text without blanks, tabs and line ends at either end.
std::string TrimmedBlanks(std::string_view text);

// The text trimmed, with every run of blanks, tabs and line ends inside it one blank.
std::string CollapsedBlanks(std::string_view text);

} // namespace quarbel
