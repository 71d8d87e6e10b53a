/*
 * Trims or collapses spaces, tabs, carriage returns and line feeds; all other characters pass
 * through unchanged.
 */
#include "text/blanks.h"

namespace quarbel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string TrimmedBlanks(std::string_view text) {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && IsBlank(text[first]))
    ++first;
  while (end > first && IsBlank(text[end - 1]))
    --end;
  return std::string(text.substr(first, end - first));
}

std::string CollapsedBlanks(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (IsBlank(c)) {
      // A blank counts only after output has begun and is written only before the next other
      // character, so "  a \t b  " gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank)
      out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

} // namespace quarbel
