/*
 * Keeps the fixed table of document kinds and builds the file chooser's filter string from it.
 */
#include "book/document_kinds.h"

#include "text/text_case.h"

namespace quarbel {

const std::vector<DocumentKind>& DocumentKinds() {
  // The table is built once, on the first call. PageKindOf scans it in this order, so where an
  // extension contains several kinds' extensions, the earlier kind wins.
  static const std::vector<DocumentKind> kinds = {
      {PageKind::Video, "Відео файли", {".MP4"}, {}},
      {PageKind::Pdf, "Документи Adobe Reader", {".PDF"}, {}},
      {PageKind::DjVu, "Документи DjVu", {".DJVU"}, {"*.DjVu"}},
      {PageKind::MathCad, "Документи MathCad", {".MCD", ".XMCD"}, {}},
      {PageKind::Excel, "Документи Microsoft Excel", {".XLS", ".XLSX"}, {}},
      {PageKind::PowerPoint, "Документи Microsoft PowerPoint", {".PPS", ".PPT", ".PPTX"}, {}},
      // Word's documents and templates, and the OpenDocument text LibreOffice writes.
      {PageKind::Word,
       "Документи Microsoft Word і OpenDocument",
       {".DOC", ".DOCX", ".DOCM", ".DOT", ".DOTX", ".DOTM", ".RTF", ".ODT", ".FODT"},
       {}},
      {PageKind::Image,
       "Файли зображень",
       {".BMP", ".GIF", ".JPG", ".JPEG", ".PNG", ".TIF", ".TIFF"},
       {}},
      // Questions in Moodle's own text format.
      {PageKind::Gift, "Питання Moodle (GIFT)", {".GIFT"}, {}},
  };
  return kinds;
}

// For DjVu the filter is "Документи DjVu (*.DjVu *.DJVU *.djvu);;": first the other patterns, then
// the upper-case extensions, and last the lower-case ones.
std::string DocumentChooserFilters() {
  std::string filters;
  std::string upperAll;
  std::string lowerAll;
  for (const DocumentKind& kind : DocumentKinds()) {
    std::string upper;
    std::string lower;
    for (const char* pattern : kind.otherPatterns)
      upper += std::string(upper.empty() ? "" : " ") + pattern;
    for (const char* extension : kind.extensions) {
      upper += std::string(upper.empty() ? "*" : " *") + extension;
      lower += " *" + LowerCaseText(extension);
    }
    filters += std::string(kind.caption) + " (" + upper + lower + ");;";
    // All upper-case patterns are gathered before all lower-case ones, so the final "all types"
    // filter keeps the same split.
    upperAll += (upperAll.empty() ? "" : " ") + upper;
    lowerAll += lower;
  }
  // The last filter gets no trailing ";;", so the string ends without an empty filter.
  return filters + "Всі підтримувані типи файлів (" + upperAll + lowerAll + ")";
}

} // namespace quarbel
