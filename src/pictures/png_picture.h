#pragma once

// PNG pictures with an alpha channel: the 8-bit, non-interlaced RGB and RGBA pictures that
// LibreOffice's picture export writes, read and written with zlib.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarbel {

// Four bytes a pixel (red, green, blue, alpha), rows top to bottom without padding.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Nothing for a PNG of another kind (palette, 16-bit, grey, interlaced) or a damaged one.
std::optional<RgbaImage> DecodePng(std::string_view bytes);

std::string EncodePng(const RgbaImage& image);

// A picture drawn on white paper as though drawn on glass: white becomes transparent and every
// other colour keeps how it looks over white, anti-aliased edges included.
void WhiteToAlpha(RgbaImage& image);

} // namespace quarbel
