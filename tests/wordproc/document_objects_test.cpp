// Formulas, pictures and objects of a document as its flat OpenDocument copy shows them, and
// what the pages and the conversion's notes make of them.
#include "generator/formula_markup.h"
#include "generator/package/xhtml_body.h"
#include "generator/page_notes.h"
#include "support/test_support.h"
#include "support/zip_writer.h"
#include "wordproc/document_objects.h"
#include "wordproc/page_normaliser.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <memory>

namespace quarbel {
namespace {

using namespace testing;

std::string LinearOf(const std::string& mathml) {
  const std::string document =
      "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + mathml + "</math>";
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8", 0),
      xmlFreeDoc);
  return doc ? FormulaOf(xmlDocGetRootElement(doc.get())).linear : "<not XML>";
}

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
  ASSERT_EQ(objects.size(), 7u);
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
  EXPECT_TRUE(objects.at("Object3").equationEditor);
  EXPECT_FALSE(objects.at("Object4").equationEditor);

  // Damage keeps what came before it; nothing at all gives nothing.
  const DocumentObjects cut = ReadDocumentObjects(flat.substr(0, flat.find("Object2") + 40));
  EXPECT_EQ(cut.count("Object1"), 1u);
  EXPECT_TRUE(ReadDocumentObjects("").empty());
  EXPECT_TRUE(ReadDocumentObjects("<not xml").empty());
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

DocumentObjects PageObjects() {
  DocumentObjects objects;
  objects["Object1"].kind = ObjectKind::Formula;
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
  EXPECT_NE(
      page.find("<img class=formula src=\"p_html_1.gif\" name=\"Object1\" alt=\"F &lt; a\" "
                "data-mathml=\"&lt;math xmlns=&quot;http://www.w3.org/1998/Math/MathML&quot; "
                "display=&quot;block&quot; alttext=&quot;F &amp;lt; a&quot;&gt;&lt;semantics&gt;"
                "&lt;mrow&gt;&lt;mi&gt;F&lt;/mi&gt;&lt;mo&gt;&amp;lt;&lt;/mo&gt;&lt;mi&gt;a&lt;/"
                "mi&gt;&lt;/mrow&gt;&lt;annotation encoding=&quot;StarMath 5.0&quot;&gt;F "
                "&amp;lt; a&lt;/annotation&gt;&lt;/semantics&gt;&lt;/math&gt;\">"),
      std::string::npos)
      << page;
  EXPECT_NE(page.find("alt=\"E_k\" data-mathml=\"&lt;math "
                      "xmlns=&quot;http://www.w3.org/1998/Math/MathML&quot; "
                      "display=&quot;inline&quot; alttext=&quot;E_k&quot;&gt;&lt;msub&gt;"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("name=\"Picture 1\" alt=\"Схема досліду з візком\">"), std::string::npos);
  EXPECT_NE(page.find("name=\"Picture 2\" alt=\"\">"), std::string::npos);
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
  EXPECT_EQ(modern.find("data-mathml"), std::string::npos);
  EXPECT_NE(modern.find("name=\"Picture 1\""), std::string::npos);
}

TEST(DocumentObjects, TheBookDrawsWellFormedMathAndKeepsThePictureOtherwise) {
  const auto keep = [](const std::string& reference, ReferenceKind) {
    return std::optional<std::string>(reference);
  };
  const std::string good =
      "<p>x <img src=\"a.gif\" alt=\"E_k\" data-mathml=\"&lt;math "
      "xmlns=&quot;http://www.w3.org/1998/Math/MathML&quot; display=&quot;inline&quot;&gt;"
      "&lt;mi&gt;E&lt;/mi&gt;&lt;/math&gt;\"></p>";
  EXPECT_EQ(XhtmlBodyOf(good, keep).markup,
            "<p>x <math xmlns=\"http://www.w3.org/1998/Math/MathML\" "
            "display=\"inline\"><mi>E</mi></math></p>");
  // Broken markup, or markup that is no MathML, leaves the picture with its alt text.
  for (const char* bad : {"&lt;math&gt;&lt;mi&gt;E&lt;/math&gt;", "&lt;script&gt;x&lt;/script&gt;",
                          "&lt;math&gt;&lt;mi&gt;E&lt;/mi&gt;&lt;/math&gt;"}) {
    const std::string page =
        std::string("<p><img src=\"a.gif\" alt=\"E_k\" data-mathml=\"") + bad + "\"></p>";
    EXPECT_EQ(XhtmlBodyOf(page, keep).markup, "<p><img src=\"a.gif\" alt=\"E_k\"/></p>") << bad;
  }
}

TEST(DocumentObjects, WhetherADocumentHoldsFormulasBeforeLibreOfficeReadsIt) {
  TempDir dir;
  const auto docx = [](const std::string& body) {
    return ZipArchive(
        {{"word/document.xml", "<w:document><w:body>" + body + "</w:body></w:document>"}});
  };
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
  EXPECT_FALSE(DocumentHoldsFormulas(dir / "missing.docx"));
}

TEST(PageNotes, WhatAPageCouldNotCarryIsNamedPerDocument) {
  const std::string page = NormaliseWebPage(kExportedPage, nullptr, PageObjects()) +
                           W("<p><img src=\"a.png\" alt=\" \"><img src=\"b.png\" name=\"Рисунок "
                             "3\"></p><embed src=\"x\">");
  const std::vector<std::string> notes = PageNotes(page, W("/курс/Лекція 1.docx"));
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(U(notes[0]), "\"/курс/Лекція 1.docx\": формули, які залишилися малюнками (редактор "
                         "формул, якого LibreOffice не читає): 1");
  EXPECT_EQ(U(notes[1]),
            "\"/курс/Лекція 1.docx\": малюнки без опису (alt): 3 (Picture 2, a.png, Рисунок 3)");
  EXPECT_EQ(U(notes[2]),
            "\"/курс/Лекція 1.docx\": вбудовані об'єкти, показані лише своїм зображенням: 1");
  EXPECT_EQ(U(notes[3]),
            "\"/курс/Лекція 1.docx\": вбудовані відео чи звук, яких сторінка не відтворює: 1");
  EXPECT_TRUE(PageNotes(W("<p>Лише текст і <img src=\"a.png\" alt=\"опис\"></p>"), "x").empty());

  EXPECT_EQ(NotesText({}), "");
  std::vector<std::string> many;
  for (int i = 1; i <= 12; ++i)
    many.push_back("n" + std::to_string(i));
  EXPECT_EQ(U(NotesText(many)), "Зауваження:\nn1\nn2\nn3\nn4\nn5\nn6\nn7\nn8\nn9\nn10\n… та ще 2");
}

} // namespace
} // namespace quarbel
