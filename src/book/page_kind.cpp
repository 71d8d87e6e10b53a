#include "book/page_kind.h"

#include "text/paths.h"
#include "text/text_case.h"

#include <initializer_list>
#include <string>

namespace quarbel {
namespace {

bool Contains(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (text.find(part) != std::string::npos)
      return true;
  }
  return false;
}

} // namespace

PageKind PageKindOf(std::string_view documentPath) {
  const std::string ext = UpperCaseText(ExtensionOf(documentPath));
  // Word's documents and templates, and the OpenDocument text LibreOffice writes by default.
  if (Contains(ext, {".DOC", ".DOCX", ".RTF", ".DOT", ".ODT", ".FODT"}))
    return PageKind::Word;
  if (Contains(ext, {".MP4"}))
    return PageKind::Video;
  if (Contains(ext, {".PDF"}))
    return PageKind::Pdf;
  if (Contains(ext, {".DJVU"}))
    return PageKind::DjVu;
  if (Contains(ext, {".MCD", ".XMCD"}))
    return PageKind::MathCad;
  if (Contains(ext, {".XLS", ".XLSX"}))
    return PageKind::Excel;
  if (Contains(ext, {".PPS", ".PPT", ".PPTX"}))
    return PageKind::PowerPoint;
  if (Contains(ext, {".BMP", ".GIF", ".JPG", ".JPEG", ".PNG", ".TIF", ".TIFF"}))
    return PageKind::Image;
  return PageKind::Unlisted;
}

} // namespace quarbel
