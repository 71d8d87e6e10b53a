/*
 * Builds the same formula-filled lecture in two formats. One is a .docx whose Word equations are
 * assembled from small OMML string builders. The other is a single-file flat ODF whose formulas
 * are MathML objects, each with a StarMath annotation. The .docx path writes document.xml, a
 * footnotes part and the package's relationship and content-type parts, then zips them with
 * ZipArchive, while the flat ODF path returns one XML string. Both place formulas in body
 * paragraphs, a table cell and a footnote, eight in all.
 */
#include "support/formula_fixtures.h"

#include "support/zip_writer.h"

#include <regex>
#include <utility>
#include <vector>

namespace quarbel::testing {
namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// footnotes.xml reuses this same string, so fragments in both parts can use the w: and m:
// prefixes.
const char* const kWordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

std::string Run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
std::string Para(const std::string& content) {
  return "<w:p>" + content + "</w:p>";
}
// Runs of a formula.
std::string M(const std::string& text) {
  // Writes a single math run whose text goes into m:t as given, with no escaping.
  return "<m:r><m:t>" + text + "</m:t></m:r>";
}
std::string Math(const std::string& content) {
  return "<m:oMath>" + content + "</m:oMath>";
}
// Sub, Sup and Fraction take OMML that has already been built and nest it, so Sub(M("E"), M("k"))
// yields E with the subscript k.
std::string Sub(const std::string& base, const std::string& sub) {
  return "<m:sSub><m:e>" + base + "</m:e><m:sub>" + sub + "</m:sub></m:sSub>";
}
std::string Sup(const std::string& base, const std::string& sup) {
  return "<m:sSup><m:e>" + base + "</m:e><m:sup>" + sup + "</m:sup></m:sSup>";
}
std::string Fraction(const std::string& num, const std::string& den) {
  return "<m:f><m:num>" + num + "</m:num><m:den>" + den + "</m:den></m:f>";
}

// Both pictures embed rIdImage, so they show the same image1.png. They differ only in docPr id,
// name and the optional descr, which is left out entirely when description is null. Each is 609600
// EMU square.
std::string Picture(int id, const char* description) {
  const std::string n = std::to_string(id);
  const std::string descr =
      description ? std::string(" descr=\"") + description + "\"" : std::string();
  return "<w:r><w:drawing><wp:inline><wp:extent cx=\"609600\" cy=\"609600\"/><wp:docPr id=\"" + n +
         "\" name=\"Picture " + n + "\"" + descr +
         "/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
         "<pic:cNvPr id=\"" +
         n + "\" name=\"p" + n +
         ".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
         "r:embed=\"rIdImage\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>"
         "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"609600\" cy=\"609600\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
         "</a:graphic></wp:inline></w:drawing></w:r>";
}

} // namespace

std::string MakeFormulaDocx(const std::string& png, bool formulas) {
  std::string body;
  body += Para(Run("Другий закон Ньютона:"));
  // oMathPara wraps the oMath so that F = ma stands on a line of its own. The energy formula that
  // follows is a bare oMath between two runs, so it stays inline in its sentence.
  body += Para("<m:oMathPara>" + Math(M("F") + M("=") + M("m") + M("a")) + "</m:oMathPara>");
  body += Para(Run("Кінетична енергія ") +
               Math(Sub(M("E"), M("k")) + M("=") + Fraction(M("m") + Sup(M("v"), M("2")), M("2"))) +
               Run(" — формула."));
  // degHide together with an empty m:deg gives a square root, here over the fraction k/m.
  body += Para(Run("Швидкість коливань: ") +
               Math(M("v") + M("=") +
                    "<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>" +
                    Fraction(M("k"), M("m")) + "</m:e></m:rad>") +
               Run("."));
  // m:chr sets ∑ as the n-ary operator, with its limits in m:sub and m:sup. "=0" follows as an
  // ordinary run after the operator.
  body += Para("<m:oMathPara>" +
               Math("<m:nary><m:naryPr><m:chr m:val=\"∑\"/></m:naryPr><m:sub>" + M("i=1") +
                    "</m:sub><m:sup>" + M("n") + "</m:sup><m:e>" + Sub(M("F"), M("i")) +
                    "</m:e></m:nary>" + M("=0")) +
               "</m:oMathPara>");
  // The matrix has two rows of two cells, wrapped in an m:d, which supplies the delimiters around
  // it.
  body += Para(Run("Матриця повороту: ") +
               Math("<m:d><m:e><m:m><m:mr><m:e>" + M("cos φ") + "</m:e><m:e>" + M("−sin φ") +
                    "</m:e></m:mr><m:mr><m:e>" + M("sin φ") + "</m:e><m:e>" + M("cos φ") +
                    "</m:e></m:mr></m:m></m:e></m:d>"));
  body += Para(Run("Одиниця швидкості: ") + Math(M("v") + M("=") + Fraction(M("шлях"), M("час"))) +
               Run("."));
  // A one-row table puts its label in the first cell and p = F/S in the second, so one formula
  // lives inside a table cell.
  body += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol "
          "w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:tc>" +
          Para(Run("Тиск")) + "</w:tc><w:tc>" +
          Para(Math(M("p") + M("=") + Fraction(M("F"), M("S")))) + "</w:tc></w:tr></w:tbl>";
  // footnoteReference w:id 1 has to equal the w:id of the real footnote in footnotes.xml.
  body += Para(Run("Імпульс зберігається.") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>");
  body += Para(Picture(1, kPictureDescription));
  body += Para(Picture(2, nullptr));
  body += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  // Non-greedy matches replace each formula on its own, instead of one span from the first opening
  // tag to the last closing one. oMathPara comes first in the alternation, so a display formula
  // and its wrapper are replaced together, leaving a plain run inside the paragraph. Only body is
  // rewritten, so the footnote keeps p = m v. The pattern also relies on body having no line
  // breaks, since . does not match a newline.
  if (!formulas)
    body = std::regex_replace(
        body, std::regex("<m:oMathPara>.*?</m:oMathPara>|<m:oMath>.*?</m:oMath>"), Run("формула"));

  const std::string document = std::string(kDeclaration) + "<w:document " + kWordNamespaces +
                               "><w:body>" + body + "</w:body></w:document>";
  // The footnotes part holds two separator footnotes, with ids -1 and 0, ahead of the real
  // footnote with id 1.
  const std::string footnotes =
      std::string(kDeclaration) + "<w:footnotes " + kWordNamespaces +
      "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
      "</w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
      "<w:continuationSeparator/></w:r></w:p></w:footnote><w:footnote w:id=\"1\">" +
      Para("<w:r><w:footnoteRef/></w:r>" + Run(" Імпульс тіла ") +
           Math(M("p") + M("=") + M("m") + M("v")) + Run(".")) +
      "</w:footnote></w:footnotes>";
  const std::string types =
      std::string(kDeclaration) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/word/footnotes.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml\"/></Types>";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string packageRels =
      std::string(kDeclaration) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  // This rId1 is a different relationship from rId1 in packageRels, because ids are scoped to
  // their own .rels file. The Targets resolve relative to word/.
  const std::string documentRels =
      std::string(kDeclaration) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "footnotes\" Target=\"footnotes.xml\"/><Relationship Id=\"rIdImage\" Type=\"" + rel +
      "image\" Target=\"media/image1.png\"/></Relationships>";
  return ZipArchive({{"[Content_Types].xml", types},
                     {"_rels/.rels", packageRels},
                     {"word/document.xml", document},
                     {"word/_rels/document.xml.rels", documentRels},
                     {"word/footnotes.xml", footnotes},
                     {"word/media/image1.png", png}});
}

namespace {

// A LibreOffice formula object in a frame of its own, as LibreOffice's flat ODF holds it.
std::string FormulaFrame(int n, const std::string& mathml, const std::string& starmath) {
  // The frame is named Object followed by n. as-char anchoring keeps it in the line of text. The
  // MathML is wrapped in a single mrow, and the StarMath text goes into the annotation.
  return "<draw:frame draw:name=\"Object" + std::to_string(n) +
         "\" text:anchor-type=\"as-char\" svg:width=\"0.8in\" svg:height=\"0.3in\"><draw:object>"
         "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><semantics><mrow>" +
         mathml + "</mrow><annotation encoding=\"StarMath 5.0\">" + starmath +
         "</annotation></semantics></math></draw:object></draw:frame>";
}

} // namespace

std::string MakeFormulaFlatOdt() {
  // n is incremented before each frame, so frames are numbered in document order from Object1 to
  // the footnote's Object8.
  int n = 0;
  // The content is spliced in without escaping, like Run in the .docx builder.
  const auto p = [](const std::string& content) { return "<text:p>" + content + "</text:p>"; };
  std::string text;
  text += p("Другий закон Ньютона:");
  text += p(FormulaFrame(++n, "<mi>F</mi><mo>=</mo><mi>m</mi><mi>a</mi>", "F = m a"));
  text += p("Кінетична енергія " +
            FormulaFrame(++n,
                         "<msub><mi>E</mi><mi>k</mi></msub><mo>=</mo><mfrac><mrow><mi>m</mi>"
                         "<msup><mi>v</mi><mn>2</mn></msup></mrow><mn>2</mn></mfrac>",
                         "E_k = {m v^2} over 2") +
            " — формула.");
  text +=
      p("Швидкість коливань: " +
        FormulaFrame(++n, "<mi>v</mi><mo>=</mo><msqrt><mfrac><mi>k</mi><mi>m</mi></mfrac></msqrt>",
                     "v = sqrt{k over m}") +
        ".");
  text += p(FormulaFrame(++n,
                         "<munderover><mo>∑</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow>"
                         "<mi>n</mi></munderover><msub><mi>F</mi><mi>i</mi></msub><mo>=</mo>"
                         "<mn>0</mn>",
                         "sum from{i=1} to{n} F_i = 0"));
  text += p("Матриця повороту: " +
            FormulaFrame(++n,
                         "<mrow><mo>(</mo><mtable><mtr><mtd><mi>cos φ</mi></mtd><mtd><mi>−sin "
                         "φ</mi></mtd></mtr><mtr><mtd><mi>sin φ</mi></mtd><mtd><mi>cos φ</mi></mtd>"
                         "</mtr></mtable><mo>)</mo></mrow>",
                         "left( matrix{cos %varphi # -sin %varphi ## sin %varphi # cos %varphi} "
                         "right)"));
  text += p("Одиниця швидкості: " +
            FormulaFrame(++n, "<mi>v</mi><mo>=</mo><mfrac><mi>шлях</mi><mi>час</mi></mfrac>",
                         "v = {шлях} over {час}") +
            ".");
  // number-columns-repeated="2" declares both columns of the one-row table with a single element.
  text += "<table:table table:name=\"T\"><table:table-column table:number-columns-repeated=\"2\"/>"
          "<table:table-row><table:table-cell>" +
          p("Тиск") + "</table:table-cell><table:table-cell>" +
          p(FormulaFrame(++n, "<mi>p</mi><mo>=</mo><mfrac><mi>F</mi><mi>S</mi></mfrac>",
                         "p = F over S")) +
          "</table:table-cell></table:table-row></table:table>";
  // The note body holds a paragraph of its own, so a text:p with a formula frame nests inside the
  // outer paragraph.
  text += p("Імпульс зберігається.<text:note text:id=\"ftn1\" text:note-class=\"footnote\">"
            "<text:note-citation>1</text:note-citation><text:note-body>" +
            p("Імпульс тіла " +
              FormulaFrame(++n, "<mi>p</mi><mo>=</mo><mi>m</mi><mi>v</mi>", "p = m v") + ".") +
            "</text:note-body></text:note>");
  // A flat ODF is one XML document whose office:mimetype attribute names the text format, instead
  // of a zip of separate parts.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
                     "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                     "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                     "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                     "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                     "office:version=\"1.3\" "
                     "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body>"
                     "<office:text>") +
         text + "</office:text></office:body></office:document>\n";
}

} // namespace quarbel::testing
