/*
 * Converts bytes to and from "%XX" escapes for links: a general decoder, an encoder that keeps the
 * unreserved set plus bytes the caller names, and a narrower escape for textbook file names.
 */
#include "text/percent_encoding.h"

namespace quarbel {
namespace {

// A hex digit's value in either case; -1 for any other character, which PercentDecoded then copies
// as a literal "%".
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

} // namespace

std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string PercentEncoded(std::string_view bytes, std::string_view keep) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~' ||
        keep.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then the low one: byte 0xD0 gives "%D0", a space "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string LinkPathEscaped(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    switch (c) {
    // The output is never scanned again, so each "%" becomes "%25" once, and "a#1.pdf" gives
    // "a%231.pdf".
    case '%': out += "%25"; break;
    case '#': out += "%23"; break;
    case '?': out += "%3F"; break;
    default: out += c;
    }
  }
  return out;
}

} // namespace quarbel
