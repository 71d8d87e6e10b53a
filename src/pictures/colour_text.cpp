/*
 * Formats an RGB colour as lower-case "#rrggbb" and parses it back, with the '#' optional and hex
 * digits in either case.
 */
#include "pictures/colour_text.h"

#include <cstdio>

namespace quarbel {

std::string ColourHex(RgbColor colour) {
  char text[8];
  // Eight bytes hold '#', six digits and the terminator; each component is 0 to 255, so %02x
  // writes exactly two digits.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

std::optional<RgbColor> ParseColourHex(std::string_view text) {
  if (text.starts_with('#'))
    text.remove_prefix(1);
  if (text.size() != 6)
    return std::nullopt;
  std::uint8_t parts[3];
  for (size_t i = 0; i < 3; ++i) {
    unsigned value = 0;
    for (const char c : text.substr(2 * i, 2)) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0)
        return std::nullopt;
      // "fF" gives 15 × 16 + 15 = 255, so two digits always fit the byte.
      value = value * 16 + static_cast<unsigned>(digit);
    }
    parts[i] = static_cast<std::uint8_t>(value);
  }
  return RgbColor{parts[0], parts[1], parts[2]};
}

} // namespace quarbel
