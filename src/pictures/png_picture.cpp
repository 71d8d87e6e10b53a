/*
 * Reads and writes PNG pictures as RgbaImage, with zlib doing the compression. DecodePng walks the
 * chunks, takes the size and pixel kind from IHDR, joins every IDAT body, inflates the result and
 * undoes each row's filter. It widens three-channel rows to four with opaque alpha. EncodePng
 * writes the rows unfiltered as one IHDR, one IDAT and one IEND chunk, each framed by Chunk.
 * WhiteToAlpha only rewrites pixels already in memory.
 */
#include "pictures/png_picture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace quarbel {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// Reads four bytes big-endian, the order PNG uses for every length and size: bytes 00 00 01 00
// give 256. The caller keeps at + 3 inside the view.
std::uint32_t Be32(std::string_view bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

void PutBe32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xff);
}

// A chunk is its data length, then the four-letter type and the data, then a CRC-32 taken over the
// type and data together but not over the length.
void Chunk(std::string& out, const char* type, const std::string& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBe32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// The Paeth predictor of the left (a), upper (b) and upper-left (c) bytes, with ties going to a,
// then b. For a=10, b=20, c=15: p=15, the distances are 5, 5 and 0, so c is chosen.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

std::optional<RgbaImage> DecodePng(std::string_view bytes) {
  if (bytes.substr(0, 8) != kSignature)
    return std::nullopt;
  std::uint32_t width = 0, height = 0;
  int channels = 0;
  std::string compressed;
  // Each chunk needs 12 bytes besides its data: length, type and CRC. Chunks other than IHDR, IDAT
  // and IEND are stepped over.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = Be32(bytes, at);
    // Written as a subtraction so that a huge length cannot overflow a sum; the data and its CRC
    // must fit in what is left.
    if (length > bytes.size() - at - 12)
      return std::nullopt;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      if (length < 13)
        return std::nullopt;
      width = Be32(data, 0);
      height = Be32(data, 4);
      const int depth = static_cast<unsigned char>(data[8]);
      const int colour = static_cast<unsigned char>(data[9]);
      const int interlace = static_cast<unsigned char>(data[12]);
      // Colour type 6 is RGBA and 2 is RGB. Any other type leaves channels at 0 and is refused,
      // and a file with no IHDR is refused after the loop.
      channels = colour == 6 ? 4 : colour == 2 ? 3 : 0;
      if (depth != 8 || channels == 0 || interlace != 0 || width == 0 || height == 0 ||
          width > 16384 || height > 16384)
        return std::nullopt;
    } else if (type == "IDAT") {
      compressed.append(data);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (channels == 0)
    return std::nullopt;
  const size_t stride = static_cast<size_t>(width) * channels;
  // Each row is preceded by one filter byte. uncompress must fill this buffer exactly: a shorter
  // stream fails the size check, and a longer one fails for lack of room.
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK ||
      size != raw.size())
    return std::nullopt;

  std::vector<std::uint8_t> pixels(stride * height);
  for (size_t y = 0; y < height; ++y) {
    const int filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* row = &pixels[y * stride];
    const std::uint8_t* up = y ? &pixels[(y - 1) * stride] : nullptr;
    for (size_t x = 0; x < stride; ++x) {
      // a, b and c are the same channel's bytes one pixel left, one row up, and up-left, all
      // already unfiltered. Outside the picture they count as 0. The cast below wraps the sum
      // modulo 256.
      const int a = x >= static_cast<size_t>(channels) ? row[x - channels] : 0;
      const int b = up ? up[x] : 0;
      const int c = up && x >= static_cast<size_t>(channels) ? up[x - channels] : 0;
      int predicted = 0;
      switch (filter) {
      case 0: predicted = 0; break;
      case 1: predicted = a; break;
      case 2: predicted = b; break;
      case 3: predicted = (a + b) / 2; break;
      case 4: predicted = Paeth(a, b, c); break;
      default: return std::nullopt;
      }
      row[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  RgbaImage image{static_cast<int>(width), static_cast<int>(height), {}};
  if (channels == 4) {
    image.pixels = std::move(pixels);
  } else {
    image.pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 3)
      image.pixels.insert(image.pixels.end(), {pixels[i], pixels[i + 1], pixels[i + 2], 255});
  }
  return image;
}

std::string EncodePng(const RgbaImage& image) {
  const size_t stride = static_cast<size_t>(image.width) * 4;
  std::string raw;
  raw.reserve((stride + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw += '\0'; // no filter
    raw.append(reinterpret_cast<const char*>(&image.pixels[y * stride]), stride);
  }
  // compressBound leaves room for the worst case; the string is then cut to the size compress2
  // reports.
  uLongf size = compressBound(raw.size());
  std::string compressed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
  compressed.resize(size);

  std::string header;
  PutBe32(header, static_cast<std::uint32_t>(image.width));
  PutBe32(header, static_cast<std::uint32_t>(image.height));
  header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, not interlaced
  std::string out(kSignature);
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", compressed);
  Chunk(out, "IEND", "");
  return out;
}

void WhiteToAlpha(RgbaImage& image) {
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    std::uint8_t* p = &image.pixels[i];
    // How far the pixel is from white is how much ink it holds.
    const int ink = 255 - std::min({p[0], p[1], p[2]});
    // Worked through: (128, 128, 255, 255) has ink 127 and so alpha 127. Red and green become 255
    // - 127*255/127 = 0, and blue stays 255. The result, (0, 0, 255, 127), shows about 128 again
    // over white.
    const int alpha = ink * p[3] / 255;
    if (alpha == 0) {
      p[0] = p[1] = p[2] = p[3] = 0;
      continue;
    }
    // The smallest channel is 255 - ink, so 255 - p[k] never exceeds ink and each result stays
    // within 0..255. Ink is non-zero here because alpha was.
    for (int k = 0; k < 3; ++k)
      p[k] = static_cast<std::uint8_t>(255 - (255 - p[k]) * 255 / ink);
    p[3] = static_cast<std::uint8_t>(alpha);
  }
}

} // namespace quarbel
