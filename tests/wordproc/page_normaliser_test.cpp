/*
 * Checks that NormaliseWebPage turns an HTML export into a page that meets the contract
 * PageContractViolations checks. The input is either a stored export read by StoredExport or a
 * small page built by Page. Each test normalises its input once, then reads the result back in two
 * ways: substring checks through Holds, and table-of-contents entries through TocLines, compared
 * with FixtureHeadings or per-case values. The second argument of PageContractViolations is true
 * wherever the result is expected to hold a table of contents, and false otherwise. The tests
 * cover table detection and placement, heading numbers, links and pictures, whitespace, escaping,
 * styles and broken input.
 */
#include "wordproc/page_normaliser.h"

#include "support/test_support.h"
#include "support/word_fixtures.h"
#include "wordproc/page_contract.h"
#include "writers/page_notes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quarbel {
namespace {

using namespace testing;

// LibreOffice's own exports of the test documents, kept as they came out.
std::string StoredExport(const char* name) {
  // Opened in binary mode so the export's CR LF line ends reach the normaliser unchanged. A file
  // that fails to open yields an empty string, so the later count assertions fail instead of
  // reading garbage.
  std::ifstream in(std::string(QUARBEL_TEST_DATA_DIR "/") + name, std::ios::binary);
  // The braced {} is the default end-of-stream iterator, so the whole file is copied into one
  // string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A plain substring search of the page for W of the given UTF-8 text; npos from find means the
// text is absent.
bool Holds(const std::string& page, const char* utf8) {
  return page.find(W(utf8)) != std::string::npos;
}

// Entries are compared with the fixture's headings in order. A mismatch in the count stops the
// test before the loop can index past either list.
TEST(PageNormaliser, AWordTableOfContentsBecomesMsoTocEntriesAtTheLevelsOfItsHeadings) {
  const std::string page = NormaliseWebPage(StoredExport("toc.html"));
  // True here because this page must carry a table of contents for the contract to hold.
  EXPECT_EQ(PageContractViolations(page, true), "");
  const std::vector<TocLine> entries = TocLines(page);
  // ASSERT rather than EXPECT, so the loop below never reads FixtureHeadings past its end when
  // fewer entries came out.
  ASSERT_EQ(entries.size(), FixtureHeadings().size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].level, FixtureHeadings()[i].level);
    EXPECT_EQ(entries[i].anchor, FixtureHeadings()[i].anchor);
    EXPECT_EQ(U(entries[i].title), FixtureHeadings()[i].title); // no page number, no tab
    // Each entry's anchor must also exist in the page as a named anchor, otherwise the entry's
    // link would lead nowhere.
    EXPECT_TRUE(Holds(page, ("<a name=\"" + FixtureHeadings()[i].anchor + "\"></a>").c_str()));
  }
  // The table is the first thing of the page, so the menu takes it out.
  EXPECT_LT(page.find("<p class=MsoToc"), page.find("<p class=MsoNormal"));
}

// Compares fragments of the stored export's content, styles and heading markup against the
// normalised page, so table handling is seen to leave the rest intact.
TEST(PageNormaliser, EverythingElseOfTheDocumentSurvives) {
  const std::string page = NormaliseWebPage(StoredExport("toc.html"));
  for (const char* text :
       {"<b>енергія</b>", "<i>імпульс</i>", "ґрунтовні", "Євген", "Їжак", "&#960; &#8776; 3,14",
        "<ul>", "<li>\r\n<p class=MsoNormal", "Проводити досліди", "<table", "<td", "Величина",
        "метр", "<img src=\"fix_html_45a5918a81a8f82f.png\"", "sdfootnote1",
        "Закон відомий з античності.", "p.MsoNormal { font-family: \"Times New Roman\"",
        "h1.western", "<h1 class=western><a name=\"_Toc100\"></a>"}) {
    // Streams the fragment on failure so the message names which piece went missing.
    EXPECT_TRUE(Holds(page, text)) << text;
  }
  // The quoted form of the class attribute must be gone; the fragment list above expects the
  // unquoted h1 class=western form instead.
  EXPECT_EQ(page.find("class=\"western\""), std::string::npos);
}

// The opposite of the first test's final check: with an ordinary paragraph first, the MsoNormal
// paragraph stays ahead of the table entries.
TEST(PageNormaliser, AParagraphBeforeTheTableKeepsItInThePage) {
  const std::string page = NormaliseWebPage(StoredExport("intro.html"));
  EXPECT_EQ(TocLines(page).size(), FixtureHeadings().size());
  EXPECT_LT(page.find("<p class=MsoNormal"), page.find("<p class=MsoToc"));
  EXPECT_TRUE(Holds(page, "Передмова до курсу."));
}

// The notoc page is checked with false because no table is expected. The doc_toc export is read
// with LibreOffice's __RefHeading anchors, and its second entry must still come out at level 2.
TEST(PageNormaliser, PagesWithoutTableOfContentsKeepTheContract) {
  EXPECT_EQ(PageContractViolations(NormaliseWebPage(StoredExport("notoc.html")), false), "");
  // A binary Word document leads to LibreOffice's own heading anchors.
  const std::string fromDoc = NormaliseWebPage(StoredExport("doc_toc.html"));
  EXPECT_EQ(PageContractViolations(fromDoc, true), "");
  ASSERT_EQ(TocLines(fromDoc).size(), 5u);
  EXPECT_EQ(TocLines(fromDoc)[1].anchor, "__RefHeading___Toc101");
  EXPECT_EQ(TocLines(fromDoc)[1].level, 2);
}

// Wraps a body, and optional extra head markup, in a minimal document whose generator meta names
// LibreOffice, so each case only spells out what it tests.
std::string Page(const std::string& body, const std::string& head = "") {
  return "<html><head><meta name=\"generator\" content=\"LibreOffice\"/>" + head + "</head><body>" +
         body + "</body></html>";
}

// Each case lists fragments that must be present and fragments that must be absent from the
// normalised page.
TEST(PageNormaliser, HeadingsShowNoNumberTheDocumentDidNotShow) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<const char*> present, absent;
  };
  // Case one: each heading arrives wrapped in ol and li by the export. Expected output is the bare
  // headings with no ol or li left, and the newline and tab before the first title dropped. Case
  // two keeps typed numbers such as 1.1. as text. Case three keeps real lists, headings inside
  // them included.
  const Case cases[] = {
      // LibreOffice's export of Word headings whose numbering is "none".
      {"unnumbered headings in lists",
       "<ol>\n\t<li><h1><a name=\"t1\"></a>\n\tМеханічний рух</h1>\n</ol>\n<p>Текст.</p>\n"
       "<ol>\n\t<ol>\n\t\t<li><h2><a name=\"t2\"></a>Система відліку</h2>\n\t</ol>\n</ol>\n"
       "<ol>\n\t<ol start=\"2\">\n\t\t<li><h2>Швидкість</h2>\n\t</ol>\n</ol>",
       {"<h1><a name=\"t1\"></a>", "Механічний рух</h1>",
        "<h2><a name=\"t2\"></a>Система відліку</h2>", "<h2>Швидкість</h2>"},
       {"<ol", "<li"}},
      // Shown numbers are part of the heading's text.
      {"numbered headings",
       "<h1>1.Механічний рух</h1><h2>1.1.Система відліку</h2>",
       {"<h1>1.Механічний рух</h1>", "<h2>1.1.Система відліку</h2>"},
       {"<ol"}},
      // Lists of the document stay lists, a heading among their items included.
      {"real lists",
       "<ol><li><p>Перший пункт</p></li><li><h3>Пункт-заголовок</h3></li></ol>"
       "<ul><li><h2>Заголовок</h2><p>і текст у пункті</p></li></ul>",
       {"<ol>", "<ul>", "<h3>Пункт-заголовок</h3>", "<h2>Заголовок</h2>"},
       {}},
  };
  // Failures print the case name and the offending fragment so a single loop still tells cases
  // apart.
  for (const Case& c : cases) {
    const std::string page = NormaliseWebPage(Page(c.body));
    for (const char* text : c.present)
      EXPECT_TRUE(Holds(page, text)) << c.name << ": " << text << "\n" << U(page);
    for (const char* text : c.absent)
      EXPECT_FALSE(Holds(page, text)) << c.name << ": " << text << "\n" << U(page);
  }
}

// Each case gives the expected level and title per entry, in order. Page numbers, wrapping and
// spacing around the entries vary between cases.
TEST(PageNormaliser, TablesOfContentsInOtherShapes) {
  // Levels come from the target headings, not from the entries: anchor b sits on an h3, so its
  // entry's expected level is 3, with no level 2 between.
  const std::string headings = "<h1><a name=\"a\"></a>Перший</h1><h3><a name=\"b\"></a>Третій</h3>";
  struct Case {
    const char* name;
    std::string html;
    std::vector<int> levels;
    std::vector<const char*> titles;
  } cases[] = {
      {"loose paragraphs, page numbers outside the link",
       Page("<p><a href=\"#a\">Перший</a>\t1</p><p><a href=\"#b\">Третій</a> 2</p><p>Текст</p>" +
            headings),
       {1, 3},
       {"Перший", "Третій"}},
      {"Roman page numbers and a wrapped title",
       Page("<div><p><a href=\"#a\">Пер\n\tший\tiv</a></p></div><p>x</p>" + headings),
       {1},
       {"Пер ший"}},
      {"entries without page numbers",
       Page("<p><a href=\"#b\">Третій</a></p><p>x</p>" + headings),
       {3},
       {"Третій"}},
      {"no-break spaces and comments between the entries and after them",
       Page("<p><a href=\"#a\">Перший</a>\t1</p>&nbsp;<!-- x --><p><a href=\"#b\">Третій</a> 2</p>"
            "\xC2\xA0 <p>Текст</p>" +
            headings),
       {1, 3},
       {"Перший", "Третій"}},
      {"a no-break space after LibreOffice's section",
       Page("<div id=\"Table of Contents1\"><p><a href=\"#a\">Перший\t1</a></p></div>&nbsp;"
            "<p>Текст</p>" +
            headings),
       {1},
       {"Перший"}},
  };
  // Every shape must still give a page that passes the contract with a table present.
  for (const Case& c : cases) {
    const std::string page = NormaliseWebPage(c.html);
    EXPECT_EQ(PageContractViolations(page, true), "") << c.name;
    const auto entries = TocLines(page);
    ASSERT_EQ(entries.size(), c.levels.size()) << c.name;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].level, c.levels[i]) << c.name;
      EXPECT_EQ(U(entries[i].title), c.titles[i]) << c.name;
    }
  }
}

// Each link text ends in a different page-number form. The entry title must keep everything before
// that number.
TEST(PageNormaliser, PageNumbersLeaveTheEntriesWhateverStandsBeforeThem) {
  const std::string headings = "<h1><a name=\"a\"></a>1. Модель OSI</h1>"
                               "<h2><a name=\"b\"></a>Розділ 2</h2>"
                               "<h2><a name=\"c\"></a>Вступ</h2>";
  struct Case {
    const char* link;
    const char* title;
  } cases[] = {
      {"1. Модель OSI\t1", "1. Модель OSI"},
      {"1. Модель OSI 12", "1. Модель OSI"}, // the tab became a blank
      {"1. Модель OSI\xC2\xA0\xC2\xA0"
       "7",
       "1. Модель OSI"},             // no-break spaces
      {"Вступ ........ 5", "Вступ"}, // dot leaders
      {"Розділ 2", "Розділ 2"},      // the heading's own number stays
      {"Розділ 2\t9", "Розділ 2"},
  };
  for (const Case& c : cases) {
    // Picks the anchor by title: Вступ goes to c, a title starting with '1' goes to a, anything
    // else (Розділ 2) goes to b. For example, the link "Розділ 2\t9" points at b and must yield
    // "Розділ 2", because only the tab-separated 9 is a page number.
    const std::string href = std::string(c.title) == "Вступ" ? "c" : c.title[0] == '1' ? "a" : "b";
    const std::string page = NormaliseWebPage(
        Page("<p><a href=\"#" + href + "\">" + c.link + "</a></p><p>x</p>" + headings));
    const auto entries = TocLines(page);
    ASSERT_EQ(entries.size(), 1u) << c.link;
    EXPECT_EQ(U(entries[0].title), c.title) << c.link;
  }
}

// Decides whether text above the entries still counts as a title block, so the table is lifted
// before the first plain paragraph, or as content that keeps the table in place.
TEST(PageNormaliser, TheTableTitleAndTheDocumentTitleDoNotHoldTheTableInThePage) {
  const std::string headings = "<h1><a name=\"a\"></a>Перший</h1><p>Текст</p>"
                               "<h2><a name=\"b\"></a>Другий</h2><p>Текст</p>";
  const std::string entries =
      "<p><a href=\"#a\">Перший\t1</a></p><p><a href=\"#b\">Другий\t2</a></p>";
  struct Case {
    const char* name;
    std::string html;
    bool lifted; // the table comes before the first plain paragraph
  } cases[] = {
      {"Word: title, subtitle and the table's title above the field",
       Page("<p align=center>Фізика</p><p>Конспект лекцій</p><p>Зміст</p><div>" + entries +
            "</div>" + headings),
       true},
      {"LibreOffice: the table's title in a section of its own inside the table",
       Page("<p>Фізика</p><div id=\"Table of Contents1\"><div id=\"TextSection\"><p>Contents:</p>"
            "</div>" +
            entries + "</div>" + headings),
       true},
      {"the table's title just before LibreOffice's section",
       Page("<p>Фізика</p><p><br></p><p>ЗМІСТ</p><div id=\"Table of Contents1\">" + entries +
            "</div>" + headings),
       true},
      {"ordinary text above the table's title",
       Page("<p>Цей посібник написано для студентів другого курсу.</p><p>Він має " +
            std::string(400, 'x') + "</p><p>Зміст</p>" + entries + headings),
       false},
      {"a paragraph that is no table title",
       Page("<p>Передмова до курсу.</p>" + entries + headings), false},
  };
  // Every case still gets two entries and a valid contract. Only the order of MsoToc and MsoNormal
  // differs, and it must match lifted.
  for (const Case& c : cases) {
    const std::string page = NormaliseWebPage(c.html);
    EXPECT_EQ(PageContractViolations(page, true), "") << c.name;
    EXPECT_EQ(TocLines(page).size(), 2u) << c.name;
    // This comparison relies on find returning npos when a class is missing; every case has both
    // kinds of paragraph, so both positions are real.
    EXPECT_EQ(page.find("<p class=MsoToc") < page.find("<p class=MsoNormal"), c.lifted) << c.name;
    if (c.lifted) {
      // A lifted table gains an MsoTocHeading paragraph, and the first paragraph becomes MsoTitle.
      // Its centring may be written either way, so both forms are accepted.
      EXPECT_NE(page.find("<p class=MsoTocHeading>"), std::string::npos) << c.name;
      EXPECT_TRUE(Holds(page, "<p class=MsoTitle>Фізика</p>") ||
                  Holds(page, "<p class=MsoTitle align=\"center\">Фізика</p>"))
          << c.name;
    }
  }
  // The title keeps its own words; it stands once, before the entries.
  const std::string page = NormaliseWebPage(cases[1].html);
  // find and rfind meeting means the section-held title "Contents:" appears once, not copied into
  // the heading and also left in its section.
  EXPECT_EQ(page.find("Contents:"), page.rfind("Contents:"));
  // The table title must sit directly before the first level-1 entry, separated only by CR LF.
  EXPECT_NE(page.find("<p class=MsoTocHeading>Contents:</p>\r\n<p class=MsoToc1>"),
            std::string::npos);
}

// Entries here are plain text with tabs and page numbers. They are matched to headings by title,
// and the headings gain anchors for the entries' new links.
TEST(PageNormaliser, ATableWithoutLinksGetsThemAndItsHeadingsGetAnchors) {
  const std::string page = NormaliseWebPage(
      Page("<p>Зміст</p><div id=\"Table of Contents1\"><p>\tВступ\t1</p><p>1.1 Мета\t2</p>"
           "<p>Оптика ....... 3</p></div><h1>Вступ</h1><p>Текст</p><ol><li><h2>Мета</h2></li></ol>"
           "<h1><a name=\"bm\"></a>Оптика</h1><p>Текст</p>"));
  // Contract checked with true: the link-free lines must have been turned into a real table.
  EXPECT_EQ(PageContractViolations(page, true), "");
  const auto entries = TocLines(page);
  // "Оптика ....... 3" has no tab: it is not read as an entry, and the table ends before it.
  ASSERT_EQ(entries.size(), 2u);
  // "\tВступ\t1" loses its leading tab and its page number.
  EXPECT_EQ(U(entries[0].title), "Вступ");
  EXPECT_EQ(entries[0].level, 1);
  // "1.1 Мета" keeps its typed number in the title but matches the h2 "Мета" inside the list, so
  // it takes level 2.
  EXPECT_EQ(U(entries[1].title), "1.1 Мета");
  EXPECT_EQ(entries[1].level, 2);
  // The generated anchor is inserted at the start of the heading that had none.
  EXPECT_TRUE(Holds(page, ("<h1><a name=\"" + entries[0].anchor + "\"></a>Вступ</h1>").c_str()));
  EXPECT_TRUE(Holds(page, ("<h2><a name=\"" + entries[1].anchor + "\"></a>Мета</h2>").c_str()));
  // Two headings must not share a generated anchor, or both entries would jump to the same place.
  EXPECT_NE(entries[0].anchor, entries[1].anchor);

  // Paragraphs that end in a tab and a number but name no heading are left alone.
  const std::string prices =
      NormaliseWebPage(Page("<p>Зошит\t12</p><p>Ручка\t5</p><h1>Підсумок</h1><p>x</p>"));
  // Tab-and-number lines whose text names no heading give no table, so false is expected and the
  // text stays as written.
  EXPECT_EQ(PageContractViolations(prices, false), "");
  EXPECT_TRUE(Holds(prices, "Зошит\t12"));
}

// The export wrote these headings as plain paragraphs carrying bookmarks. Only the outline passed
// in tells the normaliser which paragraphs are headings and at what level.
TEST(PageNormaliser, HeadingsOfTheDocumentsOwnStylesBecomeHeadingsForItsTable) {
  // As the export writes headings of styles it does not know as headings: plain paragraphs.
  const std::string exported =
      "<html><body><div id=\"Table of Contents1\">"
      "<p><a href=\"#_Toc1\">Вступ\t1</a></p><p><a href=\"#_Toc2\">Мета\t2</a></p>"
      "<p><a href=\"#_Toc3\">Глибоко\t3</a></p></div>"
      "<p><a name=\"_Toc1\"></a>Вступ</p><p>Текст.</p>"
      "<p style=\"margin-left: 1in\"><a name=\"_Toc2\"></a>Мета</p><p>Текст.</p>"
      "<p><b><a name=\"_Toc3\"></a>Глибоко</b></p>"
      "<p><a name=\"_Toc9\"></a>Ніхто не посилається</p></body></html>";
  // Without the document's outline the entries lead to no heading: no table.
  EXPECT_TRUE(TocLines(NormaliseWebPage(exported)).empty());

  // Maps bookmark names to outline levels. _Toc3 is given level 9, beyond what HTML headings
  // offer. _Toc9 is in the outline, but no entry links to it.
  const OutlineBookmarks outline = {{"_Toc1", 1}, {"_Toc2", 2}, {"_Toc3", 9}, {"_Toc9", 1}};
  // nullptr and {} fill the positional arguments before the outline; the nullptr slot is the one
  // where the text-box test passes &dropped.
  const std::string page = NormaliseWebPage(exported, nullptr, {}, outline);
  EXPECT_EQ(PageContractViolations(page, true), "");
  const std::vector<TocLine> entries = TocLines(page);
  ASSERT_EQ(entries.size(), 3u) << page;
  EXPECT_EQ(entries[0].level, 1);
  EXPECT_EQ(entries[1].level, 2);
  // Level 9 from the outline is clamped to 6, so the paragraph becomes an h6.
  EXPECT_EQ(entries[2].level, 6); // the deepest heading a page has
  EXPECT_TRUE(Holds(page, "<h1><a name=\"_Toc1\"></a>Вступ</h1>")) << page;
  // The paragraph's own style attribute moves onto the new h2 unchanged.
  EXPECT_TRUE(Holds(page, "<h2 style=\"margin-left: 1in\"><a name=\"_Toc2\"></a>Мета</h2>"))
      << page;
  EXPECT_TRUE(Holds(page, "<h6><b><a name=\"_Toc3\"></a>Глибоко</b></h6>")) << page;
  // A heading no link leads to stays as the export wrote it.
  EXPECT_TRUE(Holds(page, "<a name=\"_Toc9\"></a>Ніхто не посилається</p>")) << page;
}

// Covers seven pictures, of which only the plain file name beside the page is kept, and links with
// script, data, web, mail and in-page targets.
TEST(PageNormaliser, NothingOfThePagePointsOutsideTheTextbookOrRunsAScript) {
  const std::string exported =
      "<html><body><p>"
      "<img src=\"file:///etc/hostname\" name=\"Picture 1\">"
      "<img src=\"/dev/zero\" name=\"Picture 2\">"
      "<img src=\"http://example.org/x.png\" name=\"Picture 3\">"
      "<img src=\"data:image/png;base64,AAAA\" name=\"Picture 4\">"
      "<img src=\"../../home/teacher/x.png\" name=\"Picture 5\">"
      "<img src=\"F I L E:/etc/passwd\" name=\"Picture 6\">"
      "<img src=\"quarbelpage_html_1.png\" name=\"Picture 7\" alt=\"Схема\">"
      "</p><p><a href=\"javascript:document.title='x'\">скрипт</a> "
      "<a href=\" JaVa&#9;Script:alert(1)\">ще</a> <a href=\"data:text/html,&lt;b&gt;\">дані</a> "
      "<a href=\"vbscript:msgbox\">vb</a> <a href=\"https://uk.wikipedia.org/\">Вікі</a> "
      "<a href=\"mailto:teacher@example.org\">пошта</a> <a href=\"#_Toc1\">розділ</a></p>"
      "</body></html>";
  // All later searches work on U of the normalised page.
  const std::string page = U(NormaliseWebPage(exported));
  // The one picture beside the page stays; the others leave a mark and nothing else.
  EXPECT_EQ(page.find("<img"), page.rfind("<img")) << page;
  EXPECT_NE(page.find("<img src=\"quarbelpage_html_1.png\""), std::string::npos) << page;
  for (const char* outside :
       {"hostname", "/dev/zero", "example.org/x.png", "data:image", "../", "passwd"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside << "\n" << page;
  size_t marks = 0;
  // Each search restarts one past the last hit, so every mark is counted once and the loop ends on
  // npos.
  for (size_t at = page.find("<span class=picture-left-out>"); at != std::string::npos;
       at = page.find("<span class=picture-left-out>", at + 1))
    ++marks;
  // Six marks: one per dropped picture, the seven minus the one kept.
  EXPECT_EQ(marks, 6u) << page;
  // Scripts and content in links go, their words stay; the web, mail and the page stay.
  for (const char* gone : {"javascript", "Script", "data:text", "vbscript"})
    EXPECT_EQ(page.find(gone), std::string::npos) << gone << "\n" << page;
  for (const char* kept :
       {"<a>скрипт</a>", "<a>ще</a>", "<a>дані</a>",
        "<a href=\"https://uk.wikipedia.org/\">Вікі</a>",
        "<a href=\"mailto:teacher@example.org\">пошта</a>", "<a href=\"#_Toc1\">розділ</a>"})
    EXPECT_NE(page.find(kept), std::string::npos) << kept << "\n" << page;

  // The last note from PageNotes must report the same count of six pictures left out, so the
  // teacher is told how many the page does not show.
  const std::vector<std::string> notes = PageNotes(W(page), "/lecture.docx");
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(U(notes.back())
                .find("поза посібником (на диску вчителя чи в мережі), яких сторінка "
                      "не показує: 6"),
            std::string::npos)
      << U(notes.back());
}

// Each case gives the exact markup expected, so any spaces that were dropped or added would show
// up.
TEST(PageNormaliser, SpacesBetweenWordsStayWhereverTheyStand) {
  struct Case {
    const char* html;
    const char* expected;
  } cases[] = {
      {"<p>Перше<b> </b>друге</p>", "<p class=MsoNormal>Перше<b> </b>друге</p>"},
      {"<p><span>SECTION 1</span><span lang=\"en-US\"> </span><span>Introduction</span></p>",
       "<p class=MsoNormal><span>SECTION 1</span><span lang=\"en-US\"> </span>"
       "<span>Introduction</span></p>"},
      {"<p><i>один</i> <i>два</i></p>", "<p class=MsoNormal><i>один</i> <i>два</i></p>"},
      {"<p>слово<font face=\"Arial\"><span> </span></font>слово</p>",
       "<p class=MsoNormal>слово<font face=\"Arial\"><span> </span></font>слово</p>"},
      // Whitespace between blocks only lays out the markup.
      {"<div>\n  <p>а</p>\n  <p>б</p>\n</div>",
       "<div>\r\n<p class=MsoNormal>а</p>\r\n<p class=MsoNormal>б</p></div>"},
  };
  // Case one checks that a lone space inside an inline element is kept. The last case checks that
  // indentation between blocks is dropped: a CR LF follows the opening div and each paragraph but
  // one, and nothing comes before the closing div.
  for (const Case& c : cases)
    EXPECT_TRUE(Holds(NormaliseWebPage(Page(c.html)), c.expected)) << c.html;
}

// Only the picture of the first paragraph, with a Frame span right after it, counts as a text
// box's empty picture. A Shape without a frame, and an Image1 with a frame, both stay.
TEST(PageNormaliser, TheEmptyBoxPictureOfATextBoxIsLeftOut) {
  std::vector<std::string> dropped;
  // The second argument receives the file names of pictures left out.
  const std::string page = NormaliseWebPage(
      Page("<p><img src=\"p_html_1.gif\" name=\"Shape1\" align=\"left\"><br clear=\"left\"/>"
           "</img><span id=\"Frame1\"><p>Рис. 1</p></span></p>"
           "<p><img src=\"p_html_2.gif\" name=\"Shape2\"></p>" // a drawing of its own
           "<p><img src=\"p_html_3.png\" name=\"Image1\"><span id=\"Frame2\">x</span></p>"),
      &dropped);
  // Exactly one name is reported, and the picture's tag is gone from the page.
  EXPECT_EQ(dropped, std::vector<std::string>{"p_html_1.gif"});
  EXPECT_EQ(page.find("p_html_1.gif"), std::string::npos);
  // The frame and its caption stay even though their picture is dropped.
  EXPECT_TRUE(Holds(page, "<span id=\"Frame1\">"));
  EXPECT_TRUE(Holds(page, "Рис. 1"));
  EXPECT_TRUE(Holds(page, "p_html_2.gif"));
  EXPECT_TRUE(Holds(page, "p_html_3.png"));
}

// A table followed straight by a heading must get an empty MsoNormal paragraph between them.
TEST(PageNormaliser, ATableFollowedByAHeadingGetsAnEmptyParagraphAfterIt) {
  const std::string page = NormaliseWebPage(
      Page("<div id=\"Table of Contents1\"><p><a href=\"#a\">Перший\t1</a></p></div>"
           "<h1><a name=\"a\"></a>Перший</h1><p>Текст</p>"));
  EXPECT_EQ(PageContractViolations(page, true), "");
  // The empty paragraph comes right after the entry paragraph's closing span, separated by CR LF.
  EXPECT_NE(page.find("</span></p>\r\n<p class=MsoNormal></p>"), std::string::npos);
  EXPECT_LT(page.find("<p class=MsoNormal></p>"), page.find("<h1>"));
}

// A link to a heading in the middle of a sentence is not a table entry, so the contract is checked
// with false and the paragraph stays as written.
TEST(PageNormaliser, LinksToHeadingsInsideTextAreNoTableOfContents) {
  const std::string page = NormaliseWebPage(
      Page("<p>Див. розділ <a href=\"#a\">Перший</a> нижче.</p><h1><a name=\"a\"></a>Перший</h1>"));
  EXPECT_EQ(PageContractViolations(page, false), "");
  EXPECT_TRUE(Holds(page, "<p class=MsoNormal>Див. розділ <a href=\"#a\">Перший</a> нижче.</p>"));
}

// Puts markup-like text into an attribute, into escaped text, and into style, script, comment and
// pre sections, plus a non-ASCII font name in the head.
TEST(PageNormaliser, NothingOfTheTextCanBreakThePageStructure) {
  const std::string page = NormaliseWebPage(
      Page("<p title='a \"b\" <c>'>&lt;/body&gt; &lt;p class=MsoToc1&gt; Ω &amp;</p>"
           "<style>p.x { color: red }</style><script>document.write('</p>')</script><!-- note -->"
           "<pre>рядок 1\nрядок 2</pre>",
           "<style>h1 { color: blue; font-family: \"Шрифт\u4e00\" }</style>"));
  EXPECT_EQ(PageContractViolations(page, false), "");
  // The single-quoted attribute is rewritten in double quotes, with its quotes and angle brackets
  // escaped.
  EXPECT_TRUE(Holds(page, "title=\"a &quot;b&quot; &lt;c&gt;\""));
  // Escaped text stays escaped and cannot open real tags, and Ω is written as the numeric
  // reference &#937;.
  EXPECT_TRUE(Holds(page, "&lt;/body&gt; &lt;p class=MsoToc1&gt; &#937; &amp;"));
  EXPECT_TRUE(Holds(page, "p.x { color: red }"));            // moved into the head
  EXPECT_TRUE(Holds(page, "font-family: \"Шрифт\\4E00 \"")); // CSS escape, not an HTML one
  // The newline inside pre becomes CR LF.
  EXPECT_TRUE(Holds(page, "<pre>рядок 1\r\nрядок 2</pre>"));
  // The script section is removed together with its text.
  EXPECT_EQ(page.find("script"), std::string::npos);
  // The comment in the body is removed entirely.
  EXPECT_EQ(page.find("note"), std::string::npos);
}

// Covers hostile or odd style, class and meta input; each case gives the fragment the normalised
// page must contain.
TEST(PageNormaliser, NeitherStylesNorClassesNorMetaDataCanBreakThePageStructure) {
  struct Case {
    const char* name;
    std::string html;
    const char* expected;
  } cases[] = {
      {"style lines ended by CR alone",
       Page("<p>x</p>", "<style>p { color: red }\rh1 { color: blue }\r</style>"),
       "<style>\r\np { color: red }\r\nh1 { color: blue }\r\n</style>"},
      {"markup in a font name",
       Page("<p>x</p>", "<style>p { font-family: \"</head><p class=MsoToc1>\" }</style>"),
       "p { font-family: \"\\3C /head>\\3C p class=MsoToc1>\" }"},
      {"markup in a style section left open", Page("", "<style>p { margin: 0 }</head>"),
       "p { margin: 0 }\\3C /head>"},
      {"style rules inside a comment", Page("<p>x</p>", "<style><!-- p { margin: 0 } --></style>"),
       "<!-- p { margin: 0 } -->"},
      {"a paragraph style named like a table entry", Page("<p class=\"MsoToc1\">Не зміст</p>"),
       "<p class=MsoNormal>Не зміст</p>"},
      {"a meta element with its name last",
       Page("<p>x</p>", "<meta content=\"Іваненко\" name=\"author\">"),
       "<meta name=\"author\" content=\"Іваненко\">\r\n<title>"},
  };
  // Case by case: a lone CR becomes CR LF; "<" inside CSS becomes the CSS escape \3C plus a space;
  // a style section left open ends at </head>, which is itself escaped; comments in style stay; an
  // input class MsoToc1 becomes MsoNormal; and a meta's attributes are written name first,
  // followed by title.
  for (const Case& c : cases) {
    const std::string page = NormaliseWebPage(c.html);
    EXPECT_EQ(PageContractViolations(page, false), "") << c.name;
    EXPECT_TRUE(Holds(page, c.expected)) << c.name << "\n" << U(page);
  }
}

// Empty input, a lone html tag, undecodable bytes and an unclosed paragraph must each still yield
// a page that passes the contract.
TEST(PageNormaliser, EvenAnEmptyOrBrokenExportGivesAWholePage) {
  for (const char* html : {"", "<html>", "\xFF\xFE garbage <<<", "<p>loose text"}) {
    const std::string page = NormaliseWebPage(html);
    EXPECT_EQ(PageContractViolations(page, false), "") << html;
  }
}

} // namespace
} // namespace quarbel
