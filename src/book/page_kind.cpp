#include "book/page_kind.h"

#include "book/document_kinds.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <string>

namespace quarbel {

PageKind PageKindOf(std::string_view documentPath) {
  const std::string ext = UpperCaseText(ExtensionOf(documentPath));
  // An extension of the table is its kind's: ".GIFT" is not a picture's ".GIF".
  for (const DocumentKind& kind : DocumentKinds())
    for (const char* extension : kind.extensions)
      if (ext == extension)
        return kind.kind;
  // Else what the extension begins with: the extension begins with its dot, so what it
  // contains it begins with (".DOCB" holds Word's ".DOC").
  for (const DocumentKind& kind : DocumentKinds())
    for (const char* extension : kind.extensions)
      if (ext.find(extension) != std::string::npos)
        return kind.kind;
  return PageKind::Unlisted;
}

} // namespace quarbel
