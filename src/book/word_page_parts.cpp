/*
 * Splits a Word HTML page into its style block and its body, and cuts out its table of contents.
 * Tags are searched for in a lower-cased copy, and the original page is cut at the positions
 * found.
 */
#include "book/word_page_parts.h"

#include "text/text_case.h"

namespace quarbel {

WordPageParts SplitWordPage(const std::string& page) {
  const std::string lower = LowerCaseText(page);
  WordPageParts parts;
  const size_t headEnd = lower.find("</head>");
  const size_t styleStart = lower.find("<style");
  // The end of the style is searched for from its start, or from 0 when there is no style.
  const size_t styleEnd = lower.find("</style>", styleStart == std::string::npos ? 0 : styleStart);
  // The style counts only when it starts before "</head>" or the page has no "</head>"; the 8
  // added characters keep "</style>" in the part.
  if (styleStart != std::string::npos && styleEnd != std::string::npos &&
      (headEnd == std::string::npos || styleStart < headEnd))
    parts.style = page.substr(styleStart, styleEnd + 8 - styleStart);
  // The page's own body comes after its head; the line the finishing put after "<head>"
  // belongs to the classic look.
  const size_t bodyTag = lower.find("<body", headEnd == std::string::npos ? 0 : headEnd);
  // The body starts after the '>' that closes the body tag.
  const size_t bodyStart =
      bodyTag == std::string::npos ? std::string::npos : lower.find('>', bodyTag);
  // The last "</body>" closes the body, so an earlier one inside the text does not cut it short.
  const size_t bodyEnd = lower.rfind("</body>");
  if (bodyStart != std::string::npos && bodyEnd != std::string::npos && bodyEnd > bodyStart)
    parts.body = page.substr(bodyStart + 1, bodyEnd - bodyStart - 1);
  return parts;
}

// Returns nothing when there is no MsoToc paragraph. Returns an empty string, with the page left
// unchanged, when the first MsoNormal paragraph is missing or comes before it. Otherwise the text
// from the TOC up to that paragraph is cut out of the page and returned.
std::optional<std::string> TakeTableOfContents(std::string& page) {
  const size_t toc = page.find("<p class=MsoToc");
  if (toc == std::string::npos)
    return std::nullopt;
  const size_t normal = page.find("<p class=MsoNormal");
  if (normal == std::string::npos || normal < toc)
    return std::string();
  std::string block = page.substr(toc, normal - toc);
  page.erase(toc, normal - toc);
  return block;
}

} // namespace quarbel
