/*
 * Turns texts into markup for pages. TypedTextAsHtml walks the text one byte at a time. It copies
 * a formatting tag or character reference whole when KeptTagLength or ReferenceLength measures one
 * at that point, and escapes any other "<", ">" or "&". HtmlEscaped escapes four characters, and
 * HtmlEscapedKeepingReferences sends only the text between decimal numeric references through it.
 * QuotedAttributeText and ScriptStringText escape only what would end a double-quoted value. No
 * function keeps state, so they can be called in any order.
 */
#include "writers/html_text.h"

#include <array>

namespace quarbel {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so `lowerName` must already be in lower case: "BR" matches "br", but
// nothing matches "Br".
bool SameLetters(std::string_view text, std::string_view lowerName) {
  if (text.size() != lowerName.size())
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != lowerName[i])
      return false;
  }
  return true;
}

constexpr std::array<std::string_view, 7> kInlineTags = {"b",      "i",   "u",  "em",
                                                         "strong", "sub", "sup"};

// The length of the formatting tag or line break that `text` starts with ("<" included),
// or 0 when it starts with anything else.
size_t KeptTagLength(std::string_view text) {
  // Index 0 is the "<" the caller has already checked.
  size_t i = 1;
  const bool closing = i < text.size() && text[i] == '/';
  if (closing)
    ++i;
  const size_t nameStart = i;
  while (i < text.size() && IsLetter(text[i]))
    ++i;
  const std::string_view name = text.substr(nameStart, i - nameStart);
  const std::string_view rest = text.substr(i);
  // "</br>" is not kept. "<br/>x" gives a name ending at 3, then "/>" matches, so the length is 5.
  if (SameLetters(name, "br")) {
    if (closing)
      return 0;
    for (const std::string_view end : {">", "/>", " />"}) {
      if (rest.substr(0, end.size()) == end)
        return i + end.size();
    }
    return 0;
  }
  // An inline tag is kept only when ">" follows its name directly. "<b class=x>" gives 0, so its
  // "<" is escaped.
  for (const std::string_view tag : kInlineTags) {
    if (SameLetters(name, tag))
      return !rest.empty() && rest[0] == '>' ? i + 1 : 0;
  }
  return 0;
}

// The length of the character reference that `text` starts with ("&" and ";" included), or
// 0 when its "&" stands alone.
size_t ReferenceLength(std::string_view text) {
  // "&#x41;" measures 6 and "&#;" measures 0. A named reference is not checked against any list,
  // so "&foo;" is kept too.
  size_t i = 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
      ++i;
    const size_t digits = i;
    while (i < text.size() && (hex ? IsHexDigit(text[i]) : IsDigit(text[i])))
      ++i;
    if (i == digits)
      return 0;
  } else {
    if (i >= text.size() || !IsLetter(text[i]))
      return 0;
    while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i])))
      ++i;
  }
  // A reference without ";" counts as none: "&amp" becomes "&amp;amp".
  return i < text.size() && text[i] == ';' ? i + 1 : 0;
}

} // namespace

std::string TypedTextAsHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    size_t kept = 0;
    // Only "<" and "&" can start a kept run. A ">" outside a kept tag is always escaped.
    if (c == '<')
      kept = KeptTagLength(rest);
    else if (c == '&')
      kept = ReferenceLength(rest);
    if (kept > 0) {
      out.append(rest.substr(0, kept));
      i += kept;
      continue;
    }
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    default: out += c;
    }
    ++i;
  }
  return out;
}

std::string QuotedAttributeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string ScriptStringText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // "a\b" comes out as "a\\b", and a quote gets the same backslash in front.
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

std::string HtmlEscapedKeepingReferences(std::string_view text) {
  std::string out;
  size_t done = 0;
  // Only decimal references are kept, so "a&#916;<" gives "a&#916;&lt;", while the "&" of "&#x41;"
  // is escaped. The next search starts at at+1, so an invalid candidate does not stop the scan.
  for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
    size_t end = at + 2;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
      ++end;
    if (end == at + 2 || end >= text.size() || text[end] != ';')
      continue;
    out += HtmlEscaped(text.substr(done, at - done));
    out += text.substr(at, end + 1 - at);
    done = end + 1;
  }
  return out + HtmlEscaped(text.substr(done));
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

} // namespace quarbel
