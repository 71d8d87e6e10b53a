// Formulas and pictures of real-looking lectures, through our helper and LibreOffice, into
// every look of the textbook.
#include "pictures/png_picture.h"
#include "structure/structure_file.h"
#include "support/drawing_fixtures.h"
#include "support/formula_fixtures.h"
#include "support/kept_documents.h"
#include "support/test_support.h"
#include "support/zip_reading.h"
#include "text/cp1251.h"
#include "text/file_bytes.h"
#include "wordproc/libreoffice_word_processor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sys/wait.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const fs::path kProgram = QUARBEL_PROGRAM_DIR;
const fs::path kProfiles = QUARBEL_BUILD_DIR "/test-libreoffice-profiles";
const fs::path kDocuments = QUARBEL_BUILD_DIR "/test-formula-documents";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The "data-mathml" values of a page, their escapes undone, in page order (UTF-8).
std::vector<std::string> MathOf(const std::string& page1251) {
  std::vector<std::string> found;
  const std::string page = Utf8FromCp1251WithReferences(page1251);
  const std::regex attribute("data-mathml=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    std::string value = (*it)[1];
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""},
                                   {"&amp;", "&"}}) {
      for (size_t at = value.find(from); at != std::string::npos; at = value.find(from, at + 1))
        value.replace(at, from.size(), to);
    }
    found.push_back(value);
  }
  return found;
}

class FormulaTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    KeptDocuments kept(kDocuments, kProfiles);
    std::ifstream png(kProgram / "Icons" / "Software" / "PDF.PNG", std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(png)), {});
    const bool docx = kept.Write("Закони Ньютона.docx", MakeFormulaDocx(picture));
    kept.Convert("Закони Ньютона.docx", docx, "rtf");
    const bool odt = kept.Write("lecture.fodt", MakeFormulaFlatOdt());
    kept.Convert("lecture.fodt", odt, "odt");
    kept.Convert("lecture.fodt", odt, "doc");
    // LibreOffice's own web page of the drawings, to count its pictures against the page's.
    const bool drawings = kept.Write("Сили й рух.docx", MakeDrawingsDocx(picture));
    kept.Convert("Сили й рух.docx", drawings, "html");
  }

  std::string Convert(const fs::path& document) {
    HelperOptions options;
    options.helper = kProgram / "quarbel-wordproc";
    options.profiles = kProfiles;
    LibreOfficeWordProcessor word(options);
    EXPECT_TRUE(word.start());
    EXPECT_TRUE(word.readsFormulas()) << "the formula module, libreoffice-math, is missing";
    word.open(document);
    word.saveAsWebPage(out / "page1.html");
    word.close();
    word.quit();
    return ReadFileBytes(out / "page1.html");
  }

  TempDir out;
};

// The text without blanks: LibreOffice's way through the binary format's equation objects
// keeps a formula's symbols but not always its spacing.
std::string Squeezed(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The alt text of the n-th formula picture of a page (UTF-8).
std::string FormulaAlt(const std::string& page1251, size_t n) {
  const std::string page = Utf8FromCp1251WithReferences(page1251);
  const std::regex picture("<img class=formula [^>]*alt=\"([^\"]*)\"");
  auto it = std::sregex_iterator(page.begin(), page.end(), picture);
  for (size_t i = 0; i < n && it != std::sregex_iterator(); ++i)
    ++it;
  return it == std::sregex_iterator() ? "<none>" : (*it)[1].str();
}

TEST_F(FormulaTest, EveryFormulaOfEveryFormatBecomesMathMlWithItsLinearText) {
  struct Case {
    const char* name;
    size_t pictures; // besides the formulas
    bool exactText;  // the linear text blank for blank
  };
  for (const Case& c : {Case{"Закони Ньютона.docx", 2, true}, Case{"Закони Ньютона.rtf", 2, true},
                        Case{"lecture.fodt", 0, true}, Case{"lecture.odt", 0, true},
                        Case{"lecture.doc", 0, false}}) {
    SCOPED_TRACE(c.name);
    const std::string page = Convert(kDocuments / c.name);
    const std::vector<std::string> math = MathOf(page);
    // None is lost: every formula of the body, the table cell and the footnote.
    ASSERT_EQ(math.size(), static_cast<size_t>(kFixtureFormulas)) << U(page);
    EXPECT_EQ(Count(page, "<img"), math.size() + c.pictures);
    // The pictures of the formulas stay for the classic look, drawn at twice the pixels they
    // are shown at, on a transparent ground.
    EXPECT_EQ(Count(page, "class=formula "), math.size());
    const std::regex sharp("<img class=formula src=\"([^\"]+\\.png)\" width=\"([0-9]+)\" "
                           "height=\"([0-9]+)\"");
    size_t pictures = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), sharp);
         it != std::sregex_iterator(); ++it, ++pictures) {
      const std::optional<RgbaImage> picture = DecodePng(ReadFileBytes(out / (*it)[1].str()));
      ASSERT_TRUE(picture) << (*it)[1];
      EXPECT_GE(picture->width, 2 * std::stoi((*it)[2]) - 1);
      EXPECT_GE(picture->height, 2 * std::stoi((*it)[3]) - 1);
      EXPECT_EQ(picture->pixels[3], 0) << "the corner is transparent";
    }
    EXPECT_EQ(pictures, math.size());

    // F = ma stands on a line of its own, E_k = mv²/2 in a sentence; the identifiers and the
    // operator of F = ma come in order, and the formula's source goes with it.
    EXPECT_NE(math[0].find("display=\"block\""), std::string::npos) << math[0];
    EXPECT_NE(math[1].find("display=\"inline\""), std::string::npos) << math[1];
    EXPECT_TRUE(std::regex_search(math[0], std::regex("F<.*<mo[^>]*>=</mo>.*m.*a")) ||
                std::regex_search(math[0], std::regex("F=ma")))
        << math[0];
    EXPECT_NE(math[0].find("<annotation encoding=\"StarMath 5.0\">"), std::string::npos);
    EXPECT_NE(math[1].find("<mfrac>"), std::string::npos) << math[1];

    const std::string force = FormulaAlt(page, 0);
    const std::string energy = FormulaAlt(page, 1);
    const std::string words = FormulaAlt(page, 5);
    if (c.exactText) {
      EXPECT_EQ(force, kFormulaForce);
      EXPECT_EQ(energy, kFormulaEnergy);
      EXPECT_EQ(words, "v = шлях / час"); // Cyrillic words inside a formula stay themselves
      EXPECT_NE(math[1].find(std::string("alttext=\"") + kFormulaEnergy + "\""), std::string::npos);
    } else {
      EXPECT_EQ(Squeezed(force), Squeezed(kFormulaForce));
      EXPECT_EQ(Squeezed(energy), Squeezed(kFormulaEnergy));
      EXPECT_EQ(Squeezed(words), "v=шлях/час");
    }
  }
}

TEST_F(FormulaTest, PicturesKeepTheDescriptionsTheirAuthorGaveThem) {
  const std::string page = U(Convert(kDocuments / "Закони Ньютона.docx"));
  EXPECT_NE(page.find(std::string("alt=\"") + kPictureDescription + "\""), std::string::npos)
      << page;
  EXPECT_TRUE(std::regex_search(page, std::regex("<img [^>]*name=\"Picture 2\"[^>]*alt=\"\"")) ||
              std::regex_search(page, std::regex("<img [^>]*alt=\"\"[^>]*name=\"Picture 2\"")))
      << page;
}

// The attributes of the page's pictures (UTF-8), each as name -> value, in page order.
std::vector<std::map<std::string, std::string>> Pictures(const std::string& page) {
  std::vector<std::map<std::string, std::string>> pictures;
  const std::regex image("<img\\b([^>]*)>"), attribute("([a-z-]+)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), image);
       it != std::sregex_iterator(); ++it) {
    const std::string attributes = (*it)[1];
    std::map<std::string, std::string> found;
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a)
      found[(*a)[1]] = (*a)[2];
    pictures.push_back(std::move(found));
  }
  return pictures;
}

// Pixels of a picture near the colour `rgb` (0xRRGGBB).
size_t PixelsOfColour(const RgbaImage& picture, unsigned rgb) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
    const int r = picture.pixels[i], g = picture.pixels[i + 1], b = picture.pixels[i + 2];
    if (std::abs(r - static_cast<int>(rgb >> 16)) < 24 &&
        std::abs(g - static_cast<int>((rgb >> 8) & 0xff)) < 24 &&
        std::abs(b - static_cast<int>(rgb & 0xff)) < 24 && picture.pixels[i + 3] > 200)
      ++n;
  }
  return n;
}

TEST_F(FormulaTest, ChartsDiagramsAndDrawingsArePicturesABrowserShowsWithTheirWords) {
  const std::string page = U(Convert(kDocuments / "Сили й рух.docx"));
  const std::vector<std::map<std::string, std::string>> pictures = Pictures(page);
  // Not one picture fewer than LibreOffice's own web page has.
  const size_t own = Pictures(ReadFileBytes(kDocuments / "Сили й рух.html")).size();
  EXPECT_GE(own, 6u);
  EXPECT_GE(pictures.size(), own) << page;

  std::map<std::string, std::string> diagram, wordArt, emf;
  for (const auto& picture : pictures) {
    const std::string src = picture.count("src") ? picture.at("src") : "";
    SCOPED_TRACE(src);
    // A format every browser shows, and the file is there.
    EXPECT_TRUE(std::regex_match(src, std::regex("[^/]+\\.(png|gif|jpg|jpeg|svg)"))) << src;
    EXPECT_TRUE(fs::is_regular_file(out / src));
    const std::string alt = picture.count("alt") ? picture.at("alt") : "<no alt>";
    if (alt == kDiagramWords)
      diagram = picture;
    else if (alt == kWordArtWords)
      wordArt = picture;
    else if (alt == kEmfDescription)
      emf = picture;
  }
  // The diagram is drawn with its words in its boxes, as one picture named by its words; the
  // words are not left loose on the page over other text.
  ASSERT_FALSE(diagram.empty()) << page;
  const std::optional<RgbaImage> drawn = DecodePng(ReadFileBytes(out / diagram["src"]));
  ASSERT_TRUE(drawn) << diagram["src"];
  EXPECT_GT(PixelsOfColour(*drawn, 0x4472C4), static_cast<size_t>(drawn->width * drawn->height / 3))
      << "the boxes' fill";
  EXPECT_GT(PixelsOfColour(*drawn, 0x000000), 20u) << "the words in the boxes";
  EXPECT_EQ(std::stoi(diagram["width"]), drawn->width);
  EXPECT_EQ(std::stoi(diagram["height"]), drawn->height);
  EXPECT_NEAR(drawn->height, 94, 3) << "0.98 in, as tall as the drawing and no taller";
  EXPECT_EQ(page.find("position: absolute"), std::string::npos) << page;
  EXPECT_EQ(page.find(">Прискорення<"), std::string::npos) << page;
  EXPECT_FALSE(wordArt.empty()) << page;
  EXPECT_FALSE(emf.empty()) << page;
}

struct ConverterRun {
  int code;
  std::string err;
};

ConverterRun RunConverter(const std::string& arguments, const fs::path& err) {
  const std::string command = "'" + (kProgram / "quarbel-convert").string() + "' " + arguments +
                              " >/dev/null 2>'" + err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(err)};
}

// A copy of a textbook page that measures itself once drawn: for each fraction of its
// formulas, whether the numerator stands wholly above the denominator ("1"), or beside it as
// a browser that ignores MathML lays out its letters ("0"). The browser is Debian's Chromium,
// which draws MathML itself.
std::string StackedFractions(const fs::path& page) {
  std::string text = ReadFileBytes(page);
  const size_t end = text.rfind("</body>");
  if (end == std::string::npos)
    return "<no </body>>";
  text.insert(end, "<script>(function () {"
                   "var out = '';"
                   "document.querySelectorAll('math mfrac').forEach(function (f) {"
                   "  var over = f.children[0].getBoundingClientRect();"
                   "  var under = f.children[1].getBoundingClientRect();"
                   "  out += over.bottom <= under.top + 0.5 && over.height > 0 ? '1' : '0';"
                   "});"
                   "document.body.setAttribute('data-fractions', out);"
                   "})();</script>");
  const fs::path copy = page.parent_path() / "measured.html";
  WriteFileBytes(copy, text);
  const CommandResult run =
      RunShell("chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
               (page.parent_path() / "chromium-profile").string() + "' --dump-dom 'file://" +
               copy.string() + "' 2>/dev/null");
  const std::string mark = "data-fractions=\"";
  const size_t at = run.output.find(mark);
  if (at == std::string::npos)
    return "<not measured, exit " + std::to_string(run.code) + ">";
  const size_t from = at + mark.size();
  return run.output.substr(from, run.output.find('"', from) - from);
}

TEST_F(FormulaTest, TheModernLookAndTheBookDrawFormulasAndTheSearchFindsThem) {
  WriteStructureFile(
      out / "course.QCT",
      {{0, W("Закони Ньютона [ ") + W((kDocuments / "Закони Ньютона.docx").string()) + " ]"},
       {0, W("Лекція [ ") + W((kDocuments / "lecture.odt").string()) + " ]"}});
  const ConverterRun run =
      RunConverter("--layout modern --package epub '" + (out / "course.QCT").string() + "' '" +
                       (out / "book").string() + "'",
                   out / "err.txt");
  ASSERT_EQ(run.code, 0) << run.err;
  // The teacher hears of the picture without a description, after the success.
  EXPECT_NE(run.err.find("Зауваження:\n\"" + (kDocuments / "Закони Ньютона.docx").string() +
                         "\": малюнки без опису (alt): 1 (Picture 2)"),
            std::string::npos)
      << run.err;

  for (const char* page : {"page1.html", "page2.html"}) {
    const std::string text = U(ReadFileBytes(out / "book" / page));
    EXPECT_EQ(Count(text, "<math xmlns=\"http://www.w3.org/1998/Math/MathML\""),
              static_cast<size_t>(kFixtureFormulas))
        << page;
    EXPECT_EQ(Count(text, "data-mathml"), 0u) << page;
  }
  // A browser draws the fractions as fractions, each numerator above its denominator (the
  // page holds four: E_k's, one under a root, one of Cyrillic words and one in a table).
  EXPECT_EQ(StackedFractions(out / "book" / "page1.html"), "1111");
  const std::string search = U(ReadFileBytes(out / "book" / "assets" / "search.js"));
  EXPECT_NE(search.find(kFormulaEnergy), std::string::npos);
  EXPECT_NE(search.find("mv^2"), std::string::npos) << "\"mv\" must find m v^2";

  const std::vector<ZipEntry> epub = ReadZip(out / "book.epub");
  const std::string opf = ZipEntryBytes(epub, "OEBPS/content.opf");
  EXPECT_EQ(Count(opf, "properties=\"mathml\""), 2u) << opf;
  const CommandResult check =
      RunShell("java -jar /usr/bin/epubcheck '" + (out / "book.epub").string() + "' 2>&1");
  EXPECT_EQ(check.code, 0) << check.output;
  EXPECT_NE(check.output.find("No errors or warnings detected"), std::string::npos) << check.output;
}

} // namespace
} // namespace quarbel
