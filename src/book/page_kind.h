#pragma once

#include <string_view>

namespace quarbel {

// The kind of page a document gets, from its extension.
enum class PageKind { Word, Video, Pdf, DjVu, MathCad, Excel, PowerPoint, Image, Gift, Unlisted };

// Whether the page is made from the document's text (a Word page, the questions of a GIFT
// file), rather than showing a copy of the document.
inline bool IsTextPage(PageKind kind) {
  return kind == PageKind::Word || kind == PageKind::Gift;
}

// Tests the upper-cased extension (from the last "." of the file name, dot included) in a
// fixed order for what it contains: ".DOCM", ".DOTX" and ".ODT" count as Word, ".PPTX" as
// PowerPoint.
PageKind PageKindOf(std::string_view documentPath);

} // namespace quarbel
