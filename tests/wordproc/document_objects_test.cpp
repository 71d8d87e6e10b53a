// Formulas, pictures and objects of a document as its flat OpenDocument copy shows them, and
// what the pages and the conversion's notes make of them.
#include "support/test_support.h"
#include "support/zip_writer.h"
#include "wordproc/document_objects.h"
#include "wordproc/drawing_picture.h"
#include "wordproc/outline_bookmarks.h"
#include "wordproc/page_normaliser.h"
#include "writers/formula_markup.h"
#include "writers/page_notes.h"
#include "xhtml/xhtml_body.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <memory>

namespace quarbel {
namespace {

using namespace testing;

// Wraps the MathML in a math root, parses it with libxml2 and gives FormulaOf's linear text, or
// "<not XML>" when parsing fails; the unique_ptr frees the document with xmlFreeDoc on each path.
std::string LinearOf(const std::string& mathml) {
  const std::string document =
      "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + mathml + "</math>";
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8", 0),
      xmlFreeDoc);
  return doc ? FormulaOf(xmlDocGetRootElement(doc.get())).linear : "<not XML>";
}

// Fractions become "/", scripts "_" and "^", groups go in parentheses, roots become sqrt(…) and
// root(index, base), and a table becomes rows in brackets split by ";".
TEST(LinearFormula, ReadsAsATeacherWouldTypeIt) {
  const struct {
    const char* mathml;
    const char* linear;
  } cases[] = {
      {"<mi>F</mi><mo>=</mo><mi>m</mi><mi>a</mi>", "F = m a"},
      {"<msub><mi>E</mi><mi>k</mi></msub><mo>=</mo><mfrac><mrow><mi>m</mi><msup><mi>v</mi><mn>2</"
       "mn>"
       "</msup></mrow><mn>2</mn></mfrac>",
       "E_k = m v^2 / 2"},
      // A part with an operator is grouped; a script longer than one token too.
      {"<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mrow><mi>c</mi><mo>-</mo><mi>d</mi></"
       "mrow>"
       "</mfrac>",
       "(a + b) / (c - d)"},
      {"<msup><mi>e</mi><mrow><mo>-</mo><mi>x</mi></mrow></msup>", "e^(- x)"},
      {"<msqrt><msup><mi>a</mi><mn>2</mn></msup><mo>+</mo><msup><mi>b</mi><mn>2</mn></msup></"
       "msqrt>",
       "sqrt(a^2 + b^2)"},
      {"<mroot><mi>x</mi><mn>3</mn></mroot>", "root(3, x)"},
      {"<munderover><mo>∑</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
       "<msub><mi>x</mi><mi>i</mi></msub>",
       "∑_(i = 1)^n x_i"},
      {"<mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr><mtr><mtd><mn>0</mn></"
       "mtd><mtd>"
       "<mn>1</mn></mtd></mtr></mtable>",
       "[1, 0; 0, 1]"},
      {"<mi>v</mi><mo>=</mo><mfrac><mtext>шлях</mtext><mtext>час</mtext></mfrac>",
       "v = шлях / час"},
      // The source annotation is no part of the text.
      {"<semantics><mrow><mi>x</mi></mrow><annotation encoding=\"StarMath 5.0\">x</annotation>"
       "</semantics>",
       "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LinearOf(c.mathml), c.linear) << c.mathml;
}

// The start of a flat OpenDocument file up to its first text paragraph; a test appends its frames,
// then closes the paragraph, body and document.
const char* const kFlatOdtHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><office:body><office:text><text:p>";

// "Equation.DSMT4" inside an OLE storage, base64: what an equation editor's object names.
const char* const kMathTypeObject = "0M8R4KGxGuEAAEVxdWF0aW9uLkRTTVQ0AA==";

// Six outer frames, one of them a text box that holds a further picture frame.
TEST(DocumentObjects, FramesGiveTheirFormulasDescriptionsAndKinds) {
  const std::string flat =
      std::string(kFlatOdtHead) +
      "<draw:frame draw:name=\"Object1\"><draw:object><math "
      "xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><semantics><mrow><mi>F</mi>"
      "<mo>=</mo><mi>m</mi><mi>a</mi></mrow><annotation encoding=\"StarMath 5.0\">F = m a"
      "</annotation></semantics></math></draw:object><draw:image><office:binary-data>AAAA"
      "</office:binary-data></draw:image></draw:frame>"
      "<draw:frame draw:name=\"Picture 1\"><draw:image/><svg:title>Візок</svg:title>"
      "<svg:desc>Схема досліду з візком</svg:desc></draw:frame>"
      "<draw:frame draw:name=\"Text Frame 1\"><draw:text-box><text:p><draw:frame "
      "draw:name=\"Picture 2\"><draw:image/><svg:title>У рамці</svg:title></draw:frame></text:p>"
      "</draw:text-box></draw:frame>"
      "<draw:frame draw:name=\"Object2\"><draw:object><office:document><office:body><office:chart>"
      "<chart:chart/></office:chart></office:body></office:document></draw:object></draw:frame>"
      "<draw:frame draw:name=\"Object3\"><draw:object-ole><office:binary-data>" +
      kMathTypeObject +
      "</office:binary-data></draw:object-ole></draw:frame>"
      "<draw:frame draw:name=\"Object4\"><draw:object-ole><office:binary-data>AAECAw=="
      "</office:binary-data></draw:object-ole></draw:frame>"
      "</text:p></office:text></office:body></office:document>";
  const DocumentObjects objects = ReadDocumentObjects(flat);
  // Seven: every named frame counts, the text box's frame and the picture inside it included.
  ASSERT_EQ(objects.size(), 7u);
  // The linear text comes from the MathML, the source from the StarMath annotation, and the
  // presentation is the markup without the annotation.
  const DocumentObject& formula = objects.at("Object1");
  EXPECT_EQ(formula.kind, ObjectKind::Formula);
  EXPECT_EQ(formula.formula.linear, "F = m a");
  EXPECT_EQ(formula.formula.source, "F = m a");
  EXPECT_EQ(formula.formula.presentation, "<mrow><mi>F</mi><mo>=</mo><mi>m</mi><mi>a</mi></mrow>");
  EXPECT_EQ(objects.at("Picture 1").kind, ObjectKind::Picture);
  EXPECT_EQ(objects.at("Picture 1").title, "Візок");
  EXPECT_EQ(objects.at("Picture 1").description, "Схема досліду з візком");
  EXPECT_EQ(objects.at("Picture 2").title, "У рамці"); // inside a text box
  EXPECT_EQ(objects.at("Object2").kind, ObjectKind::Chart);
  EXPECT_EQ(objects.at("Object3").kind, ObjectKind::Embedded);
  // Only Object3's binary data names the equation editor.
  EXPECT_TRUE(objects.at("Object3").equationEditor);
  EXPECT_FALSE(objects.at("Object4").equationEditor);

  // Damage keeps what came before it; nothing at all gives nothing.
  const DocumentObjects cut = ReadDocumentObjects(flat.substr(0, flat.find("Object2") + 40));
  EXPECT_EQ(cut.count("Object1"), 1u);
  EXPECT_TRUE(ReadDocumentObjects("").empty());
  // Empty input and input that is not XML both give no objects.
  EXPECT_TRUE(ReadDocumentObjects("<not xml").empty());
}

// A document as LibreOffice's flat ODF export writes it, with its styles, a header, text and
// drawings: a group of two boxes with words, a group without words, a paragraph-anchored shape.
const char* const kDrawingsFlatOdt =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
    "<office:automatic-styles><style:style style:name=\"gr1\" style:family=\"graphic\">"
    "<style:graphic-properties fo:margin-left=\"0.13in\" fo:margin-right=\"0.13in\" "
    "draw:fill-color=\"#4472c4\"/></style:style><style:page-layout style:name=\"pm1\">"
    "<style:page-layout-properties fo:page-width=\"8.27in\" fo:page-height=\"11.69in\" "
    "fo:margin-top=\"0.79in\" fo:margin-bottom=\"0.79in\" fo:margin-left=\"1in\" "
    "fo:margin-right=\"1in\"/></style:page-layout></office:automatic-styles>"
    "<office:master-styles><style:master-page style:name=\"Standard\" "
    "style:page-layout-name=\"pm1\"><style:header><text:p>Колонтитул</text:p></style:header>"
    "</style:master-page></office:master-styles><office:body><office:text>"
    "<text:sequence-decls><text:sequence-decl text:name=\"Drawing\"/></text:sequence-decls>"
    "<text:p>Причини руху:</text:p><text:p><draw:g text:anchor-type=\"as-char\" "
    "draw:name=\"Shape1\" draw:style-name=\"gr1\"><svg:desc>Схема</svg:desc>"
    "<draw:custom-shape draw:name=\"Shape 11\" svg:width=\"1.5in\" svg:height=\"1in\" "
    "svg:x=\"0in\" svg:y=\"0in\"><text:p>Сила</text:p></draw:custom-shape>"
    "<draw:custom-shape draw:name=\"Shape 12\" svg:width=\"1.5in\" svg:height=\"0.5in\" "
    "svg:x=\"2in\" svg:y=\"0.25in\"><text:p>Рух</text:p><text:p/></draw:custom-shape></draw:g>"
    "</text:p><text:p><draw:g draw:name=\"Shape2\"><draw:ellipse svg:width=\"1in\" "
    "svg:height=\"1in\" svg:x=\"0in\" svg:y=\"0in\"/></draw:g></text:p>"
    "<text:p><draw:custom-shape text:anchor-type=\"paragraph\" draw:name=\"Shape3\" "
    "svg:width=\"3cm\" svg:height=\"1cm\" svg:x=\"2cm\" svg:y=\"1cm\"><text:p>Закони руху"
    "</text:p></draw:custom-shape>Текст після.</text:p>"
    "</office:text></office:body></office:document>";

TEST(DocumentObjects, DrawingsGiveTheirWordsAndTheirSize) {
  const DocumentObjects objects = ReadDocumentObjects(kDrawingsFlatOdt);
  ASSERT_EQ(objects.size(), 3u); // the shapes of a group are the group's
  // The group gives its own name, description and the words of its shapes joined by a space; the
  // empty paragraph in Shape 12 adds nothing.
  const DocumentObject& diagram = objects.at("Shape1");
  EXPECT_EQ(diagram.kind, ObjectKind::Drawing);
  EXPECT_EQ(diagram.text, "Сила Рух");
  EXPECT_EQ(diagram.description, "Схема");
  EXPECT_DOUBLE_EQ(diagram.widthInches, 3.5); // from 0 to 2 + 1.5
  // The height spans the shapes: from 0 to the larger of 0 + 1 and 0.25 + 0.5, which is 1.
  EXPECT_DOUBLE_EQ(diagram.heightInches, 1);
  EXPECT_EQ(objects.at("Shape2").text, "");
  EXPECT_EQ(objects.at("Shape3").text, "Закони руху");
  // Centimetres are divided by 2.54: 3 cm is about 1.181 inches.
  EXPECT_NEAR(objects.at("Shape3").widthInches, 3 / 2.54, 1e-9);
}

// Only text:h headings with an outline level count: _Toc2 in a plain paragraph and _Toc4 in a
// heading without a level are left out, while a bookmark inside a span counts.
TEST(OutlineBookmarks, BookmarksInHeadingsWithTheirLevels) {
  const std::string flat =
      std::string(kFlatOdtHead) +
      "</text:p><text:h text:outline-level=\"1\"><text:bookmark-start text:name=\"_Toc1\"/>"
      "Вступ<text:bookmark-end text:name=\"_Toc1\"/></text:h>"
      "<text:p><text:bookmark text:name=\"_Toc2\"/>Не заголовок</text:p>"
      "<text:h text:outline-level=\"3\"><text:span><text:bookmark text:name=\"_Toc3\"/>"
      "</text:span>Глибше</text:h><text:h><text:bookmark text:name=\"_Toc4\"/>Без рівня</text:h>"
      "</office:text></office:body></office:document>";
  EXPECT_EQ(ReadOutlineBookmarks(flat), (OutlineBookmarks{{"_Toc1", 1}, {"_Toc3", 3}}));
  // Cut before _Toc2, the document is broken, yet _Toc1 before the break is still found.
  EXPECT_EQ(ReadOutlineBookmarks(flat.substr(0, flat.find("_Toc2"))),
            (OutlineBookmarks{{"_Toc1", 1}}));
  EXPECT_TRUE(ReadOutlineBookmarks("").empty());
}

TEST(DrawingPicture, APageOfItsOwnForEachDrawingWithWords) {
  const DocumentObjects objects = ReadDocumentObjects(kDrawingsFlatOdt);
  const std::map<std::string, std::string> documents =
      DrawingPictureDocuments(kDrawingsFlatOdt, objects);
  ASSERT_EQ(documents.size(), 2u); // the group without words keeps the export's picture
  const std::string& diagram = documents.at("Shape1");
  // The document's styles stay; the page is the drawing's width, a little taller, bare.
  EXPECT_NE(diagram.find("draw:fill-color=\"#4472c4\""), std::string::npos) << diagram;
  // Width 3.5in as the drawing; height 1.5in, the drawing's 1in plus 0.5in; four decimals, with
  // every margin 0in.
  EXPECT_NE(diagram.find("fo:page-width=\"3.5000in\" fo:page-height=\"1.5000in\" "
                         "fo:margin-top=\"0in\" fo:margin-bottom=\"0in\" fo:margin-left=\"0in\" "
                         "fo:margin-right=\"0in\""),
            std::string::npos)
      << diagram;
  // The master page's header is left out.
  EXPECT_EQ(diagram.find("Колонтитул"), std::string::npos);
  // The graphic style's 0.13in side margins become 0in.
  EXPECT_NE(diagram.find("fo:margin-left=\"0in\" fo:margin-right=\"0in\" "
                         "draw:fill-color"),
            std::string::npos)
      << "no room kept around the drawing";
  // Nothing but the drawing is on the page.
  EXPECT_EQ(diagram.find("Причини руху"), std::string::npos);
  EXPECT_EQ(diagram.find("Закони руху"), std::string::npos);
  // The sequence declarations stay while the other body paragraphs go.
  EXPECT_NE(diagram.find("<text:sequence-decls>"), std::string::npos);
  // The drawing stands alone in a paragraph of the QuarbelDrawingLine style.
  EXPECT_NE(diagram.find("<text:p text:style-name=\"QuarbelDrawingLine\"><draw:g "
                         "text:anchor-type=\"as-char\" draw:name=\"Shape1\""),
            std::string::npos)
      << diagram;
  // A drawing placed by the paragraph stands in the line, at the page's corner.
  const std::string& title = documents.at("Shape3");
  // The paragraph anchor becomes as-char and svg:x and svg:y are gone, the attributes ending after
  // svg:height.
  EXPECT_NE(title.find("<draw:custom-shape text:anchor-type=\"as-char\" draw:name=\"Shape3\" "
                       "svg:width=\"3cm\" svg:height=\"1cm\">"),
            std::string::npos)
      << title;
  // Each document holds only its own drawing.
  EXPECT_EQ(title.find("Сила"), std::string::npos);
  EXPECT_EQ(title.find("Текст після"), std::string::npos);

  // Broken XML, or no known objects, gives no documents.
  EXPECT_TRUE(DrawingPictureDocuments("<not xml", objects).empty());
  EXPECT_TRUE(DrawingPictureDocuments(kDrawingsFlatOdt, {}).empty());
}

// The web page export's drawing: the words of its shapes as boxes placed over the page, then
// the picture of the shapes without them.
const char* const kExportedDrawing =
    "<html><head><title></title></head><body><p>"
    "<span id=\"textbox2\" style=\"position: absolute; top: 0.05in; width: 1.44in\">"
    "<p>Рух</p></span>\n"
    "<span id=\"textbox1\" style=\"position: absolute; top: 0.05in; width: 1.44in\">"
    "<p>Сила</p></span><img src=\"p_html_1.gif\" name=\"Shape1\" alt=\"Shape1\"/></p>"
    "</body></html>";

// The export puts Shape1's words in absolutely placed spans beside its picture.
TEST(DocumentObjects, ADrawingIsShownWithItsWordsNeverWithWordsLooseOverThePage) {
  DocumentObjects objects;
  objects["Shape1"].kind = ObjectKind::Drawing;
  objects["Shape1"].text = "Сила Рух";
  // Without a picture of its own (no picture export), the words stay in the text's flow.
  std::string page = U(NormaliseWebPage(kExportedDrawing, nullptr, objects));
  // No absolutely placed box is left, but both words stay in the page.
  EXPECT_EQ(page.find("position: absolute"), std::string::npos) << page;
  EXPECT_NE(page.find("Сила"), std::string::npos) << page;
  EXPECT_NE(page.find("Рух"), std::string::npos) << page;
  // Without a description, the drawing's words become the picture's alt text.
  EXPECT_NE(page.find("<img src=\"p_html_1.gif\" name=\"Shape1\" alt=\"Сила Рух\">"),
            std::string::npos)
      << page;

  // Drawn with its words, the picture takes the place of both; the old picture is given back.
  objects["Shape1"].picture = "p_html_drawing1.png";
  objects["Shape1"].pictureWidth = 336;
  objects["Shape1"].pictureHeight = 96;
  objects["Shape1"].description = "Схема причин руху";
  std::vector<std::string> dropped;
  page = U(NormaliseWebPage(kExportedDrawing, &dropped, objects));
  // Size from pictureWidth and pictureHeight; the description wins over the words as alt text.
  EXPECT_NE(page.find("<img src=\"p_html_drawing1.png\" width=\"336\" height=\"96\" "
                      "name=\"Shape1\" alt=\"Схема причин руху\">"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("Сила"), std::string::npos) << page;
  EXPECT_EQ(page.find("Рух<"), std::string::npos) << page;
  // The export's picture that was replaced is the only one reported.
  EXPECT_EQ(dropped, std::vector<std::string>{"p_html_1.gif"});
}

// A page as LibreOffice exports it, with a formula alone in its paragraph, one in a sentence,
// and pictures with and without a description.
const char* const kExportedPage =
    "<html><head><title></title></head><body>"
    "<p align=\"center\"><img src=\"p_html_1.gif\" name=\"Object1\"/>\n</p>"
    "<p>Енергія <img src=\"p_html_2.gif\" name=\"Object2\"/> — формула.</p>"
    "<p><img src=\"p_html_3.png\" name=\"Picture 1\" alt=\"Візок\"/>"
    "<img src=\"p_html_4.png\" name=\"Picture 2\"/>"
    "<img src=\"p_html_5.gif\" name=\"Object3\"/><img src=\"p_html_6.gif\" name=\"Object4\"/></p>"
    "</body></html>";

// Objects named as in kExportedPage; a formula's fields are its presentation, linear text and
// source, in that order.
DocumentObjects PageObjects() {
  DocumentObjects objects;
  objects["Object1"].kind = ObjectKind::Formula;
  // The presentation markup is escaped, so "&lt;" stands for "<" in the MathML.
  objects["Object1"].formula = {"<mi>F</mi><mo>&lt;</mo><mi>a</mi>", "F < a", "F < a"};
  objects["Object2"].kind = ObjectKind::Formula;
  objects["Object2"].formula = {"<msub><mi>E</mi><mi>k</mi></msub>", "E_k", ""};
  objects["Picture 1"].title = "Візок";
  objects["Picture 1"].description = "Схема досліду з візком";
  objects["Object3"].kind = ObjectKind::Embedded;
  objects["Object3"].equationEditor = true;
  objects["Object4"].kind = ObjectKind::Embedded;
  return objects;
}

TEST(DocumentObjects, PagePicturesGetFormulasAndDescriptions) {
  const std::string page = U(NormaliseWebPage(kExportedPage, nullptr, PageObjects()));
  // A formula alone in a centred paragraph gets display="block", its linear text as alttext, and
  // its source as an annotation in semantics; the whole MathML is escaped once more into
  // data-mathml, so the formula's "<" reads "&amp;lt;".
  EXPECT_NE(
      page.find("<img class=formula src=\"p_html_1.gif\" name=\"Object1\" alt=\"F &lt; a\" "
                "data-mathml=\"&lt;math xmlns=&quot;http://www.w3.org/1998/Math/MathML&quot; "
                "display=&quot;block&quot; alttext=&quot;F &amp;lt; a&quot;&gt;&lt;semantics&gt;"
                "&lt;mrow&gt;&lt;mi&gt;F&lt;/mi&gt;&lt;mo&gt;&amp;lt;&lt;/mo&gt;&lt;mi&gt;a&lt;/"
                "mi&gt;&lt;/mrow&gt;&lt;annotation encoding=&quot;StarMath 5.0&quot;&gt;F "
                "&amp;lt; a&lt;/annotation&gt;&lt;/semantics&gt;&lt;/math&gt;\">"),
      std::string::npos)
      << page;
  // A formula in a sentence is inline; with an empty source there is no semantics wrapper.
  EXPECT_NE(page.find("alt=\"E_k\" data-mathml=\"&lt;math "
                      "xmlns=&quot;http://www.w3.org/1998/Math/MathML&quot; "
                      "display=&quot;inline&quot; alttext=&quot;E_k&quot;&gt;&lt;msub&gt;"),
            std::string::npos)
      << page;
  // The description wins over the title as alt text.
  EXPECT_NE(page.find("name=\"Picture 1\" alt=\"Схема досліду з візком\">"), std::string::npos);
  // A picture with neither a title nor a description gets an empty alt.
  EXPECT_NE(page.find("name=\"Picture 2\" alt=\"\">"), std::string::npos);
  // The equation editor object gets class formula-picture and the alt "формула"; the other
  // embedded object gets class object-preview and an empty alt.
  EXPECT_NE(page.find("<img class=formula-picture src=\"p_html_5.gif\" name=\"Object3\" "
                      "alt=\"формула\">"),
            std::string::npos);
  EXPECT_NE(page.find("<img class=object-preview src=\"p_html_6.gif\" name=\"Object4\" alt=\"\">"),
            std::string::npos);

  // The modern look draws the MathML in place of the picture, exactly as it was made.
  const std::string modern = U(WithMathMl(W(page)));
  EXPECT_NE(modern.find("<p class=MsoNormal align=\"center\"><math "
                        "xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\" "
                        "alttext=\"F &lt; a\"><semantics><mrow><mi>F</mi><mo>&lt;</mo>"),
            std::string::npos)
      << modern;
  // No data-mathml is left once the MathML is drawn, and plain pictures stay.
  EXPECT_EQ(modern.find("data-mathml"), std::string::npos);
  EXPECT_NE(modern.find("name=\"Picture 1\""), std::string::npos);
}

TEST(DocumentObjects, TheBookDrawsWellFormedMathAndKeepsThePictureOtherwise) {
  // Every reference is kept as it is, so only the MathML handling decides the result.
  const auto keep = [](const std::string& reference, ReferenceKind) {
    return std::optional<std::string>(reference);
  };
  const std::string good =
      "<p>x <img src=\"a.gif\" alt=\"E_k\" data-mathml=\"&lt;math "
      "xmlns=&quot;http://www.w3.org/1998/Math/MathML&quot; display=&quot;inline&quot;&gt;"
      "&lt;mi&gt;E&lt;/mi&gt;&lt;/math&gt;\"></p>";
  // data-mathml is unescaped and its math element takes the img's place.
  EXPECT_EQ(XhtmlBodyOf(good, keep).markup,
            "<p>x <math xmlns=\"http://www.w3.org/1998/Math/MathML\" "
            "display=\"inline\"><mi>E</mi></math></p>");
  // Broken markup, or markup that is no MathML, leaves the picture with its alt text.
  for (const char* bad : {"&lt;math&gt;&lt;mi&gt;E&lt;/math&gt;", "&lt;script&gt;x&lt;/script&gt;",
                          "&lt;math&gt;&lt;mi&gt;E&lt;/mi&gt;&lt;/math&gt;"}) {
    // The bad inputs: an unclosed mi, a script element, and a math element without the MathML
    // namespace; each leaves the img with its alt, written as an empty XHTML element.
    const std::string page =
        std::string("<p><img src=\"a.gif\" alt=\"E_k\" data-mathml=\"") + bad + "\"></p>";
    EXPECT_EQ(XhtmlBodyOf(page, keep).markup, "<p><img src=\"a.gif\" alt=\"E_k\"/></p>") << bad;
  }
}

TEST(DocumentObjects, WhetherADocumentHoldsFormulasBeforeLibreOfficeReadsIt) {
  TempDir dir;
  // A zip holding only word/document.xml with the given body and no namespace declarations.
  const auto docx = [](const std::string& body) {
    return ZipArchive(
        {{"word/document.xml", "<w:document><w:body>" + body + "</w:body></w:document>"}});
  };
  // Formulas are found as Office Math in document.xml, as a formula media type in an ODF manifest,
  // as RTF's \mmath group, or as the equation editor's name in a .doc; a damaged zip gives false.
  const struct {
    const char* name;
    std::string bytes;
    bool formulas;
  } cases[] = {
      {"equation.docx", docx("<w:p><m:oMath><m:r><m:t>x</m:t></m:r></m:oMath></w:p>"), true},
      {"plain.docx", docx("<w:p><w:r><w:t>Текст</w:t></w:r></w:p>"), false},
      {"formula.odt",
       ZipArchive({{"META-INF/manifest.xml", "<manifest:file-entry manifest:media-type="
                                             "\"application/vnd.oasis.opendocument.formula\"/>"}}),
       true},
      {"equation.rtf", "{\\rtf1{\\mmath{\\*\\moMathPara{\\moMath x}}}}", true},
      {"mathtype.doc", std::string("\xD0\xCF\x11\xE0", 4) + "....Equation.DSMT4....", true},
      {"plain.rtf", "{\\rtf1 Text\\par}", false},
      {"damaged.docx", "PK\x03\x04 not really a zip", false},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / c.name, c.bytes);
    EXPECT_EQ(DocumentHoldsFormulas(dir / c.name), c.formulas) << c.name;
  }
  // A missing file gives false rather than an error.
  EXPECT_FALSE(DocumentHoldsFormulas(dir / "missing.docx"));
}

TEST(PageNotes, WhatAPageCouldNotCarryIsNamedPerDocument) {
  // Adds to kExportedPage a picture whose alt is only a space, a picture without alt, and an embed
  // element.
  const std::string page = NormaliseWebPage(kExportedPage, nullptr, PageObjects()) +
                           W("<p><img src=\"a.png\" alt=\" \"><img src=\"b.png\" name=\"Рисунок "
                             "3\"></p><embed src=\"x\">");
  const std::vector<std::string> notes = PageNotes(page, W("/курс/Лекція 1.docx"));
  // Four notes in a fixed order: formulas left as pictures, pictures without a description,
  // objects shown by their picture, media the page cannot play.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(U(notes[0]), "\"/курс/Лекція 1.docx\": формули, які залишилися малюнками (редактор "
                         "формул, якого LibreOffice не читає): 1");
  // Three pictures without a description: Picture 2 by its name, a.png by its src as it has no
  // name, and Рисунок 3; an alt of only a space counts as none.
  EXPECT_EQ(U(notes[1]),
            "\"/курс/Лекція 1.docx\": малюнки без опису (alt): 3 (Picture 2, a.png, Рисунок 3)");
  // The counts of 1 here and in the first note match the page's one formula-picture and one
  // object-preview image.
  EXPECT_EQ(U(notes[2]),
            "\"/курс/Лекція 1.docx\": вбудовані об'єкти, показані лише своїм зображенням: 1");
  EXPECT_EQ(U(notes[3]),
            "\"/курс/Лекція 1.docx\": вбудовані відео чи звук, яких сторінка не відтворює: 1");
  // A page with nothing to note gives no notes.
  EXPECT_TRUE(PageNotes(W("<p>Лише текст і <img src=\"a.png\" alt=\"опис\"></p>"), "x").empty());

  // No notes give an empty text; with twelve, the first ten are listed and the rest counted, 12 -
  // 10 = 2.
  EXPECT_EQ(NotesText({}), "");
  std::vector<std::string> many;
  for (int i = 1; i <= 12; ++i)
    many.push_back("n" + std::to_string(i));
  EXPECT_EQ(U(NotesText(many)), "Зауваження:\nn1\nn2\nn3\nn4\nn5\nn6\nn7\nn8\nn9\nn10\n… та ще 2");
}

} // namespace
} // namespace quarbel
