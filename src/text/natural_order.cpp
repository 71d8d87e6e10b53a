#include "text/natural_order.h"

#include "text/utf8.h"

#include <string>
#include <vector>

namespace quarbel {
namespace {

constexpr char32_t kUkrainianAlphabet[] = U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя";

// A character's place for comparing: Latin letters without case by their code, Ukrainian
// letters by the alphabet after them, anything else by its code point after both.
unsigned long Rank(char32_t c) {
  if (c >= U'A' && c <= U'Z')
    c += U'a' - U'A';
  if (c >= U'А' && c <= U'Я')
    c += U'а' - U'А';
  switch (c) {
  case U'Ґ': c = U'ґ'; break;
  case U'Є': c = U'є'; break;
  case U'І': c = U'і'; break;
  case U'Ї': c = U'ї'; break;
  default: break;
  }
  if (c < 0x80)
    return c;
  for (size_t i = 0; kUkrainianAlphabet[i]; ++i)
    if (kUkrainianAlphabet[i] == c)
      return 0x80 + i;
  return 0x100 + static_cast<unsigned long>(c);
}

std::vector<char32_t> Decoded(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t at = 0; at < text.size();)
    out.push_back(DecodeUtf8(text, at));
  return out;
}

bool IsDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}

// -1, 0 or 1 as a comes before, with or after b.
int Compare(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Two numbers: without their leading zeros, the longer is the greater, else digit by
      // digit.
      while (i < a.size() && a[i] == U'0')
        ++i;
      while (j < b.size() && b[j] == U'0')
        ++j;
      size_t endA = i;
      size_t endB = j;
      while (endA < a.size() && IsDigit(a[endA]))
        ++endA;
      while (endB < b.size() && IsDigit(b[endB]))
        ++endB;
      if (endA - i != endB - j)
        return endA - i < endB - j ? -1 : 1;
      for (; i < endA; ++i, ++j)
        if (a[i] != b[j])
          return a[i] < b[j] ? -1 : 1;
      continue;
    }
    const unsigned long ra = Rank(a[i]);
    const unsigned long rb = Rank(b[j]);
    if (ra != rb)
      return ra < rb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size())
    return i < a.size() ? 1 : -1;
  return 0;
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  const int order = Compare(Decoded(a), Decoded(b));
  return order != 0 ? order < 0 : a < b;
}

} // namespace quarbel
