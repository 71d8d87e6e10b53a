#include "book/page_kind.h"

#include "book/document_kinds.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <string>

namespace quarbel {

PageKind PageKindOf(std::string_view documentPath) {
  const std::string ext = UpperCaseText(ExtensionOf(documentPath));
  // The extension begins with its dot, so what it contains it begins with: ".DOCM" holds
  // Word's ".DOC", ".PPTX" PowerPoint's ".PPT", and no kind's extension begins another's.
  for (const DocumentKind& kind : DocumentKinds())
    for (const char* extension : kind.extensions)
      if (ext.find(extension) != std::string::npos)
        return kind.kind;
  return PageKind::Unlisted;
}

} // namespace quarbel
