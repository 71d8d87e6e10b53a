#include "book/page_kind.h"

#include "book/document_kinds.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <string>

namespace quarbel {

PageKind PageKindOf(std::string_view documentPath) {
  const std::string ext = UpperCaseText(ExtensionOf(documentPath));
  // Word first: an extension that holds one of Word's (".DOCM", ".DOTX") is Word's.
  static const std::vector<const DocumentKind*> order = [] {
    std::vector<const DocumentKind*> kinds;
    for (const DocumentKind& kind : DocumentKinds())
      if (kind.kind == PageKind::Word)
        kinds.insert(kinds.begin(), &kind);
      else
        kinds.push_back(&kind);
    return kinds;
  }();
  for (const DocumentKind* kind : order)
    for (const char* extension : kind->extensions)
      if (ext.find(extension) != std::string::npos)
        return kind->kind;
  return PageKind::Unlisted;
}

} // namespace quarbel
