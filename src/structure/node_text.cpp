#include "structure/node_text.h"

#include "text/paths.h"

namespace quarbel {

std::string ComposeDocumentText(std::string_view title, std::string_view path) {
  std::string text;
  text.reserve(title.size() + path.size() + 5);
  text.append(title).append(" [ ").append(path).append(" ]");
  return text;
}

namespace {

constexpr std::string_view kOpen = " [ ";
constexpr std::string_view kClose = " ]";

// Where the " [ " before a document's path is: the last one, of a text that ends in " ]". A
// title may hold brackets of its own ("Рис. [1] схема"); the path is what the last pair holds.
size_t PathBracket(std::string_view text) {
  if (!text.ends_with(kClose))
    return std::string_view::npos;
  const size_t at = text.rfind(kOpen);
  if (at == std::string_view::npos || at + kOpen.size() > text.size() - kClose.size())
    return std::string_view::npos;
  return at;
}

} // namespace

bool IsDocumentText(std::string_view text) {
  return PathBracket(text) != std::string_view::npos;
}

std::string PathFromNodeText(std::string_view text) {
  const size_t at = PathBracket(text);
  if (at == std::string_view::npos)
    return {};
  const size_t start = at + kOpen.size();
  return std::string(text.substr(start, text.size() - kClose.size() - start));
}

std::string TitleFromNodeText(std::string_view text) {
  const size_t at = PathBracket(text);
  return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

size_t PathPartOfNodeText(std::string_view text) {
  const size_t at = PathBracket(text);
  return at == std::string_view::npos ? text.size() : at;
}

std::string TitleFromPath(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  const size_t dot = name.rfind('.');
  std::string title(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
  for (char& c : title) {
    if (c == '[')
      c = '(';
    else if (c == ']')
      c = ')';
  }
  return title;
}

} // namespace quarbel
