#pragma once

#include "wordproc/document_objects.h"

#include <map>
#include <string>
#include <string_view>

namespace quarbel {

// How much taller than its drawing a drawing's page is; the picture is cut to the drawing.
inline constexpr double kDrawingPageSlackInches = 0.5;

// One-page flat OpenDocument texts, one for each drawing of `objects` that has words in its
// shapes, keyed by the drawing's name: the document's own styles, a page the drawing's width
// (and kDrawingPageSlackInches taller) without margins, headers or footers, and nothing on it but
// the drawing. The word processor's picture export of that page shows the drawing with its words,
// which its web page export leaves beside the drawing's picture as loose text. Damaged input gives
// none.
std::map<std::string, std::string> DrawingPictureDocuments(std::string_view flatOdt,
                                                           const DocumentObjects& objects);

} // namespace quarbel
