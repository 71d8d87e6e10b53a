// The word processor for real: our helper with LibreOffice, on documents the tests write.
#include "wordproc/libreoffice_word_processor.h"

#include "generator/generate_textbook.h"
#include "structure/structure_file.h"
#include "support/compound_file.h"
#include "support/kept_documents.h"
#include "support/test_support.h"
#include "support/toc_fixtures.h"
#include "support/word_fixtures.h"
#include "support/zip_writer.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "wordproc/page_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const fs::path kProgram = QUARBEL_PROGRAM_DIR;
const fs::path kProfiles = QUARBEL_BUILD_DIR "/test-libreoffice-profiles";
const fs::path kDocuments = QUARBEL_BUILD_DIR "/test-word-documents";

// kill with signal 0 sends nothing and only checks the process. ESRCH means there is no such
// process. EPERM means the process exists but belongs to someone else, so it does not count as
// gone. A zombie that nobody has collected still answers kill, so it is not gone either.
bool ProcessGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Processes of a process group that still run. Ended ones that nobody has collected yet
// (zombies, which a container's first process may never collect) do not count.
int LiveProcessesInGroup(pid_t group) {
  // Every entry of /proc is tried. Entries that are not processes have no readable stat file, so
  // getline fails and they are skipped.
  int live = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat))
      continue;
    // The command name in parentheses may hold blanks or ')'. The fields are therefore read after
    // the last ')', and close + 2 skips ") ". Example: "812 (soffice.bin) S 1 812 …" leaves "S 1
    // 812 …", which gives state S, parent 1 and group 812.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
      continue;
    std::istringstream fields(stat.substr(close + 2));
    char state = 0;
    long parent = 0, pgrp = 0;
    fields >> state >> parent >> pgrp;
    // Callers pass the helper's pid as the group. The count therefore finds the helper's children
    // only when the helper leads a process group whose id is its own pid.
    if (pgrp == group && state != 'Z')
      ++live;
  }
  return live;
}

// Most tests pass nothing and get the real helper that the build made. The failing-helper tests
// pass a shell script instead. Every option set starts with the shared profiles folder; one test
// replaces it.
HelperOptions Options(fs::path helper = kProgram / "quarbel-wordproc") {
  HelperOptions options;
  options.helper = std::move(helper);
  options.profiles = kProfiles;
  return options;
}

// SetUpTestSuite runs once per test process. Each test gets a fresh `out` folder, which Convert
// writes into.
class WordProcessorTest : public ::testing::Test {
protected:
  // The documents: a .docx in Word's shape, and .doc and .rtf that LibreOffice makes from it.
  // They are kept in the build folder, so that every test process of the suite (and every
  // build) does not convert them again; a lock keeps parallel test processes apart.
  static void SetUpTestSuite() {
    // Each Write's result is handed to the Convert calls made from that same source. This ties
    // every derived .doc or .rtf file to the .docx or .fodt it comes from.
    KeptDocuments kept(kDocuments, kProfiles);
    // If the icon cannot be read, the stream yields nothing and the fixture simply has empty
    // picture bytes.
    std::ifstream png(kProgram / "Icons" / "Software" / "PDF.PNG", std::ios::binary);
    WordFixture fixture;
    fixture.pictureBytes.assign(std::istreambuf_iterator<char>(png), {});
    const bool course = kept.Write("Курс.docx", MakeDocx(fixture));
    kept.Convert("Курс.docx", course, "doc");
    kept.Convert("Курс.docx", course, "rtf");
    // intro and plain copy the whole fixture, picture included, and change one flag each. They are
    // only written, never converted, so only their .docx form exists.
    WordFixture intro = fixture;
    intro.paragraphBeforeContents = true;
    kept.Write("intro.docx", MakeDocx(intro));
    WordFixture plain = fixture;
    plain.tableOfContents = false;
    kept.Write("plain.docx", MakeDocx(plain));

    // The reviewed document starts from a default fixture, so it has no picture. Its Write result
    // goes straight into the Convert to .doc.
    WordFixture reviewed;
    reviewed.reviewerComment = true;
    reviewed.trackedChanges = true;
    kept.Convert("Рецензія.docx", kept.Write("Рецензія.docx", MakeDocx(reviewed)), "doc");
    WordFixture older;
    older.titleAboveContents = true;
    older.contentsHyperlinks = false;
    older.textBox = true;
    kept.Write("old-toc.docx", MakeDocx(older));
    // The table made by LibreOffice itself is saved back as .docx and .doc. This lets the tests
    // see LibreOffice's own contents table in Word's formats.
    const bool lo = kept.Write("lo-toc.fodt", MakeFlatOdt());
    kept.Convert("lo-toc.fodt", lo, "docx");
    kept.Convert("lo-toc.fodt", lo, "doc");
    // The RTF has no {\rtf1 header, only a group with a paragraph.
    // SpacesOfFormattedRunsTextBoxesAndRtfFragments expects it read as RTF anyway.
    kept.Write("fragment.rtf", "{\\pard Bare {\\b fragment}\\par}\r\n");
    for (const auto& [name, kind] : TocKinds())
      kept.Write(name, MakeTocDocx(kind));
  }

  // The same list drives both writing the documents in SetUpTestSuite and checking them in
  // TablesOfContentsOfRealDocumentsReachTheMenu. A kind added here is therefore both made and
  // tested.
  static std::vector<std::pair<std::string, TocKind>> TocKinds() {
    return {{"toc-word2013.docx", TocKind::Word2013},
            {"toc-russian-ids.docx", TocKind::RussianStyleIds},
            {"toc-strict.docx", TocKind::Strict},
            {"toc-cyrillic-bookmarks.docx", TocKind::CyrillicBookmarks},
            {"toc-bookmarks-around.docx", TocKind::BookmarksAround},
            {"toc-translated-heading-names.docx", TocKind::TranslatedHeadingNames},
            {"toc-outline-level-styles.docx", TocKind::OutlineLevelStyles}};
  }

  fs::path Document(const char* name) { return kDocuments / name; }

  // Converts one document into a page in a fresh output folder and gives the page.
  std::string Convert(LibreOfficeWordProcessor& word, const fs::path& document) {
    // The page is always page1.html in `out`, so each call overwrites the previous page. The
    // folder is not emptied, so picture files from earlier calls stay beside it.
    word.open(document);
    word.saveAsWebPage(out / "page1.html");
    word.close();
    return ReadFileBytes(out / "page1.html");
  }

  TempDir out;
};

TEST_F(WordProcessorTest, WordDocumentsOfEveryFormatBecomePagesWithTheirTableOfContents) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  for (const char* name : {"Курс.docx", "Курс.doc", "Курс.rtf"}) {
    SCOPED_TRACE(name);
    const std::string page = Convert(word, Document(name));
    // The second argument is true for documents that have a table of contents; plain.docx passes
    // false.
    EXPECT_EQ(PageContractViolations(page, true), "");
    const std::vector<TocLine> entries = TocLines(page);
    ASSERT_EQ(entries.size(), FixtureHeadings().size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].level, FixtureHeadings()[i].level);
      EXPECT_EQ(U(entries[i].title), FixtureHeadings()[i].title);
      // Each entry's anchor must exist in the page as an empty named anchor, or the menu link
      // would lead nowhere.
      EXPECT_NE(page.find("<a name=\"" + entries[i].anchor + "\"></a>"), std::string::npos);
    }
    // Searches go through W(...) and titles through U(...), so both sides of each comparison are
    // in the same encoding. The "≈" sign is expected as the numeric reference &#8776;.
    for (const char* text : {"ґрунтовні", "<b>енергія</b>", "&#8776;", "Величина", "<li>",
                             "Закон відомий з античності."})
      EXPECT_NE(page.find(W(text)), std::string::npos) << text;

    // The picture is a file beside the page, and the page shows it.
    const size_t img = page.find("<img src=\"");
    ASSERT_NE(img, std::string::npos);
    // 10 is the length of `<img src="`, so start is the first character of the file name, and the
    // name runs to the next quote. Example: `<img src="a.png"` gives "a.png".
    const size_t start = img + 10;
    const std::string picture = page.substr(start, page.find('"', start) - start);
    EXPECT_TRUE(fs::is_regular_file(out / picture)) << picture;
  }
  word.quit();
}

TEST_F(WordProcessorTest, WithoutTableOfContentsOrWithAParagraphBeforeIt) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  EXPECT_EQ(PageContractViolations(Convert(word, Document("plain.docx")), false), "");
  const std::string page = Convert(word, Document("intro.docx"));
  EXPECT_EQ(TocLines(page).size(), FixtureHeadings().size());
  // If the page had no MsoNormal paragraph, find would return npos and this check would fail. The
  // intro paragraph must come first.
  EXPECT_LT(page.find("<p class=MsoNormal"), page.find("<p class=MsoToc"));
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The text a student reads: the page without its markup, blanks collapsed.
std::string ReadableText(const std::string& page) {
  // Text is taken from "<body" on, so the head's title and styles are not counted. A page without
  // "<body" makes substr throw std::out_of_range.
  std::string text;
  // Tags are dropped without leaving a blank, so "a<b>b</b>" reads "ab". Entities stay undecoded.
  bool tag = false;
  for (const char c : page.substr(page.find("<body"))) {
    if (c == '<')
      tag = true;
    else if (c == '>')
      tag = false;
    else if (!tag)
      text += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
  }
  // Leading blanks are dropped and runs of blanks become one. A single trailing blank can remain.
  // Example: "  a   b " becomes "a b ".
  std::string collapsed;
  for (const char c : text) {
    if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' '))
      collapsed += c;
  }
  return collapsed;
}

TEST_F(WordProcessorTest, ReviewedDocumentsConvertWithoutCommentsAndWithTheirChangesAccepted) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  for (const char* name : {"Рецензія.docx", "Рецензія.doc"}) {
    SCOPED_TRACE(name);
    std::string page;
    // ErrorOf gives "<no error>" when the call throws nothing. Asserting that here keeps the text
    // checks from running on an empty page.
    ASSERT_EQ(ErrorOf([&] { page = Convert(word, Document(name)); }), "<no error>");
    EXPECT_EQ(PageContractViolations(page, true), "");
    const std::string text = U(ReadableText(page));
    EXPECT_NE(text.find("Фізика вивчає ґрунтовні закони природи"), std::string::npos);
    // No comment text, the inserted text present and the deleted text absent: together these show
    // the tracked changes were accepted, not merely shown.
    EXPECT_EQ(text.find(kCommentText), std::string::npos) << "the comment shows";
    EXPECT_NE(text.find(std::string("Зміни: ") + kInsertedText), std::string::npos) << text;
    EXPECT_EQ(text.find(kDeletedText), std::string::npos) << "a deletion shows";
  }
}

TEST_F(WordProcessorTest, NothingIsEverWrittenBesideTheDocuments) {
  TempDir documents;
  for (const char* name :
       {"Курс.docx", "Рецензія.docx", "Рецензія.doc", "lo-toc.doc", "fragment.rtf"})
    fs::copy_file(Document(name), documents / name);
  // The first 700 bytes of a real .docx followed by 300 zero bytes. The file begins like a
  // document but cannot be opened.
  WriteBytes(documents / "corrupt.docx", MakeDocx({}).substr(0, 700) + std::string(300, '\0'));
  // The lambda lists the folder anew on every call, so each check sees the folder as it is at that
  // moment.
  const auto listing = [&documents] { return Listing(documents.path()); };
  const std::vector<std::string> before = listing();

  // A profile of its own: what keeps LibreOffice from writing lock files must come from the
  // helper, not from a profile that an earlier run left behind.
  TempDir profiles;
  HelperOptions options = Options();
  options.profiles = profiles.path();
  LibreOfficeWordProcessor word(options);
  ASSERT_TRUE(word.start());
  // The loop goes over `before`, which includes corrupt.docx. Only that file is allowed to fail to
  // open; any other error fails the test with its text.
  for (const std::string& name : before) {
    SCOPED_TRACE(name);
    const std::string error = ErrorOf([&] { word.open(documents / name); });
    // The check runs while the document is open, because that is when LibreOffice normally leaves
    // a lock file beside the document it has open.
    EXPECT_EQ(listing(), before) << "while open";
    if (error == "<no error>") {
      word.saveAsWebPage(out / "page1.html");
      word.close();
    } else {
      EXPECT_EQ(name, "corrupt.docx") << error;
    }
    EXPECT_EQ(listing(), before) << "after close";
  }
}

TEST_F(WordProcessorTest, ATableOfContentsUnderItsTitleReachesTheEntries) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  // Made in LibreOffice: a title, a subtitle, "Зміст" and three heading levels.
  for (const char* name : {"lo-toc.docx", "lo-toc.doc"}) {
    SCOPED_TRACE(name);
    const std::string page = Convert(word, Document(name));
    EXPECT_EQ(PageContractViolations(page, true), "");
    const std::vector<TocLine> entries = TocLines(page);
    ASSERT_EQ(entries.size(), LoHeadings().size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].level, LoHeadings()[i].level);
      EXPECT_EQ(U(entries[i].title), LoHeadings()[i].title); // no page number
      EXPECT_NE(page.find("<a name=\"" + entries[i].anchor + "\"></a>"), std::string::npos);
    }
    EXPECT_NE(page.find(W("<p class=MsoTocHeading>Зміст</p>")), std::string::npos);
    EXPECT_NE(page.find("<p class=MsoTitle"), std::string::npos);
    EXPECT_NE(page.find("<p class=MsoSubtitle"), std::string::npos);
    // The contents come before the first body paragraph, so the title, subtitle and "Зміст" sit
    // above it and not among the text.
    EXPECT_LT(page.find("<p class=MsoToc"), page.find("<p class=MsoNormal"));
  }

  // Made in Word with an older table: no links, no bookmarks on the headings.
  const std::string page = Convert(word, Document("old-toc.docx"));
  EXPECT_EQ(PageContractViolations(page, true), "");
  const std::vector<TocLine> entries = TocLines(page);
  ASSERT_EQ(entries.size(), FixtureHeadings().size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].level, FixtureHeadings()[i].level);
    EXPECT_EQ(U(entries[i].title), FixtureHeadings()[i].title);
    // The old table has no bookmarks on its headings, so its anchors were added by the conversion.
    // They must stand right where each heading begins.
    const size_t anchor = page.find("<a name=\"" + entries[i].anchor + "\"></a>");
    ASSERT_NE(anchor, std::string::npos) << entries[i].anchor;
    // 15 is the length of `<a name=""></a>` without the anchor name: 9 for `<a name="`, 2 for `">`
    // and 4 for `</a>`. The comparison therefore starts just after the anchor and checks that the
    // title follows at once.
    EXPECT_EQ(page.compare(anchor + entries[i].anchor.size() + 15, entries[i].title.size(),
                           entries[i].title),
              0)
        << "the anchor stands at the start of its heading";
  }
  EXPECT_LT(page.find("<p class=MsoToc"), page.find("<p class=MsoNormal"));
}

TEST_F(WordProcessorTest, TablesOfContentsOfRealDocumentsReachTheMenu) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  for (const auto& [name, kind] : TocKinds()) {
    SCOPED_TRACE(name);
    const std::string page = Convert(word, Document(name.c_str()));
    EXPECT_EQ(PageContractViolations(page, true), "");
    const std::vector<TocLine> entries = TocLines(page);
    ASSERT_EQ(entries.size(), FixtureHeadings().size()) << U(page);
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].level, FixtureHeadings()[i].level);
      EXPECT_EQ(U(entries[i].title), FixtureHeadings()[i].title);
      // The entry leads to its heading, which the page shows as a heading of its level.
      const std::string anchor = "<a name=\"" + entries[i].anchor + "\"></a>";
      const size_t at = page.find(anchor);
      ASSERT_NE(at, std::string::npos) << entries[i].anchor;
      // The nearest "<h" before the anchor is taken as the heading's opening tag. The character
      // after it must be the level digit, for example '2' in "<h2" for a level-2 entry.
      const size_t open = page.rfind("<h", at);
      ASSERT_NE(open, std::string::npos);
      EXPECT_EQ(page[open + 2], static_cast<char>('0' + FixtureHeadings()[i].level));
      // The opening tag's '>' is at or before the anchor, and "</h" comes after it, so the anchor
      // lies inside the heading element.
      EXPECT_LT(page.find('>', open), at + 1) << "the anchor is in the heading";
      EXPECT_GT(page.find("</h", open), at);
    }
  }
  word.quit();
}

TEST_F(WordProcessorTest, SpacesOfFormattedRunsTextBoxesAndRtfFragments) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  const std::string course = U(ReadableText(Convert(word, Document("Курс.docx"))));
  // "Перше друге" checks that the blank between two differently formatted runs survives the
  // conversion.
  EXPECT_NE(course.find("Перше друге"), std::string::npos) << course;
  EXPECT_NE(course.find("SECTION 1 Introduction"), std::string::npos) << course;

  // A text box: its caption shows, the empty picture LibreOffice draws for its box does not.
  for (const auto& entry : fs::directory_iterator(out.path()))
    fs::remove_all(entry.path());
  // `out` was emptied first, so every file now in it comes from this one conversion. That lets the
  // loop below catch any file that no page shows.
  const std::string boxed = Convert(word, Document("old-toc.docx"));
  EXPECT_NE(boxed.find(W(kCaptionText)), std::string::npos);
  EXPECT_EQ(boxed.find("name=\"Shape"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(out.path())) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file == "page1.html" || boxed.find(file) != std::string::npos)
        << file << " is left in the textbook but no page shows it";
  }

  // RTF without its header, as some programs write it: read as RTF, not shown as code.
  const std::string fragment = Convert(word, Document("fragment.rtf"));
  // The bold run must come out as <b> markup, and no RTF control word may leak into the page as
  // text.
  EXPECT_NE(fragment.find("Bare <b>fragment</b>"), std::string::npos) << fragment;
  EXPECT_EQ(fragment.find("\\pard"), std::string::npos);
}

TEST_F(WordProcessorTest, ACourseOfEveryKindOfDocumentConvertsAndLeavesNothingBesideThem) {
  TempDir documents;
  Outline nodes;
  for (const char* name :
       {"Курс.docx", "Курс.doc", "Курс.rtf", "plain.docx", "intro.docx", "Рецензія.docx",
        "Рецензія.doc", "old-toc.docx", "lo-toc.docx", "lo-toc.doc", "fragment.rtf"}) {
    fs::copy_file(Document(name), documents / name);
    nodes.push_back(
        {0, W(fs::path(name).filename().string()) + " [ " + W((documents / name).string()) + " ]"});
  }
  // Each document becomes a top-level node written as "name [ path ]". Every name and path goes
  // through W.
  WriteStructureFile(out / "course.QCT", nodes);
  const std::vector<std::string> listing = Listing(documents.path());
  const std::string command = std::string("'") + (kProgram / "quarbel-convert").string() +
                              "' --yes '" + (out / "course.QCT").string() + "' '" +
                              (out / "book").string() + "' >/dev/null 2>'" +
                              (out / "err.txt").string() + "'";
  // std::system runs the line through the shell. The single quotes keep Cyrillic names and blanks
  // in the paths as one argument each.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(out / "err.txt");
  // The documents folder listing must be unchanged after the whole course is converted: nothing is
  // added and nothing is removed.
  EXPECT_EQ(Listing(documents.path()), listing);
  const std::string menu = ReadFileBytes(out / "book" / "menu.html");
  for (const FixtureHeading& heading : LoHeadings())
    EXPECT_NE(menu.find(W(heading.title) + "</a>"), std::string::npos) << heading.title;
  // Every LibreOffice heading reaches the menu as link text, while the "Зміст" title of the
  // contents must not become a menu entry.
  EXPECT_EQ(menu.find(W(">Зміст<")), std::string::npos);
}

TEST_F(WordProcessorTest, LineBreaksInPathsNeverReachAnotherFile) {
  // An output folder "victim<newline>x" beside an existing file "victim": once the command
  // line to the helper was cut at the break and LibreOffice wrote over "victim".
  WriteBytes(out / "victim", "the teacher's file");
  WriteStructureFile(out / "course.QCT",
                     {{0, W("Лекція [ " + Document("plain.docx").string() + " ]")}});
  // The output path holds a real line break inside single quotes, so the shell hands it to the
  // converter as one argument, break and all.
  const std::string command = std::string("'") + (kProgram / "quarbel-convert").string() + "' '" +
                              (out / "course.QCT").string() + "' '" + (out / "victim\nx").string() +
                              "' >/dev/null 2>'" + (out / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(out / "err.txt");
  // The existing file "victim" keeps its bytes, and the page lands in the folder whose name
  // contains the break.
  EXPECT_EQ(ReadFileBytes(out / "victim"), "the teacher's file");
  EXPECT_NE(ReadFileBytes(out / "victim\nx" / "page1.html").find(W("ґрунтовні")),
            std::string::npos);

  // A document whose name holds a line break is the document that is read.
  TempDir documents;
  fs::copy_file(Document("Рецензія.docx"), documents / "lecture\none.docx");
  // "lecture" holds plain.docx and has no inserted text. A name cut at the break would read it,
  // and the check below would fail.
  fs::copy_file(Document("plain.docx"), documents / "lecture");
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  const std::string page = Convert(word, documents / "lecture\none.docx");
  EXPECT_NE(page.find(W(kInsertedText)), std::string::npos);
}

TEST_F(WordProcessorTest, AKilledConverterLeavesTheChosenFolderAsItWas) {
  const fs::path folder = out / "book";
  fs::create_directories(folder);
  WriteBytes(folder / "page1.html", "the teacher's page");
  WriteStructureFile(out / "course.QCT",
                     {{0, W("Лекція [ " + Document("Курс.docx").string() + " ]")},
                      {0, W("Огляд [ " + Document("plain.docx").string() + " ]")}});
  // The converter is started directly, without a shell, so the pid that gets killed is the
  // converter's own. Only stdout and stderr are sent to /dev/null.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string convert = (kProgram / "quarbel-convert").string();
    const std::string course = (out / "course.QCT").string();
    ::execl(convert.c_str(), convert.c_str(), course.c_str(), folder.c_str(), nullptr);
    ::_exit(127);
  }
  // Killed while the word processor works: the staging folder is there, the textbook is not.
  for (int i = 0; i < 300; ++i) {
    bool staging = false;
    for (const auto& entry : fs::directory_iterator(out.path()))
      staging = staging || entry.path().filename().string().rfind(".book.quarbel-", 0) == 0;
    if (staging)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The extra 300 ms gives the word processor time to be at work on a document before the SIGKILL.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // If the converter exited on its own, the test could not tell whether a kill leaves the folder
  // untouched, so it stops here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before it was killed";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The chosen folder keeps only the teacher's page with its old bytes. Nothing from the
  // unfinished conversion reaches it.
  EXPECT_EQ(names, std::vector<std::string>{"page1.html"});
  EXPECT_EQ(ReadFileBytes(folder / "page1.html"), "the teacher's page");
}

TEST_F(WordProcessorTest, BadDocumentsFailOneByOneAndTheWordProcessorGoesOn) {
  WriteBytes(out / "corrupt.docx", MakeDocx({}).substr(0, 700) + std::string(300, '\0'));
  WriteBytes(out / "notes.doc", "Just a few lines of plain text.\n");
  // Byte i is (i × 7919 + 13) mod 251, so the file starts 13, 151, … and never begins with a zip's
  // 'P' or a compound file's 0xD0.
  std::string random(3000, '\0');
  for (size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteBytes(out / "random.docx", random);
  // A password-protected package: a compound file with the encryption streams.
  const std::string info =
      std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) +
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\"/>";
  // A compound file holding EncryptionInfo and EncryptedPackage streams is how Office stores a
  // password-protected .docx.
  WriteBytes(out / "secret.docx",
             CompoundFile({{"EncryptionInfo", info}, {"EncryptedPackage", std::string(64, 'x')}}));
  // A binary Word document whose header marks it encrypted (fEncrypted in the FIB's flags).
  WriteBytes(out / "secret.doc",
             CompoundFile({{"WordDocument", std::string("\xEC\xA5\xC1\x00\x00\x00\x09\x04"
                                                        "\x00\x00\x00\x01",
                                                        12) +
                                                std::string(500, '\0')},
                           {"1Table", std::string(64, 'x')}}));
  // An OpenDocument text whose parts are encrypted.
  WriteBytes(out / "secret.odt",
             ZipArchive({{"mimetype", "application/vnd.oasis.opendocument.text"},
                         {"META-INF/manifest.xml",
                          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:"
                          "xmlns:manifest:1.0\"><manifest:file-entry manifest:full-path="
                          "\"content.xml\" manifest:media-type=\"text/xml\"><manifest:"
                          "encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:"
                          "checksum=\"AAAA\"/></manifest:file-entry></manifest:manifest>"},
                         {"content.xml", std::string(64, 'x')}}));

  // Each case pairs a file with part of the error it must raise. missing.docx is never written, so
  // it tests a path that does not exist.
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"missing.docx", "Не вдалося знайти документ"},
      {"corrupt.docx", "Не вдалося відкрити документ"},
      {"notes.doc", "не є документом Word"},
      {"random.docx", "не є документом Word"},
      {"secret.docx", "захищено паролем. Збережіть його без пароля й повторіть конвертування."},
      {"secret.doc", "захищено паролем."},
      {"secret.odt", "захищено паролем."},
  };
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  // After each failure the same started word processor must still convert plain.docx in full. A
  // bad document ends only its own conversion.
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf([&] { word.open(out / c.file); }).find(c.error), std::string::npos) << c.file;
    EXPECT_EQ(PageContractViolations(Convert(word, Document("plain.docx")), false), "") << c.file;
  }
}

TEST_F(WordProcessorTest, AKilledHelperFailsItsDocumentAndTheNextOneGetsANewHelper) {
  LibreOfficeWordProcessor word(Options());
  ASSERT_TRUE(word.start());
  word.open(Document("plain.docx"));
  // The helper is killed while a document is open in it, so the next call, saving, is the one that
  // meets the dead helper.
  const pid_t first = word.helperProcess();
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  EXPECT_EQ(ErrorOf([&] { word.saveAsWebPage(out / "page1.html"); }),
            "Текстовий процесор несподівано завершив роботу.");
  EXPECT_TRUE(ProcessGone(first));
  std::string page;
  // Convert is expected to succeed after the crash, which means open starts a new helper with a
  // different pid.
  ASSERT_EQ(ErrorOf([&] { page = Convert(word, Document("Курс.docx")); }), "<no error>");
  EXPECT_EQ(PageContractViolations(page, true), "");
  EXPECT_NE(word.helperProcess(), first);
}

TEST_F(WordProcessorTest, QuitEndsTheHelperAndEverythingItStarted) {
  pid_t helper = 0;
  {
    LibreOfficeWordProcessor word(Options());
    ASSERT_TRUE(word.start());
    helper = word.helperProcess();
    Convert(word, Document("plain.docx"));
    word.quit();
    // helperProcess returns 0 once quit has ended the helper. A second quit on an object in that
    // state must not throw.
    EXPECT_EQ(word.helperProcess(), 0);
    EXPECT_TRUE(ProcessGone(helper));
    // LibreOffice runs as children of the helper. None of them may outlive the helper in its
    // process group.
    EXPECT_EQ(LiveProcessesInGroup(helper), 0) << "a process of the helper's group is left";
    word.quit(); // twice is harmless
  }
  {
    LibreOfficeWordProcessor word(Options());
    ASSERT_TRUE(word.start());
    helper = word.helperProcess();
  } // the end of the object ends the helper too
  // The second object was never quit, so only its destructor can have ended the helper and its
  // group.
  EXPECT_TRUE(ProcessGone(helper));
  EXPECT_EQ(LiveProcessesInGroup(helper), 0);
}

// Stand-ins for the helper, to see the client deal with each way a helper can fail.
fs::path FakeHelper(const TempDir& dir, const char* name, const std::string& script) {
  // Each script gets its own name in the test's folder. chmod 0755 lets the client run it directly
  // through its #! line.
  const fs::path path = dir / name;
  WriteBytes(path, "#!/bin/sh\n" + script);
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST_F(WordProcessorTest, HelpersThatFailAreEndedAndReported) {
  {
    // The script prints a line other than a ready answer and exits, so start reports failure by
    // returning false instead of throwing.
    LibreOfficeWordProcessor word(Options(FakeHelper(out, "missing", "echo 'missing not here'\n")));
    EXPECT_FALSE(word.start()); // no LibreOffice: no word processor
  }
  {
    // The script never answers, so start runs into startLimit, throws, and leaves no helper
    // process behind.
    HelperOptions options = Options(FakeHelper(out, "silent", "exec sleep 60\n"));
    options.startLimit = std::chrono::milliseconds(300);
    LibreOfficeWordProcessor word(options);
    EXPECT_EQ(ErrorOf([&] { word.start(); }),
              "Текстовий процесор не відповідав 1 с; його роботу завершено.");
    EXPECT_EQ(word.helperProcess(), 0);
  }
  {
    // The script says ready and reads one request, then sleeps. The open call runs into callLimit,
    // and the stuck helper is ended.
    HelperOptions options =
        Options(FakeHelper(out, "stuck", "echo ready\nread line\nexec sleep 60\n"));
    options.callLimit = std::chrono::milliseconds(300);
    LibreOfficeWordProcessor word(options);
    ASSERT_TRUE(word.start());
    const pid_t stuck = word.helperProcess();
    EXPECT_EQ(ErrorOf([&] { word.open(Document("plain.docx")); }),
              "Текстовий процесор не відповідав 1 с; його роботу завершено.");
    EXPECT_TRUE(ProcessGone(stuck));
  }
  {
    // A LibreOffice without Writer's window layouts cannot open a document with comments;
    // the teacher learns which package is missing.
    LibreOfficeWordProcessor word(Options(FakeHelper(
        out, "nogui",
        "echo ready\nread line\necho 'error writer-ui-missing loadComponentFromURL returned an "
        "empty reference'\nread line\n")));
    // The script answers the open request with an error line carrying "writer-ui-missing". The
    // client turns this into a message that names the package to install.
    ASSERT_TRUE(word.start());
    EXPECT_EQ(ErrorOf([&] { word.open(Document("Рецензія.docx")); }),
              "Не вдалося відкрити документ \"" + Document("Рецензія.docx").string() +
                  "\": встановлений LibreOffice Writer не має вікон, потрібних для документів з "
                  "примітками. Встановіть пакет libreoffice-writer замість "
                  "libreoffice-writer-nogui.");
  }
  {
    // A LibreOffice without its formula module would drop every formula of a document: a
    // document with formulas fails and names the package; one without converts as before.
    TempDir documents;
    // The RTF holds a math group. The plain RTF beside it has none, so only the first may fail on
    // this helper.
    WriteBytes(documents / "Рівняння.rtf", "{\\rtf1{\\mmath{\\*\\moMath x}}\\par}");
    WriteBytes(documents / "Текст.rtf", "{\\rtf1 Text\\par}");
    LibreOfficeWordProcessor word(Options(FakeHelper(
        out, "no-formulas", "echo 'ready no-formulas'\nwhile read line; do echo ok; done\n")));
    ASSERT_TRUE(word.start());
    EXPECT_FALSE(word.readsFormulas());
    EXPECT_EQ(ErrorOf([&] { word.open(documents / "Рівняння.rtf"); }),
              "Документ \"" + (documents / "Рівняння.rtf").string() +
                  "\" містить формули, а встановлений LibreOffice не може їх прочитати: бракує "
                  "його модуля формул. Встановіть пакет libreoffice-math і повторіть "
                  "конвертування.");
    EXPECT_EQ(ErrorOf([&] { word.open(documents / "Текст.rtf"); }), "<no error>");
  }
  {
    // The helper runs within its memory limit: the helper here tells what it got.
    HelperOptions options = Options(FakeHelper(
        out, "limits", "ulimit -v > \"$(dirname \"$0\")/limit\"\necho ready\nread line\n"));
    options.memoryLimitMB = 300;
    LibreOfficeWordProcessor word(options);
    ASSERT_TRUE(word.start());
    word.quit();
    EXPECT_EQ(ReadFileBytes(out / "limit"), std::to_string(300 * 1024) + "\n");
    // The default limit must lie between 1024 and 4096 MB, whatever machine runs the test.
    EXPECT_GE(DefaultHelperMemoryLimitMB(), 1024u);
    EXPECT_LE(DefaultHelperMemoryLimitMB(), 4096u);
  }
  {
    // No file exists at this path, so start throws an error naming the missing helper program.
    LibreOfficeWordProcessor word(Options(out / "no-such-helper"));
    EXPECT_NE(ErrorOf([&] { word.start(); }).find("Не знайдено допоміжну програму"),
              std::string::npos);
  }
}

} // namespace
} // namespace quarbel

namespace quarbel {
namespace {

// A helper of the conversion that the test can see: its process, and a crash on demand when
// it opens the document named `crashOn`.
class WatchedWordProcessor final : public WordProcessor {
public:
  // helpers_ and mutex_ are the test fixture's, shared by every processor the factory makes. They
  // must outlive the processors. The mutex guards pushes that may come from several jobs at once.
  WatchedWordProcessor(std::vector<pid_t>& helpers, std::mutex& mutex, std::string crashOn)
      : word_(Options()), helpers_(helpers), mutex_(mutex), crashOn_(std::move(crashOn)) {}
  bool start() override {
    // The pid is recorded even when start fails. It may then be 0, which Convert's check below
    // accepts.
    const bool started = word_.start();
    std::lock_guard lock(mutex_);
    helpers_.push_back(word_.helperProcess());
    return started;
  }
  void open(const fs::path& document) override {
    word_.open(document);
    // The kill comes after open has succeeded, so the crash shows up on saveAsWebPage of that
    // document. An empty crashOn never kills.
    if (!crashOn_.empty() && document.filename() == crashOn_)
      ::kill(word_.helperProcess(), SIGKILL);
  }
  void saveAsWebPage(const fs::path& page) override { word_.saveAsWebPage(page); }
  void close() override { word_.close(); }
  void quit() override { word_.quit(); }
  void abort() override { word_.abort(); }

private:
  LibreOfficeWordProcessor word_;
  std::vector<pid_t>& helpers_;
  std::mutex& mutex_;
  std::string crashOn_;
};

class ParallelConversionTest : public WordProcessorTest {
protected:
  // A course of Word documents of every format with a picture, a PDF between them, and the
  // documents named in `extra`.
  void Course(const std::vector<std::string>& extra) {
    // The outline always has three Word documents, then a PDF, then the extras from `out`, then
    // three more Word documents. A course with the same extras therefore lists the same files.
    input.programFolder = kProgram;
    input.outline.clear();
    const auto add = [&](const fs::path& file) {
      input.outline.push_back({0, W(file.filename().string()) + " [ " + W(file.string()) + " ]"});
    };
    for (const char* name : {"Курс.docx", "Курс.doc", "plain.docx"})
      add(Document(name));
    // Only a PDF header is written. The file is there only so the course mixes a non-Word entry
    // between the Word documents.
    WriteBytes(out / "notes.pdf", "%PDF-1.4");
    add(out / "notes.pdf");
    for (const std::string& name : extra)
      add(out / name);
    for (const char* name : {"Курс.rtf", "lo-toc.docx", "old-toc.docx"})
      add(Document(name));
  }

  // Converts into `folder`; the error the conversion ended with, or "".
  std::string Convert(const fs::path& folder, int jobs, const std::string& crashOn = "",
                      const PageCache* cache = nullptr) {
    WordPageOptions options;
    options.jobs = jobs;
    options.cache = cache;
    // The version is taken from the helper program, and the page cache is passed along with it.
    options.version = WordPageVersion(kProgram / "quarbel-wordproc");
    // crashOn is captured by value. Every processor the generation makes through the factory
    // crashes on the same document, whichever job gets it.
    options.factory = [this, crashOn] {
      return std::make_unique<WatchedWordProcessor>(helpers, mutex, crashOn);
    };
    GenerationInput in = input;
    in.outputFolder = folder;
    TextbookFolder textbook(folder);
    textbook.Prepare();
    SilentProgress quiet;
    std::string error;
    try {
      // Without an Error the generation must report Done. An Error's text is turned into UTF-8
      // with U and returned.
      EXPECT_EQ(GenerateTextbook(in, textbook, options, quiet), GenerationResult::Done);
    } catch (const Error& failure) {
      error = U(failure.text());
    }
    // However the conversion ended, no helper of it is left.
    for (pid_t helper : helpers)
      EXPECT_TRUE(helper == 0 || ProcessGone(helper)) << helper;
    return error;
  }

  GenerationInput input;
  std::vector<pid_t> helpers;
  std::mutex mutex;
};

TEST_F(ParallelConversionTest, HelpersSideBySideWriteTheSameTextbook) {
  WriteBytes(out / "corrupt.docx", MakeDocx({}).substr(0, 700) + std::string(300, '\0'));
  // A damaged document: a page saying so, or, strict, a failure; the same for any helpers.
  enum class Damaged { None, PageOfItsOwn, Strict };
  // There are three passes: a clean course, a damaged document that gets a page of its own, and a
  // damaged document with strict on, which must fail.
  for (const Damaged damaged : {Damaged::None, Damaged::PageOfItsOwn, Damaged::Strict}) {
    const bool failing = damaged == Damaged::Strict;
    input.strict = failing;
    Course(damaged == Damaged::None ? std::vector<std::string>{}
                                    : std::vector<std::string>{"corrupt.docx"});
    // One job gives the reference folder and error. Two and three jobs must reproduce both
    // exactly, including the error when it fails.
    const std::string error = Convert(out / "jobs1", 1);
    EXPECT_EQ(error.empty(), !failing) << error;
    const auto expected = FolderContents(out / "jobs1");
    // A file with "_html_" in its name is the fixture's picture; the checks expect it in the
    // reference folder.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const auto& file) {
      return file.first.find("_html_") != std::string::npos; // the fixture's picture
    }));
    for (int jobs : {2, 3}) {
      const fs::path folder = out / ("jobs" + std::to_string(jobs));
      EXPECT_EQ(Convert(folder, jobs), error) << jobs;
      EXPECT_EQ(FolderContents(folder), expected) << jobs;
      fs::remove_all(folder);
    }
    // The reference folder is removed so the next pass writes jobs1 from scratch, not over this
    // pass's files.
    fs::remove_all(out / "jobs1");
  }
}

TEST_F(ParallelConversionTest, AHelperThatDiesFailsTheDocumentItHeldAsOneHelperWould) {
  fs::copy_file(Document("plain.docx"), out / "victim.docx");
  Course({"victim.docx"});
  // With one job, the crash on victim.docx must fail the conversion with an error that names the
  // file and says the word processor ended unexpectedly.
  const std::string alone = Convert(out / "alone", 1, "victim.docx");
  EXPECT_NE(alone.find("victim.docx"), std::string::npos) << alone;
  EXPECT_NE(alone.find("Текстовий процесор несподівано завершив роботу."), std::string::npos)
      << alone;
  // With two helpers, the error and the files left behind must be those of one helper.
  const std::string side = Convert(out / "side", 2, "victim.docx");
  EXPECT_EQ(side, alone);
  EXPECT_EQ(FolderContents(out / "side"), FolderContents(out / "alone"));
}

TEST_F(ParallelConversionTest, ASecondConversionOfAnUnchangedCourseStartsNoHelper) {
  Course({});
  const PageCache cache(out / "cache", PageCache::kDefaultLimit);
  ASSERT_EQ(Convert(out / "book", 2, "", &cache), "");
  // With two jobs, exactly two helpers are expected to have started on the first run.
  EXPECT_EQ(helpers.size(), 2u);
  const auto first = FolderContents(out / "book");
  // The list is cleared so that the second run counts only its own starts.
  helpers.clear();
  ASSERT_EQ(Convert(out / "book", 2, "", &cache), "");
  // Every page comes from the cache, so no helper starts and the folder ends up identical to the
  // first run.
  EXPECT_TRUE(helpers.empty());
  EXPECT_EQ(FolderContents(out / "book"), first);
}

} // namespace
} // namespace quarbel
