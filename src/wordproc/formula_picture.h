#pragma once

#include "wordproc/document_objects.h"

#include <string>

namespace quarbel {

// How much finer than the page's own pixels (96 to the inch) a formula's picture is drawn, so
// that it stays sharp when the reader zooms in or reads on a phone's dense screen.
inline constexpr int kFormulaPictureScale = 2;

// A flat OpenDocument text of one page that holds exactly one formula, page and formula
// kFormulaPictureScale times the size the formula has in its document: the word processor's
// picture export of its page is the formula's sharp picture. Empty when the formula has no
// MathML or no size.
std::string FormulaPictureDocument(const DocumentObject& formula);

} // namespace quarbel
