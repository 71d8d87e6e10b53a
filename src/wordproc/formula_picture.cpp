/*
 * Builds by string concatenation a one-page flat OpenDocument text around a formula's MathML. The
 * page layout is the scaled formula size with zero margins, the paragraph style has no spacing,
 * and the frame style has no margins, padding or border. The frame is anchored as a character in
 * the single paragraph, and the Standard master page uses the page layout pm1.
 */
#include "wordproc/formula_picture.h"

#include <cstdio>

namespace quarbel {
namespace {

std::string Length(double inches) {
  char text[32];
  // A width of 1.25 inches is written as "2.5000in" at the scale of 2.
  std::snprintf(text, sizeof text, "%.4fin", inches * kFormulaPictureScale);
  return text;
}

} // namespace

std::string FormulaPictureDocument(const DocumentObject& formula) {
  if (formula.kind != ObjectKind::Formula || formula.formula.presentation.empty() ||
      formula.widthInches <= 0 || formula.heightInches <= 0)
    return {};
  // Page and frame get the same width and height, so the frame fills the page exactly.
  const std::string width = Length(formula.widthInches);
  const std::string height = Length(formula.heightInches);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
         "office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
         "<office:automatic-styles><style:page-layout style:name=\"pm1\">"
         "<style:page-layout-properties fo:page-width=\"" +
         width + "\" fo:page-height=\"" + height +
         "\" fo:margin-top=\"0in\" fo:margin-bottom=\"0in\" fo:margin-left=\"0in\" "
         "fo:margin-right=\"0in\"/></style:page-layout><style:style style:name=\"P1\" "
         "style:family=\"paragraph\"><style:paragraph-properties fo:margin-top=\"0in\" "
         "fo:margin-bottom=\"0in\" fo:line-height=\"100%\"/></style:style><style:style "
         "style:name=\"fr1\" style:family=\"graphic\"><style:graphic-properties "
         "style:vertical-pos=\"top\" style:vertical-rel=\"baseline\" fo:margin-left=\"0in\" "
         "fo:margin-right=\"0in\" fo:margin-top=\"0in\" fo:margin-bottom=\"0in\" "
         "fo:padding=\"0in\" "
         "fo:border=\"none\"/></style:style></office:automatic-styles><office:master-styles>"
         "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
         "</office:master-styles><office:body><office:text><text:p text:style-name=\"P1\">"
         "<draw:frame draw:style-name=\"fr1\" draw:name=\"Formula\" text:anchor-type=\"as-char\" "
         "svg:width=\"" +
         width + "\" svg:height=\"" + height + "\"><draw:object>" +
         MathMarkup(formula.formula, true) +
         "</draw:object></draw:frame></text:p></office:text></office:body></office:document>\n";
}

} // namespace quarbel
