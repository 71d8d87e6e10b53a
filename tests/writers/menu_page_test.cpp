/*
 * Tests the classic menu writer. MenuBody turns leveled paragraph entries into nested table rows
 * with collapsible sub-lists. TakeTableOfContents lifts a Word table of contents out of a page,
 * and MenuTitle cuts the bracketed source path from an outline title. WriteMenuPage combines them
 * over a TextbookFolder: it rewrites pages and writes menu.html and qcstyle.css. The helper
 * constants and functions rebuild the exact fragments the writer emits, so each expected line is
 * assembled piece by piece.
 */
#include "writers/classic/menu_page.h"

#include "support/test_support.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

using namespace testing;

// Opens every entry row; the first cell, 18 by 18, holds either a toggle button or an empty leaf
// marker.
const std::string kRow = "<table><tr><td valign=\"top\" width=\"18\" height=\"18\">";
// Marker cell for an entry with no children.
const std::string kLeaf = "<div></div></td>";
// Opens the cell that holds the entry's title paragraph.
const std::string kContent = "<td valign=\"top\"><p>";
// Closes the row of a leaf entry.
const std::string kRowEnd = "</td></tr></table>";
// Closes one open sub-list together with the row that owns it; the writer emits one of these for
// each level it leaves.
const std::string kClose = "</div></td></tr></table>";

// The button numbered n calls shiftSubDiv(n), which pairs it with the sub-list SubList(n). Numbers
// run from 1 over the parent entries in menu order, so in the document tests the document is 1 and
// its first table-of-contents parent is 2.
std::string Toggle(int n) {
  const std::string id = std::to_string(n);
  return "<div id=\"subBtn" + id + "\" onClick=\"shiftSubDiv(" + id +
         ")\" style=\"background:url(img/plus.gif) no-repeat "
         "center;height:18px;width:18px\"></div></td>";
}
// The sub-list starts hidden; its number matches its toggle.
std::string SubList(int n) {
  return "<div id=\"subDiv" + std::to_string(n) + "\" style=\"display:none\">";
}
// An input paragraph; the digit after MsoTocX is the level.
std::string Item(int level, const char* title) {
  return "<p class=MsoTocX" + std::to_string(level) + "><span class=MsoHyperlink>" + title +
         "</span></p>";
}
// The title as it appears in the output: the input's <span> and closing </p>, while kContent
// supplies the opening <p>.
std::string Content(const char* title) {
  return "<span class=MsoHyperlink>" + std::string(title) + "</span></p>";
}

// A opens sub-list 1, which stays open across D1 and D2. The drop back to level 1 closes it at the
// end of D2's line, not on a line of its own.
TEST(MenuBody, NestsEntriesByLevel) {
  // Item A holding D1 and D2, then item E.
  const Lines body = MenuBody(Item(1, "A") + "\r\n" + Item(2, "D1") + "\r\n" + Item(2, "D2") +
                                  "\r\n" + Item(1, "E") + "\r\n",
                              ".gif");
  // There is one line per entry plus a final kClose line for the top level.
  const Lines expected = {kRow + Toggle(1) + kContent + Content("A") + SubList(1),
                          kRow + kLeaf + kContent + Content("D1") + kRowEnd,
                          kRow + kLeaf + kContent + Content("D2") + kRowEnd + kClose,
                          kRow + kLeaf + kContent + Content("E") + kRowEnd, kClose};
  EXPECT_EQ(body, expected);
}

// With no children, no toggles appear, yet the body still ends with one kClose line.
TEST(MenuBody, TopLevelOnlyAndJumpsOfTwoLevels) {
  EXPECT_EQ(MenuBody(Item(1, "a") + Item(1, "b"), ".gif"),
            (Lines{kRow + kLeaf + kContent + Content("a") + kRowEnd,
                   kRow + kLeaf + kContent + Content("b") + kRowEnd, kClose}));
  // The row that stands in for the skipped level 2 has zero height, no toggle, and a sub-list div
  // with no hiding style, so its contents stay visible once a's sub-list is opened.
  const std::string filler =
      "<table><tr><td valign=\"top\" width=\"18\" height=\"0\"><div></div></td>"
      "<td valign=\"top\"><p><div id=\"subDiv1\">";
  const Lines jump = MenuBody(Item(1, "a") + Item(3, "c"), ".gif");
  // There are three lines: a with its filler row, c, and the closing line.
  ASSERT_EQ(jump.size(), 3u);
  EXPECT_EQ(jump[0], kRow + Toggle(1) + kContent + Content("a") + SubList(1) + filler);
  // The closes run for the filler's div, a's sub-list and the top level.
  EXPECT_EQ(jump[2], kClose + kClose + kClose);
}

// Word's MsoToc paragraphs sit one level below the document entry that precedes them, so MsoToc1
// becomes a child of Doc.
TEST(MenuBody, TableOfContentsEntriesHangUnderTheirDocumentAndKeepTheirSpan) {
  const std::string doc = "<p class=MsoTocX1><span class=MsoHyperlink><a target=\"mainFrame\" "
                          "href=\"page3.html\">Doc</a></span></p>";
  // The line break inside the span tag must survive, because the output is cut from "<span"
  // onward.
  const std::string toc1 =
      "<p class=MsoToc1><span\r\nclass=MsoHyperlink><a href=\"#_Toc1\">T1</a></span></p>";
  // The paragraph's attributes and the text before the span ("<b>junk</b> ") are dropped.
  const std::string toc2 = "<p class=MsoToc2 style=x><b>junk</b> <span class=MsoHyperlink><a "
                           "href=\"#_Toc2\">T2</a></span></p>";
  const Lines body = MenuBody(doc + "\r\n" + toc1 + "\r\n" + toc2 + "\r\n", ".gif");
  ASSERT_EQ(body.size(), 4u);
  // T1 has T2 below it, so T1 gets toggle 2 after Doc's toggle 1.
  EXPECT_EQ(body[1], kRow + Toggle(2) + kContent +
                         "<span\r\nclass=MsoHyperlink><a href=\"#_Toc1\">T1</a></span></p>" +
                         SubList(2));
  EXPECT_EQ(body[2], kRow + kLeaf + kContent +
                         "<span class=MsoHyperlink><a href=\"#_Toc2\">T2</a></span></p>" + kRowEnd);
  // Three levels are closed: T1's sub-list, Doc's sub-list and the top level.
  EXPECT_EQ(body[3], kClose + kClose + kClose);
}

// The MsoTocHeading paragraph yields no row and shifts no numbering: the output matches the run
// without it, and its text appears on no line.
TEST(MenuBody, TheTitleOfATableOfContentsIsNoEntry) {
  const std::string doc = "<p class=MsoTocX1><span class=MsoHyperlink><a target=\"mainFrame\" "
                          "href=\"page1.html\">Doc</a></span></p>";
  const std::string title = W("<p class=MsoTocHeading>Зміст</p>");
  const std::string toc1 =
      "<p class=MsoToc1><span class=MsoHyperlink><a href=\"#_Toc1\">T1</a></span></p>";
  const Lines with = MenuBody(doc + "\r\n" + title + "\r\n" + toc1 + "\r\n", ".gif");
  EXPECT_EQ(with, MenuBody(doc + "\r\n" + toc1 + "\r\n", ".gif"));
  for (const std::string& line : with)
    EXPECT_EQ(line.find(W("Зміст")), std::string::npos) << U(line);
}

// The cases show that a table of contents is taken only when it comes before the first MsoNormal
// paragraph and is followed by one; the block includes its trailing CRLF. An empty string means
// MsoToc paragraphs exist but nothing was taken, and nullopt means the page has none. In both of
// those cases the page is unchanged.
TEST(TakeTableOfContents, TakesTheEntriesUpToTheFirstPlainParagraph) {
  struct Case {
    const char* page;
    std::optional<std::string> block;
    // The page after the call, which edits its argument in place.
    const char* left;
  } cases[] = {
      {"<head>\r\n<p class=MsoToc1>a</p>\r\n<p class=MsoNormal>x</p>",
       std::string("<p class=MsoToc1>a</p>\r\n"), "<head>\r\n<p class=MsoNormal>x</p>"},
      {"<p class=MsoNormal>x</p><p class=MsoToc1>a</p>", std::string(),
       "<p class=MsoNormal>x</p><p class=MsoToc1>a</p>"},
      {"<p class=MsoToc1>a</p>", std::string(), "<p class=MsoToc1>a</p>"},
      {"<p class=MsoNormal>x</p>", std::nullopt, "<p class=MsoNormal>x</p>"},
  };
  for (const Case& c : cases) {
    std::string page = c.page;
    EXPECT_EQ(TakeTableOfContents(page), c.block) << c.page;
    EXPECT_EQ(page, c.left) << c.page;
  }
}

// The cut is at a blank followed by '[', so "a[b]" keeps its bracket; a title without one comes
// back whole.
TEST(MenuTitle, IsTheTextBeforeTheBlankAndBracket) {
  EXPECT_EQ(MenuTitle("Lecture [ /a/b.doc ]"), "Lecture");
  EXPECT_EQ(MenuTitle("a[b] c [ /x.pdf ]"), "a[b] c");
  EXPECT_EQ(MenuTitle("Heading"), "Heading");
}

// Each test gets a fresh temporary folder. dir is declared before folder because members are built
// in declaration order and folder needs dir.path().
class MenuPageTest : public ::testing::Test {
protected:
  std::string File(const char* name) { return U(ReadFileBytes(dir / name)); }
  TempDir dir;
  TextbookFolder folder{dir.path()};
};

// The heading "Part" has no source and so no page; One, Two and Три map to page1 to page3. Only
// page3 has a table of contents placed before its first plain paragraph.
TEST_F(MenuPageTest, MovesAWordTableOfContentsIntoTheMenu) {
  const std::string page =
      "<head>\r\n<p class=MsoToc1><span class=MsoHyperlink><a href=\"#_Toc1\">T1</a></span></p>\r\n"
      "<p class=MsoToc2><span class=MsoHyperlink><a href=\"#_Toc2\">T2</a></span></p>\r\n"
      "<p class=MsoNormal>Body</p>\r\n</body>\r\n";
  folder.WriteText("page1.html", "<p class=MsoNormal>first</p>", OutputEncoding::Cp1251);
  // The table of contents here comes after a plain paragraph, so the page must be left exactly as
  // written.
  folder.WriteText("page2.html", "<p class=MsoNormal>x</p><p class=MsoToc1>stays</p>",
                   OutputEncoding::Cp1251);
  folder.WriteText("page3.html", page, OutputEncoding::Cp1251);
  const Outline outline = {{0, "Part"},
                           {1, "One [ /a/one.pdf ]"},
                           {1, "Two [ /a/two.doc ]"},
                           {0, W("Три [ /a/three.docx ]")}};
  MenuOptions options;
  options.titlePage = true;
  options.authorPage = true;
  // The extension is used with its case intact, as img/home.JPG.
  options.homeExtension = ".JPG";
  WriteMenuPage(outline, folder, options);

  // Only the table-of-contents block and its CRLF are gone; the rest is unchanged byte for byte.
  EXPECT_EQ(File("page3.html"), "<head>\r\n<p class=MsoNormal>Body</p>\r\n</body>\r\n");
  EXPECT_EQ(File("page2.html"), "<p class=MsoNormal>x</p><p class=MsoToc1>stays</p>");
  const std::string menu = File("menu.html");
  // The menu is checked by fragments. Part takes toggle 1, so Три gets 2 and T1 gets 3. The
  // entries taken from page3 gain target="mainFrame" and a "page3.html#" prefix. The last row then
  // closes T1's sub-list, Три's sub-list and the top level.
  for (const std::string& expected :
       {std::string("<link type=\"text/css\" rel=\"StyleSheet\" href=\"menu.css\"/>\r\n<script"),
        std::string("<body>\r\n<P Align=Center>\r\n<A Target=\"mainFrame\" "
                    "Href=\"title.html\"><IMG SRC=\"img/home.JPG\" Alt=\"Титульна "
                    "сторінка\"></A><BR></P>\r\n"),
        kRow + Toggle(2) + kContent +
            "<span class=MsoHyperlink><a target=\"mainFrame\" "
            "href=\"page3.html\">Три</a></span></p>" +
            SubList(2),
        kRow + Toggle(3) + kContent +
            "<span class=MsoHyperlink><a target=\"mainFrame\" "
            "href=\"page3.html#_Toc1\">T1</a></span></p>" +
            SubList(3),
        kRow + kLeaf + kContent +
            "<span class=MsoHyperlink><a target=\"mainFrame\" "
            "href=\"page3.html#_Toc2\">T2</a></span></p>" +
            kRowEnd + "\r\n" + kClose + kClose + kClose + "\r\n",
        std::string("<A Target=\"mainFrame\" Href=\"about.html\">Інформація про "
                    "автора</A><BR>\r\n</body>\r\n</Html>\r\n")})
    EXPECT_NE(menu.find(expected), std::string::npos) << expected;
  // The style sheet has a fixed content: one rule each for MsoToc0 through MsoToc7.
  EXPECT_EQ(File("qcstyle.css"), "body, td {font-family:Verdana,Tahoma;font-size:13px;} \r\n"
                                 ".MsoToc0 {margin:4px;text-decoration:none;}\r\n.MsoToc1 "
                                 "{margin:4px;text-decoration:none;}\r\n"
                                 ".MsoToc2 {margin:4px;text-decoration:none;}\r\n.MsoToc3 "
                                 "{margin:4px;text-decoration:none;}\r\n"
                                 ".MsoToc4 {margin:4px;text-decoration:none;}\r\n.MsoToc5 "
                                 "{margin:4px;text-decoration:none;}\r\n"
                                 ".MsoToc6 {margin:4px;text-decoration:none;}\r\n.MsoToc7 "
                                 "{margin:4px;text-decoration:none;}\r\n");
}

TEST_F(MenuPageTest, WithoutToggleButtonsForAFlatCourseAndWithoutHomeOrAuthorLinks) {
  folder.WriteText("page1.html", "x", OutputEncoding::Cp1251);
  folder.WriteText("page2.html", "y", OutputEncoding::Cp1251);
  // Default options turn off both the title-page link and the author link.
  WriteMenuPage({{0, "a [ /a.pdf ]"}, {0, "b [ /b.pdf ]"}}, folder, MenuOptions{});
  const std::string menu = File("menu.html");
  EXPECT_EQ(menu.find("id=\"subBtn"), std::string::npos);
  EXPECT_EQ(menu.find("title.html"), std::string::npos);
  EXPECT_EQ(menu.find("about.html"), std::string::npos);
  // Even a flat menu ends with the single top-level close right before </body>.
  EXPECT_NE(menu.find("\r\n" + kClose + "\r\n</body>"), std::string::npos);
}

// The outline names two documents, but only page1 exists, so writing the menu must throw; any
// std::exception is accepted.
TEST_F(MenuPageTest, APageThatWasNotWrittenIsAnError) {
  folder.WriteText("page1.html", "x", OutputEncoding::Cp1251);
  EXPECT_THROW(WriteMenuPage({{0, "a [ /a.pdf ]"}, {0, "b [ /b.pdf ]"}}, folder, MenuOptions{}),
               std::exception);
}

} // namespace
} // namespace quarbel
