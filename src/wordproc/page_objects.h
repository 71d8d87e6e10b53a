#pragma once

// The pictures of a page as the reader gets them: a formula carries its MathML and reads as
// its linear text, a picture as the description its author gave it.

#include "wordproc/document_objects.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

namespace quarbel {

// Class names the page gives its pictures; the writers and the conversion's notes go by them.
inline constexpr std::string_view kFormulaClass = "formula";                // MathML beside it
inline constexpr std::string_view kFormulaPictureClass = "formula-picture"; // no MathML
inline constexpr std::string_view kObjectPreviewClass = "object-preview";
// The attribute holding a formula's MathML (the whole <math> element) on its picture.
inline constexpr std::string_view kMathAttribute = "data-mathml";

// Gives every <img> of the body that shows a frame of `objects` (by its name) what the reader
// needs: a formula its linear text as alt, its class and its MathML (display when it stands
// alone in its paragraph); an equation editor's object "формула" as alt; any other picture its
// description (or title) as alt, or an empty alt. Pictures of no frame get an empty alt when
// they have none. A formula whose object has a picture of its own shows that one, at its
// size; the file name of the picture it had goes to `dropped`.
void DescribePagePictures(xmlNode* body, const DocumentObjects& objects,
                          std::vector<std::string>& dropped);

} // namespace quarbel
