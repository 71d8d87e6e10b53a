#include "writers/formula_markup.h"

#include <string_view>

namespace quarbel {
namespace {

constexpr std::string_view kMathAttribute = " data-mathml=\"";

// The end of the tag that starts at `start` (the index of its ">"), quoted values passed over.
size_t TagEnd(const std::string& text, size_t start) {
  char quote = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

// An attribute value as the page wrote it, its four escapes undone in one pass; numeric
// references stay, as the markup means the same with them.
std::string Unescaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '&') {
      bool done = false;
      for (const auto& [escape, c] : {std::pair<std::string_view, char>{"&amp;", '&'},
                                      {"&lt;", '<'},
                                      {"&gt;", '>'},
                                      {"&quot;", '"'}}) {
        if (value.substr(i, escape.size()) == escape) {
          out += c;
          i += escape.size() - 1;
          done = true;
          break;
        }
      }
      if (done)
        continue;
    }
    out += value[i];
  }
  return out;
}

} // namespace

std::string WithMathMl(const std::string& body) {
  std::string out;
  size_t copied = 0;
  for (size_t at = body.find("<img"); at != std::string::npos; at = body.find("<img", at + 1)) {
    const size_t end = TagEnd(body, at);
    if (end == std::string::npos)
      break;
    const std::string_view tag(body.data() + at, end - at);
    const size_t attribute = tag.find(kMathAttribute);
    if (attribute == std::string_view::npos)
      continue;
    const size_t valueStart = attribute + kMathAttribute.size();
    const size_t valueEnd = tag.find('"', valueStart);
    if (valueEnd == std::string_view::npos)
      continue;
    out.append(body, copied, at - copied);
    out += Unescaped(tag.substr(valueStart, valueEnd - valueStart));
    copied = end + 1;
    at = end;
  }
  out.append(body, copied, std::string::npos);
  return out;
}

} // namespace quarbel
