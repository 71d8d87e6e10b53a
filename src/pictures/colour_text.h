#pragma once

#include "pictures/indexed_image.h"

#include <optional>
#include <string>
#include <string_view>

namespace quarbel {

// A colour as web pages and the settings file write it: "#rrggbb", lower case.
std::string ColourHex(RgbColor colour);

// "#rrggbb" or "rrggbb", digits in either case; nothing for anything else.
std::optional<RgbColor> ParseColourHex(std::string_view text);

} // namespace quarbel
