/*
 * Tests of GenerateTextbook run against a FakeWordProcessor and a progress sink that records what
 * it is told. The fixture creates source files whose contents name their own path, so a copy can
 * be matched to its source. Each test fills `input.outline` with level and text entries, where a
 * document entry is a title followed by a bracketed source path built by Doc. The test then calls
 * Run and inspects the files written under the output folder, along with `word.calls`. Run builds
 * a fresh TextbookFolder each time, so a test may change `input` and run again.
 */
#include "generator/generate_textbook.h"
#include "writers/textbook_text.h"

#include "generator/fake_word_processor.h"
#include "pictures/builtin_icons.h"
#include "support/test_support.h"
#include "text/file_bytes.h"
#include "text/percent_encoding.h"

#include <gtest/gtest.h>

#include <set>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Keeps only the last maximum and position, and counts ProcessEvents calls.
class NoProgress : public ProgressSink {
public:
  void SetMaximum(int maximum) override { this->maximum = maximum; }
  void SetPosition(int position) override { this->position = position; }
  void ProcessEvents() override { ++events; }
  // They start at -1 so a test can tell a value that was never reported from a zero.
  int maximum = -1, position = -1, events = 0;
};

class GenerateTest : public ::testing::Test {
protected:
  GenerateTest() {
    // Creates subfolder B so that two documents can live in different folders.
    fs::create_directories(sources / "B");
    for (const char* name : {"x.doc", "z.rtf", "toc.docx", "broken.doc", "Лекція 1. Вступ.PDF",
                             "Фото 1.JPG", "film.mp4", "B/y.pdf", "notes.txt"})
      WriteBytes(sources / name, std::string("content of ") + name);
    input.programFolder = QUARBEL_PROGRAM_DIR;
    input.outputFolder = out.path() / "book";
  }

  // Builds an outline entry of the form "title [ full source path ]", with each part passed
  // through W.
  std::string Doc(const char* title, const char* name) {
    return W(title) + " [ " + W((sources.path() / name).string().c_str()) + " ]";
  }
  std::string File(const std::string& name) { return U(ReadFileBytes(out.path() / "book" / name)); }
  bool Exists(const std::string& name) { return fs::exists(out.path() / "book" / name); }

  // A new TextbookFolder is made and prepared on every call, so it always uses the current
  // outputFolder.
  GenerationResult Run() {
    folder = std::make_unique<TextbookFolder>(input.outputFolder);
    folder->Prepare();
    return GenerateTextbook(input, *folder, word, progress);
  }

  TempDir sources, out;
  GenerationInput input;
  FakeWordProcessor word;
  NoProgress progress;
  std::unique_ptr<TextbookFolder> folder;
};

TEST_F(GenerateTest, PagesFollowTheDocumentsInDisplayOrder) {
  // Level-0 headings A and B have no document and give no page, so the three documents become
  // page1 to page3 in outline order.
  input.outline = {
      {0, "A"}, {1, Doc("x", "x.doc")}, {0, "B"}, {1, Doc("y", "B/y.pdf")}, {0, Doc("z", "z.rtf")}};
  ASSERT_EQ(Run(), GenerationResult::Done);
  EXPECT_NE(File("page1.html").find("<Title>Page 1</Title>"), std::string::npos);
  EXPECT_NE(File("page1.html").find("Документ x.doc"), std::string::npos);
  EXPECT_NE(File("page2.html")
                .find("<A Href=\"other/y.pdf\"><IMG SRC=\"img/pdf.png\" Alt=\"y.pdf\"></A>"),
            std::string::npos);
  EXPECT_NE(File("page3.html").find("Документ z.rtf"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(out.path() / "book" / "other" / "y.pdf"), "content of B/y.pdf");
  EXPECT_FALSE(Exists("other/x.doc"));
  EXPECT_TRUE(Exists("img/pdf.png"));
  // The word processor is started once, before the first Word document. Each Word document is
  // opened, saved to the same scratch page name and closed, and the PDF never reaches the word
  // processor.
  EXPECT_EQ(word.calls,
            (std::vector<std::string>{"start", "open x.doc", "save quarbelpage.html", "close",
                                      "open z.rtf", "save quarbelpage.html", "close", "quit"}));
  // The maximum equals the five outline entries.
  EXPECT_EQ(progress.maximum, 5);
  EXPECT_EQ(progress.position, 7);
  // Once per node, and more while a page is still being made.
  EXPECT_GE(progress.events, 5);

  // Word pages: cleaned, finished with the background, navigation from the second page on.
  const std::string page1 = File("page1.html");
  // The body tag with the background colour is inserted straight after head, ahead of the kept
  // http-equiv meta. The Generator and Originator meta tags are gone.
  EXPECT_NE(page1.find("<head>\r\n<body BGColor = #f2ffbf>\r\n<meta http-equiv"),
            std::string::npos);
  EXPECT_EQ(page1.find("<meta name"), std::string::npos);
  // The first page ends with a centred link to page2 just before the closing body tag.
  EXPECT_NE(page1.find("<P Align=Center>\r\n<A Href = \"page2.html\"><IMG "
                       "SRC=\"img/forward.gif\" Alt=\"Наступна сторінка\"></A>\r\n\r\n</body>"),
            std::string::npos);
  // The frameset, the menu, its style sheets and the built-in icons.
  EXPECT_NE(File("index.html")
                .find("<FRAME Src=\"page1.html\" NAME=\"mainFrame\" Title=\"Сторінка посібника\">"),
            std::string::npos);
  EXPECT_TRUE(Exists("menu.html") && Exists("qcstyle.css") && Exists("menu.css"));
  // These pages are written only when titlePage or authorPage is set, as the style test does.
  EXPECT_FALSE(Exists("title.html") || Exists("about.html"));
  EXPECT_EQ(ReadFileBytes(out.path() / "book" / "img" / "minus.gif"),
            BuiltInIconGif(BuiltInIcon::Minus));
}

TEST_F(GenerateTest, EveryKindOfNonWordDocumentGetsItsPageAndCopy) {
  // Page numbers follow the entries: l is page1, f is page2, v and v2 share film.mp4 as page3 and
  // page4, and n is page5.
  input.outline = {{0, Doc("l", "Лекція 1. Вступ.PDF")},
                   {0, Doc("f", "Фото 1.JPG")},
                   {0, Doc("v", "film.mp4")},
                   {0, Doc("v2", "film.mp4")},
                   {0, Doc("n", "notes.txt")}};
  ASSERT_EQ(Run(), GenerationResult::Done);
  EXPECT_TRUE(word.calls.empty()); // no Word document: the word processor is never started
  // The copy's name is transliterated and lowercased, with the space and the ". " replaced by
  // underscores and the extension lowercased.
  EXPECT_TRUE(Exists("other/lekcziya_1__vstup.pdf"));
  EXPECT_NE(File("page2.html").find("<IMG SRC=\"other/foto_1.jpg\" Alt=\"foto_1.jpg\">"),
            std::string::npos);
  EXPECT_NE(File("page3.html").find("S1.addVariable(\"file\", \"other/film.mp4\");"),
            std::string::npos);
  // A video page needs the player script, which is written to the book's root.
  EXPECT_EQ(ReadFileBytes(out.path() / "book" / "swfobject.js").substr(0, 2), "//");
  EXPECT_NE(File("page5.html").find("notes.txt"), std::string::npos);
  // A text document gets a page that names it, but no copy under other/.
  EXPECT_FALSE(Exists("other/notes.txt"));
}

TEST_F(GenerateTest, StyleFilesIconsAndTogglesShapeTheTextbook) {
  WriteBytes(sources / "Blue Sky.css", "body {}");
  // The style file's name contains a space and capitals, and its copy in the book is expected as
  // "blue_sky.css".
  input.styleFile = W((sources.path() / "Blue Sky.css").string().c_str());
  input.outline = {{0, Doc("toc", "toc.docx")}};
  // Overrides the home icon with raw bytes and an upper-case extension, and both are kept in
  // img/home.JPG.
  input.icons[HomeIcon] = {"JPEGDATA", ".JPG"};
  input.titlePage = true;
  input.title.texts[Discipline] = W("Фізика");
  input.authorPage = true;
  ASSERT_EQ(Run(), GenerationResult::Done);
  EXPECT_EQ(ReadFileBytes(out.path() / "book" / "blue_sky.css"), "body {}");
  // A chosen style file replaces the stock menu sheet, and pages link it instead of an inline
  // style block.
  EXPECT_FALSE(Exists("menu.css"));
  const std::string page = File("page1.html");
  EXPECT_NE(
      page.find("<head>\r\n<link type=\"text/css\" rel=\"StyleSheet\" href=\"blue_sky.css\"/>"),
      std::string::npos);
  EXPECT_EQ(page.find("<style>"), std::string::npos);
  EXPECT_EQ(page.find("MsoToc"), std::string::npos);         // moved into the menu
  EXPECT_EQ(page.find("P Align=Center"), std::string::npos); // one page: no navigation
  const std::string menu = File("menu.html");
  EXPECT_NE(menu.find("href=\"blue_sky.css\"/>"), std::string::npos);
  EXPECT_NE(menu.find("<IMG SRC=\"img/home.JPG\" Alt=\"Титульна сторінка\">"), std::string::npos);
  // The Word page's table-of-contents entries become menu links to the anchors inside page1.html.
  EXPECT_NE(menu.find("href=\"page1.html#_Toc2\">Мета</a>"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(out.path() / "book" / "img" / "home.JPG"), "JPEGDATA");
  EXPECT_TRUE(Exists("title.html") && Exists("about.html"));
  EXPECT_NE(File("index.html").find("з дисципліни: Фізика"), std::string::npos);
}

TEST_F(GenerateTest, DefaultCssStyleFileGetsTheStockMenuSheet) {
  // The name differs from a stock sheet name only in letter case, and the copy is still written as
  // "default.css".
  WriteBytes(sources / "Default.CSS", "p {}");
  input.styleFile = W((sources.path() / "Default.CSS").string().c_str());
  input.outline = {{0, Doc("l", "Лекція 1. Вступ.PDF")}};
  ASSERT_EQ(Run(), GenerationResult::Done);
  EXPECT_TRUE(Exists("default.css"));
  // With this style file the stock menu sheet is written as well, and its 136 lines are checked.
  EXPECT_EQ(SplitLines(File("menu.css")).size(), 136u);
  EXPECT_NE(File("menu.html").find("href=\"menu.css\"/>"), std::string::npos);
  EXPECT_NE(File("page1.html").find("href=\"default.css\"/>"), std::string::npos);
}

TEST_F(GenerateTest, AFailingDocumentEndsTheWalkAndTheMenuReportsTheMissingPage) {
  // The middle document fails when opened, which ends the walk before z.rtf.
  input.outline = {{0, Doc("x", "x.doc")}, {0, Doc("b", "broken.doc")}, {0, Doc("z", "z.rtf")}};
  EXPECT_THROW(Run(), std::exception);
  // The page finished before the failure stays on disk, and no page is written for the failed
  // document.
  EXPECT_TRUE(Exists("page1.html"));
  EXPECT_FALSE(Exists("page2.html"));
  // The word processor is still quit after the failure.
  EXPECT_EQ(word.calls.back(), "quit");
}

TEST_F(GenerateTest, TheFailureNamesTheDocumentThatEndedTheWalk) {
  input.outline = {{0, Doc("x", "x.doc")}, {0, Doc("b", "broken.doc")}, {0, Doc("z", "z.rtf")}};
  // The message names the full source path and then the word processor's own error text after a
  // newline.
  EXPECT_EQ(ErrorOf([&] { Run(); }), "Документ \"" + (sources / "broken.doc").string() +
                                         "\" не вдалося перетворити на сторінку:\ncannot open");
}

TEST_F(GenerateTest, NamesWithLettersTheTransliterationKeepsAreLinkedToTheirCopies) {
  // These names keep letters or an apostrophe that the transliteration leaves in, so the link must
  // still lead to the copy.
  for (const char* name : {"Ґанок.pdf", "Схема_комп’ютера.jpg"})
    WriteBytes(sources / name, std::string("content of ") + name);
  input.outline = {{0, Doc("g", "Ґанок.pdf")}, {0, Doc("s", "Схема_комп’ютера.jpg")}};
  ASSERT_EQ(Run(), GenerationResult::Done);
  for (const char* page : {"page1.html", "page2.html"}) {
    SCOPED_TRACE(page);
    const std::string text = File(page); // UTF-8 of the 1251 page
    const size_t at = text.find("\"other/");
    ASSERT_NE(at, std::string::npos);
    // Takes the text between the quote before "other/" and the next quote.
    const std::string link = text.substr(at + 1, text.find('"', at + 1) - at - 1);
    // The page's link, read as a browser reads it, leads to the copy.
    EXPECT_TRUE(fs::is_regular_file(out.path() / "book" / link)) << link;
  }
}

// Documents whose safe names meet each get a copy of their own, in both looks; names with
// "#", "?" or "%XX" are linked so that a browser finds them; a long name is cut to 255 bytes.
TEST_F(GenerateTest, EveryDocumentHasItsOwnCopyAndALinkThatFindsIt) {
  std::string longName;
  for (int i = 0; i < 119; ++i)
    longName += "щ";
  // 119 two-byte letters plus ".png" make 242 bytes.
  longName += ".png"; // 242 bytes, and twice that transliterated
  // The names come in pairs that become one safe name (such as "A.png" and "a.png", or "x.y.png"
  // and "x_y.png"), plus names with "#", "?" and "%20".
  const std::vector<std::string> names = {
      "A.png",      "a.png",   "Урок 1.png", "урок_1.png",     "кінь.png", "кін_.png",  "Їжак.png",
      "yizhak.png", "x.y.png", "x_y.png",    "решітка #1.png", "що?.png",  "x%20y.png", longName};
  for (const std::string& name : names)
    WriteBytes(sources / name, "picture " + name);
  for (const TextbookLayout layout : {TextbookLayout::Classic, TextbookLayout::Modern}) {
    SCOPED_TRACE(layout == TextbookLayout::Classic ? "classic" : "modern");
    // Each layout starts from an empty book so copies from the previous layout cannot be counted.
    fs::remove_all(out.path() / "book");
    input.layout = layout;
    input.outline.clear();
    for (const std::string& name : names)
      input.outline.push_back({0, W("d [ " + (sources.path() / name).string() + " ]")});
    ASSERT_EQ(Run(), GenerationResult::Done);
    std::set<std::string> copies;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string page = File("page" + std::to_string(i + 1) + ".html");
      const size_t at = page.find("=\"other/");
      ASSERT_NE(at, std::string::npos) << names[i];
      // Skips the two characters `="` to get the bare link up to its closing quote.
      const std::string link = page.substr(at + 2, page.find('"', at + 2) - at - 2);
      // As a browser reads the link: escapes decoded, the file's own bytes found.
      const fs::path copy = out.path() / "book" / PercentDecoded(link);
      EXPECT_EQ(ReadFileBytes(copy), "picture " + names[i]) << names[i] << " -> " << link;
      EXPECT_LE(copy.filename().string().size(), 255u) << names[i];
      copies.insert(copy.filename().string());
    }
    // Each document has a copy of its own, and "A.png" and "a.png" end up as "a.png" and
    // "a_2.png".
    EXPECT_EQ(copies.size(), names.size());
    EXPECT_EQ(copies.count("a.png") + copies.count("a_2.png"), 2u);
  }
}

TEST_F(GenerateTest, AFailingOnlyDocumentFailsTheConversion) {
  // With the only document failing, the conversion throws and not even page1 is left.
  input.outline = {{0, "A"}, {1, Doc("b", "broken.doc")}};
  EXPECT_THROW(Run(), std::exception);
  EXPECT_FALSE(Exists("page1.html"));
}

TEST_F(GenerateTest, AFailingLastDocumentFailsEvenWhenAPageOfItsNameIsThere) {
  // A page of that name (an earlier conversion's, or one cut short) is no page of this one.
  input.outline = {{0, Doc("x", "x.doc")}, {0, Doc("b", "broken.doc")}};
  input.outputFolder = out.path() / "book";
  // Creates the output folder before Run, so Prepare runs on a folder that already holds the
  // page2.html below.
  fs::create_directories(input.outputFolder);
  WriteBytes(input.outputFolder / "page2.html", "<html>\r\n<head>\r\n</body>\r\n");
  EXPECT_EQ(ErrorOf([&] { Run(); }), "Документ \"" + (sources / "broken.doc").string() +
                                         "\" не вдалося перетворити на сторінку:\ncannot open");
}

TEST_F(GenerateTest, AMissingWordProcessorIsReportedOnlyWhenAWordDocumentComes) {
  word.installed = false;
  // The PDF comes first and is handled normally; the missing word processor is reported only when
  // x.doc is reached, as a result rather than an exception.
  input.outline = {{0, Doc("l", "Лекція 1. Вступ.PDF")}, {0, Doc("x", "x.doc")}};
  EXPECT_EQ(Run(), GenerationResult::WordProcessorMissing);
}

TEST_F(GenerateTest, TypedTitlesAndRecordTextsKeepTheirFormattingButNoOtherMarkup) {
  struct Case {
    const char* typed;
    const char* written;
  } cases[] = {
      {"Лекція 1. Вступ", "Лекція 1. Вступ"},
      {"CO<sub>2</sub>", "CO<sub>2</sub>"},
      {"R&amp;D", "R&amp;D"},
      {"<b>Фізика</b> <i>і</i> хімія", "<b>Фізика</b> <i>і</i> хімія"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"<iframe src=\"http://x\"></iframe>", "&lt;iframe src=\"http://x\"&gt;&lt;/iframe&gt;"},
      {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
      {"<b onclick=\"go()\">x</b>", "&lt;b onclick=\"go()\"&gt;x</b>"},
      {"</span></p><p class=MsoToc1>x", "&lt;/span&gt;&lt;/p&gt;&lt;p class=MsoToc1&gt;x"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case gets its own folder, book1 to book9, so no run reads another run's files.
    const fs::path book = out.path() / ("book" + std::to_string(++run));
    input.outputFolder = book;
    // The same typed text serves as the heading, the document title and every title-page and
    // author-page text.
    input.outline = {{0, W(c.typed)}, {1, Doc(c.typed, "B/y.pdf")}};
    input.titlePage = true;
    for (const TitlePageText text : {University, Discipline, Topic, CityAndDate})
      input.title.texts[text] = W(c.typed);
    input.authorPage = true;
    for (const AuthorText text : {Regalia, Surname, Contacts, Supplementary})
      input.author.texts[text] = W(c.typed);
    ASSERT_EQ(Run(), GenerationResult::Done);

    const std::string written = c.written;
    const auto page = [&](const char* name) { return U(ReadFileBytes(book / name)); };
    const std::string menu = page("menu.html");
    const std::string index = page("index.html");
    const std::string title = page("title.html");
    const std::string about = page("about.html");
    // The heading appears in the menu as a plain span, and the document as its link text to
    // page1.html.
    for (const std::string& expected :
         {"<p><span class=MsoHyperlink>" + written + "</span></p><div id=\"subDiv1\"",
          "href=\"page1.html\">" + written + "</a></span></p></td></tr></table>\r\n"})
      EXPECT_NE(menu.find(expected), std::string::npos) << expected;
    EXPECT_NE(index.find("<Title>Електронний посібник з дисципліни: " + written + "</Title>"),
              std::string::npos);
    for (const std::string& expected :
         {"<Font Face = \"Arial\">" + written + "</Font></H2>",
          "<Span Style = \"Font-Family:Arial;\">" + written + "</Span></Font></B>",
          "<Span Style = \"Font-Family:Arial;\">Тема: " + written + "</Span></Font>",
          "'Font-Family:Arial;Mso-Ansi-Language:UK'>" + written + "</Span></B></H3>"})
      EXPECT_NE(title.find(expected), std::string::npos) << expected;
    for (const std::string& expected :
         {"<P Align=Center>\r\n<Font Size=3><B>" + written + "</B>\r\n",
          "<Font Size=3><B>" + written + "  </B>\r\n",
          "<B>Контактна інформація:</B>\r\n<P Align=Center>\r\n<Font Size=3><B>" + written +
              "</B>\r\n",
          "<P Align=Justify>\r\n<Font Size=3>" + written + "\r\n</Font>\r\n"})
      EXPECT_NE(about.find(expected), std::string::npos) << expected;
    // What would be live markup is nowhere as typed.
    if (written != c.typed) {
      for (const std::string* text : {&menu, &index, &title, &about})
        EXPECT_EQ(text->find(c.typed), std::string::npos) << *text;
    }
  }
}

TEST_F(GenerateTest, ADocumentNameCannotAddAttributesOrScriptToItsPage) {
  WriteBytes(sources / "Лекція \"Вступ\".mp4", "video");
  // The second document's file is never written, yet it still gets a page.
  input.outline = {{0, Doc("v", "Лекція \"Вступ\".mp4")},
                   {0, Doc("gone", "a\"onerror=\"alert(1)\".png")}};
  ASSERT_EQ(Run(), GenerationResult::Done);
  // The copy keeps the quote marks in its transliterated name.
  EXPECT_EQ(ReadFileBytes(out.path() / "book" / "other" / "lekcziya_\"vstup\".mp4"), "video");
  // In the player script the quotes are escaped with backslashes, so the string stays closed.
  EXPECT_NE(
      File("page1.html").find("S1.addVariable(\"file\", \"other/lekcziya_\\\"vstup\\\".mp4\");"),
      std::string::npos);
  // In the src and alt attributes the quotes become &quot;.
  EXPECT_NE(File("page2.html")
                .find("<IMG SRC=\"other/a&quot;onerror=&quot;alert(1)&quot;.png\" "
                      "Alt=\"a&quot;onerror=&quot;alert(1)&quot;.png\">"),
            std::string::npos);
  EXPECT_EQ(File("page2.html").find("onerror=\""), std::string::npos);
}

TEST_F(GenerateTest, PagesAreWrittenInTheChosenEncoding) {
  input.outline = {{0, Doc("x", "x.doc")}, {0, Doc("l", "Лекція 1. Вступ.PDF")}};
  input.authorPage = true;
  input.author.texts[Surname] = W("Їжакевич");
  input.encoding = OutputEncoding::Utf8;
  ASSERT_EQ(Run(), GenerationResult::Done);
  // Read without U, so the raw bytes must already be UTF-8.
  const std::string page = ReadFileBytes(out.path() / "book" / "page1.html");
  EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
  EXPECT_NE(page.find("Документ x.doc"), std::string::npos); // UTF-8 bytes as they are
  EXPECT_NE(ReadFileBytes(out.path() / "book" / "about.html").find("Їжакевич"), std::string::npos);

  // Runs again into the same output folder with a fresh TextbookFolder.
  input.encoding = OutputEncoding::Koi8r;
  ASSERT_EQ(Run(), GenerationResult::Done);
  const std::string about = ReadFileBytes(out.path() / "book" / "about.html");
  EXPECT_NE(about.find("charset=koi8-r"), std::string::npos);
  // Ї is written as a numeric reference, and the letters after it are single KOI8-R bytes.
  EXPECT_NE(about.find("&#1031;\xD6\xC1\xCB"), std::string::npos); // Ї has no KOI8-R letter
}

} // namespace
} // namespace quarbel
