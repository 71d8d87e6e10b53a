#include "wordproc/page_links.h"

#include "wordproc/html_tree.h"

#include <cctype>
#include <string>

namespace quarbel {
namespace {

using namespace html;

// The address's scheme in lower case, with the blanks and control characters browsers pass
// over taken out ("java\tscript:" is "javascript:"); empty when the address has none.
std::string SchemeOf(std::string_view address) {
  std::string letters;
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= 0x20)
      continue;
    if (c == ':')
      return letters;
    if (c == '/' || c == '?' || c == '#')
      return {};
    letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return {};
}

void Walk(xmlNode* node) {
  while (node) {
    xmlNode* next = node->next;
    if (node->type == XML_ELEMENT_NODE) {
      if (IsElement(node, "img") && !IsPictureBesidePage(Attribute(node, "src"))) {
        xmlNode* mark = NewElement("span");
        SetAttribute(mark, "class", std::string(kPictureLeftOutClass));
        xmlAddPrevSibling(node, mark);
        Remove(node);
      } else {
        if (IsElement(node, "a") || IsElement(node, "area")) {
          const std::string scheme = SchemeOf(Attribute(node, "href"));
          if (scheme == "javascript" || scheme == "vbscript" || scheme == "data")
            xmlUnsetProp(node, reinterpret_cast<const xmlChar*>("href"));
        }
        Walk(node->children);
      }
    }
    node = next;
  }
}

} // namespace

bool IsPictureBesidePage(std::string_view src) {
  if (src.empty() || src.front() == '/' || src.front() == '\\' || !SchemeOf(src).empty())
    return false;
  // No way up out of the page's folder, however it is spelled.
  for (size_t at = 0; at <= src.size();) {
    const size_t end = std::min(src.find_first_of("/\\", at), src.size());
    const std::string_view part = src.substr(at, end - at);
    if (part == ".." || part == "%2e%2e" || part == "%2E%2E")
      return false;
    at = end + 1;
  }
  return src.find("%2f") == std::string_view::npos && src.find("%2F") == std::string_view::npos;
}

void KeepPageInsideTextbook(xmlNode* body) {
  if (body)
    Walk(body->children);
}

} // namespace quarbel
