// The course's self-check questions, written in Word as teachers write them, exported by
// quarbel-convert for Moodle's question bank and read back by a GIFT parser someone else wrote.
#include "structure/structure_file.h"
#include "support/test_support.h"
#include "support/zip_reading.h"
#include "support/zip_writer.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Wraps the given runs in one Word paragraph; the runs go in as raw markup, so callers pass run
// XML already built by Run.
std::string Para(const std::string& runs) {
  return "<w:p>" + runs + "</w:p>";
}
// With bold set, the run gets a bold property, which is how question 1 marks its right option.
// xml:space="preserve" keeps the trailing space of "а) ", so that option, split into two runs,
// still reads "а) Ньютон".
std::string Run(const std::string& text, bool bold = false) {
  return std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") +
         "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// A lecture that ends with questions in every way the reader knows.
std::string LectureWithQuestions() {
  // The questions use different keys. Question 1 is keyed by a bold option. Question 2 has a
  // "Правильна відповідь" line naming two letters. Question 3 is a Так/Ні pair with a "Відповідь"
  // line. Question 4 has a free answer with two forms split by ";". Question 5 marks its option
  // with "+", and its stem holds "{", "}" and "=". The first paragraph is lecture text that the
  // page tests expect to stay.
  std::string body = Para(Run("Перший закон Ньютона: тіло зберігає стан спокою.")) +
                     Para(Run("Питання для самоконтролю")) + Para(Run("1. Одиниця сили в СІ:")) +
                     Para(Run("а) ") + Run("Ньютон", true)) + Para(Run("б) Джоуль")) +
                     Para(Run("в) Ват")) + Para(Run("2. Векторні величини:")) +
                     Para(Run("а) сила")) + Para(Run("б) маса")) + Para(Run("в) швидкість")) +
                     Para(Run("Правильна відповідь: а, в")) +
                     Para(Run("3. Тіло без дії сил рухається рівномірно.")) + Para(Run("а) Так")) +
                     Para(Run("б) Ні")) + Para(Run("Відповідь: а")) +
                     Para(Run("4. Одиниця маси в СІ?")) + Para(Run("Відповідь: кілограм; кг")) +
                     Para(Run("5. Що важче: {кілограм} заліза чи = вати?")) +
                     Para(Run("+а) однаково")) + Para(Run("б) залізо"));
  // WordprocessingML namespace, bound to the w: prefix in document.xml.
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  // Prefix of relationship types; appending "officeDocument" makes the root relationship that
  // points at word/document.xml.
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // Content types, the root relationships and the main document part: the three entries a .docx
  // package needs here.
  return ZipArchive(
      {{"[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
        "Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"xml\" ContentType=\"application/xml\"/><Override "
        "PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
       {"_rels/.rels",
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"" +
            rel + "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
       {"word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" +
                                 w + "\"><w:body>" + body + "</w:body></w:document>"}});
}

// The lecture as Word 97 saves it, made from the .docx by LibreOffice.
class QuestionsInEveryWordFormat : public ::testing::TestWithParam<const char*> {};

// The .docx is always written; for any other format LibreOffice converts it, and the rest of the
// test runs on the result.
TEST_P(QuestionsInEveryWordFormat, TheQuestionsOfWordPagesGoToMoodlesQuestionBank) {
  TempDir dir;
  const std::string format = GetParam();
  WriteBytes(dir / "Закони Ньютона.docx", LectureWithQuestions());
  if (format != "docx") {
    // The UserInstallation profile sits inside the temporary folder, so soffice runs with a
    // profile of its own. Stderr is merged so its messages reach the failure text.
    const CommandResult made =
        RunShell("soffice --headless '-env:UserInstallation=file://" + (dir / "profile").string() +
                 "' --convert-to " + format + " --outdir '" + (dir / "made").string() + "' '" +
                 (dir / "Закони Ньютона.docx").string() + "' 2>&1");
    // Success is judged by the converted file being there, not by the exit code; without it the
    // soffice output is shown.
    ASSERT_TRUE(fs::exists(dir / "made" / ("Закони Ньютона." + format))) << made.output;
    // Moved beside the .docx, so the lecture keeps its name with only the extension changed.
    fs::rename(dir / "made" / ("Закони Ньютона." + format), dir / ("Закони Ньютона." + format));
  }
  const fs::path lecture = dir / ("Закони Ньютона." + format);
  // Only a PDF header, listed as a second course entry; the expected GIFT output has a single
  // category, so this entry adds no questions.
  WriteBytes(dir / "Схема.pdf", "%PDF-1.4");
  // Each entry is a top-level item written as "title [ path ]".
  WriteStructureFile(dir / "course.QCT",
                     {{0, W("Закони Ньютона [ ") + W(lecture.string()) + " ]"},
                      {0, W("Схема [ ") + W((dir / "Схема.pdf").string()) + " ]"}});
  // The cache is pointed into the temporary folder so each run has its own. Stdout is thrown away
  // and stderr kept in err.txt for the failure message.
  const std::string command = "XDG_CACHE_HOME='" + (dir / "cache").string() + "' '" +
                              QUARBEL_PROGRAM_DIR "/quarbel-convert' --questions '" +
                              (dir / "questions.gift").string() + "' '" +
                              (dir / "course.QCT").string() + "' '" + (dir / "book").string() +
                              "' >/dev/null 2>'" + (dir / "err.txt").string() + "'";
  // std::system returns a wait status. WIFEXITED is checked first because WEXITSTATUS means
  // something only after a normal exit.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(dir / "err.txt");

  // Read back by gift-pegjs: the same questions, options and keys, and no error.
  const std::string script =
      "const gift = require('gift-pegjs');"
      "const fs = require('fs');"
      "const out = [];"
      "for (const q of gift.parse(fs.readFileSync(process.argv[2], 'utf8'))) {"
      "  if (q.type === 'Category') { out.push('category ' + q.title); continue; }"
      "  let line = q.type + ' ' + q.title + ' ' + q.stem.text + ' |';"
      "  if (q.type === 'MC') for (const c of q.choices)"
      "    line += ' ' + c.text.text + (c.isCorrect ? '*' : '') + (c.weight !== null ? '(' + "
      "c.weight + ')' : '');"
      "  if (q.type === 'TF') line += ' ' + q.isTrue;"
      "  if (q.type === 'Short') for (const c of q.choices) line += ' ' + c.text.text;"
      "  out.push(line);"
      "}"
      "console.log(out.join('\\n'));";
  // The script prints "category <title>" for categories and one line per question: type, title,
  // stem and a bar. After the bar it adds the choices for MC, marked "*" when correct and followed
  // by any weight in brackets; the truth value for TF; and the accepted answers for Short.
  WriteBytes(dir / "read.js", script);
  // NODE_PATH lets require find gift-pegjs in the build's node_modules; the GIFT file is argv[2]
  // of the script.
  const CommandResult read =
      RunShell("NODE_PATH='" QUARBEL_BUILD_DIR "/test-clients/node_modules' node '" +
               (dir / "read.js").string() + "' '" + (dir / "questions.gift").string() + "' 2>&1");
  // A parse failure shows both the parser's output and the GIFT text it choked on.
  ASSERT_EQ(read.code, 0) << read.output << ReadFileBytes(dir / "questions.gift");
  // Question 2 has two right options of three, so each right one weighs 50 and the wrong one -100.
  // Question 3's key "а" (Так) becomes true. Question 5's braces and "=" come back as plain stem
  // text.
  EXPECT_EQ(read.output, "category Закони Ньютона\n"
                         "MC 1.1 Одиниця сили в СІ: | Ньютон* Джоуль Ват\n"
                         "MC 1.2 Векторні величини: | сила(50) маса(-100) швидкість(50)\n"
                         "TF 1.3 Тіло без дії сил рухається рівномірно. | true\n"
                         "Short 1.4 Одиниця маси в СІ? | кілограм кг\n"
                         "MC 1.5 Що важче: {кілограм} заліза чи = вати? | однаково* залізо\n");
}

// One run of the test per Word format.
INSTANTIATE_TEST_SUITE_P(QuestionsCli, QuestionsInEveryWordFormat,
                         ::testing::Values("docx", "doc"));

// Converts the lecture with questions into `book` with the converter's options; its exit
// status and what it said.
CommandResult ConvertLecture(const fs::path& dir, const std::string& options,
                             const fs::path& book) {
  // Each call rewrites the lecture and the structure file in dir, so calls in one folder share the
  // same inputs and differ only in book and options.
  WriteBytes(dir / "Закони Ньютона.docx", LectureWithQuestions());
  WriteStructureFile(
      dir / "course.QCT",
      {{0, W("Закони Ньютона [ ") + W((dir / "Закони Ньютона.docx").string()) + " ]"}});
  // Stderr is merged into the returned output, so callers can show the converter's messages.
  return RunShell("XDG_CACHE_HOME='" + (dir / "cache").string() + "' '" +
                  QUARBEL_PROGRAM_DIR "/quarbel-convert' " + options + " '" +
                  (dir / "course.QCT").string() + "' '" + book.string() + "' 2>&1");
}

// The search resumes one character past each match, so overlaps count: "aa" in "aaa" gives 2. An
// empty part matches at every position, giving text.size() + 1.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(QuestionsCli, ThePageShowsTheQuestionsToAnswerWithTheKeyHiddenInBothLooks) {
  TempDir dir;
  // Each layout gets its own book folder under the same temporary folder; the modern one is read
  // again after the loop.
  for (const char* layout : {"classic", "modern"}) {
    // Tags every failure inside the loop with the layout it came from.
    SCOPED_TRACE(layout);
    const fs::path book = dir / layout;
    const CommandResult converted =
        ConvertLecture(dir.path(), std::string("--encoding UTF8 --layout ") + layout, book);
    ASSERT_EQ(converted.code, 0) << converted.output;
    const std::string page = ReadFileBytes(book / "page1.html");
    // Five questions, each a fieldset with its legend and a check button.
    EXPECT_EQ(Count(page, "<fieldset class=\"quarbel-question\""), 5u) << page;
    EXPECT_EQ(Count(page, "<legend>"), 5u);
    EXPECT_EQ(Count(page, ">Перевірити</button>"), 5u);
    EXPECT_NE(page.find("<legend>1. Одиниця сили в СІ:</legend>"), std::string::npos);
    // Option в, the third of question 2, has value 2, so option values count from zero; the name
    // joins 1 with the question's number.
    EXPECT_NE(page.find("<input type=\"checkbox\" name=\"quarbel-q1-2\" value=\"2\"> "
                        "швидкість</label>"),
              std::string::npos);
    // The free-answer question gets a labelled text field instead of options.
    EXPECT_NE(page.find("<label>Відповідь: <input type=\"text\" name=\"quarbel-q1-4\""),
              std::string::npos);
    // The key only in the collapsed answers; no bold answer and no key line on the page.
    EXPECT_EQ(page.find("<b>Ньютон"), std::string::npos);
    // Key lines from the document are taken out of the visible text.
    EXPECT_EQ(page.find("Правильна відповідь: а, в"), std::string::npos);
    EXPECT_EQ(page.find("Відповідь: кілограм"), std::string::npos);
    // The key is moved into a collapsed details block.
    EXPECT_NE(page.find("<details class=\"quarbel-key\"><summary>Відповіді</summary>"),
              std::string::npos);
    // Each key entry points at its question through data-for, equal to the field's name.
    EXPECT_NE(page.find("data-for=\"quarbel-q1-4\">кілограм; кг</li>"), std::string::npos);
    // The lecture's text before the questions stays.
    EXPECT_NE(page.find("Перший закон Ньютона:"), std::string::npos) << page;
    EXPECT_TRUE(fs::exists(book / "quarbel-questions.js"));
  }
  // The modern search data holds the questions, never their key.
  const std::string search = ReadFileBytes(dir / "modern" / "assets" / "search.js");
  // The search data must find a question's text, but neither an answer nor the key's heading.
  EXPECT_NE(search.find("Векторні величини"), std::string::npos) << search;
  EXPECT_EQ(search.find("кілограм; кг"), std::string::npos);
  EXPECT_EQ(search.find("Відповіді"), std::string::npos);
}

TEST(QuestionsCli, TheEbookListsTheQuestionsAndGivesTheKeyAtTheEndOfTheChapter) {
  TempDir dir;
  // The book is given as dir/book, and the package is read from dir/book.epub.
  const CommandResult converted = ConvertLecture(dir.path(), "--package epub", dir / "book");
  ASSERT_EQ(converted.code, 0) << converted.output;
  const std::vector<ZipEntry> epub = ReadZip(dir / "book.epub");
  const std::string page = ZipEntryBytes(epub, "OEBPS/page1.xhtml");
  // A numbered list of the five questions with their lettered options, nothing to fill in.
  EXPECT_EQ(Count(page, "<ol class=\"quarbel-questions\">"), 1u) << page;
  // The e-book has no fieldsets, inputs or check buttons.
  EXPECT_EQ(page.find("<fieldset"), std::string::npos);
  EXPECT_EQ(page.find("<input"), std::string::npos);
  EXPECT_EQ(page.find("Перевірити"), std::string::npos);
  // The li value keeps the question's number, the options keep their letters as text, and a link
  // leads to the answer's anchor.
  EXPECT_NE(page.find("<li id=\"quarbel-q1-2\" value=\"2\"><p>Векторні величини:</p>\n"
                      "<p class=\"quarbel-option\">а) сила</p>\n"
                      "<p class=\"quarbel-option\">б) маса</p>\n"
                      "<p class=\"quarbel-option\">в) швидкість</p>\n"
                      "<p><a href=\"#quarbel-a1-2\">Відповідь</a></p></li>"),
            std::string::npos)
      << page;
  // The key after the lecture's text, each answer linked back to its question; no bold key
  // and no key line in the questions.
  const size_t key = page.find("<h2>Відповіді</h2>");
  // A hard assert, since the finds below start at this position.
  ASSERT_NE(key, std::string::npos) << page;
  // The last question comes before the key heading, so the key follows every question.
  EXPECT_LT(page.find("Що важче"), key);
  // Searched only from the key onward. Question 2's answer names both right options by letter and
  // text and links back to the question.
  EXPECT_NE(page.find("<li id=\"quarbel-a1-2\" value=\"2\">а) сила; в) швидкість "
                      "<a href=\"#quarbel-q1-2\">До питання</a></li>",
                      key),
            std::string::npos)
      << page.substr(key);
  EXPECT_NE(page.find("id=\"quarbel-a1-4\" value=\"4\">кілограм; кг <a", key), std::string::npos);
  // The true/false key is given as its option, "а) Так".
  EXPECT_NE(page.find("id=\"quarbel-a1-3\" value=\"3\">а) Так <a", key), std::string::npos);
  EXPECT_EQ(page.find("<b>Ньютон"), std::string::npos);
  EXPECT_EQ(page.find("Правильна відповідь"), std::string::npos);
  // No script in the book.
  for (const ZipEntry& entry : epub)
    EXPECT_EQ(entry.name.find(".js"), std::string::npos) << entry.name;

  // Both a zero exit and the clean-report text are required, so warnings fail the test too.
  const CommandResult check =
      RunShell("java -jar /usr/bin/epubcheck '" + (dir / "book.epub").string() + "' 2>&1");
  EXPECT_EQ(check.code, 0) << check.output;
  EXPECT_NE(check.output.find("No errors or warnings detected"), std::string::npos) << check.output;
}

TEST(QuestionsCli, TheQuestionsOfAGiftFileAreAPageOfTheirOwn) {
  TempDir dir;
  // The first line is a GIFT comment, not a category. The blank lines split three questions; the
  // second, {#1643}, is numerical.
  WriteBytes(dir / "Тест.gift", "// Закони Ньютона\n"
                                "::Сила::Одиниця сили? {=ньютон ~джоуль}\n"
                                "\n"
                                "Рік народження Ньютона? {#1643}\n"
                                "\n"
                                "Одиниця маси? {=кілограм =кг}\n");
  WriteStructureFile(dir / "course.QCT",
                     {{0, W("Тест [ ") + W((dir / "Тест.gift").string()) + " ]"}});
  // Every layout also writes an e-book and the same q.gift, and that file is read again in each
  // pass.
  for (const char* layout : {"classic", "modern"}) {
    SCOPED_TRACE(layout);
    const fs::path book = dir / layout;
    const CommandResult converted =
        RunShell("XDG_CACHE_HOME='" + (dir / "cache").string() + "' '" +
                 QUARBEL_PROGRAM_DIR "/quarbel-convert' --encoding UTF8 --package epub --layout " +
                 layout + " --questions '" + (dir / "q.gift").string() + "' '" +
                 (dir / "course.QCT").string() + "' '" + book.string() + "' 2>&1");
    ASSERT_EQ(converted.code, 0) << converted.output;
    // The numerical question stays text, and the teacher hears of it.
    EXPECT_NE(converted.output.find("\"" + (dir / "Тест.gift").string() +
                                    "\": питання 2: посібник показує його текстом (числове "
                                    "питання)"),
              std::string::npos)
        << converted.output;
    const std::string page = ReadFileBytes(book / "page1.html");
    EXPECT_NE(page.find("<h1>Тест</h1>"), std::string::npos) << page;
    // Two blocks around the question kept as text, in the file's order.
    const size_t first = page.find("<legend>1. Одиниця сили?</legend>");
    const size_t kept = page.find("Рік народження Ньютона? {#1643}");
    // After the kept text a new block starts: its first question gets id q2-1 while its legend
    // keeps the file's number 3.
    const size_t second = page.find("<fieldset class=\"quarbel-question\" id=\"quarbel-q2-1\"");
    ASSERT_NE(first, std::string::npos) << page;
    ASSERT_NE(kept, std::string::npos) << page;
    ASSERT_NE(second, std::string::npos) << page;
    EXPECT_LT(first, kept);
    EXPECT_LT(kept, second);
    EXPECT_NE(page.find("<legend>3. Одиниця маси?</legend>"), std::string::npos);
    EXPECT_TRUE(fs::exists(book / "quarbel-questions.js"));
    // Moodle's file has them again, the numerical one left out.
    const std::string gift = ReadFileBytes(dir / "q.gift");
    // The category is the course entry's title, not the GIFT comment.
    EXPECT_NE(gift.find("$CATEGORY: Тест"), std::string::npos) << gift;
    EXPECT_NE(gift.find("Одиниця маси?"), std::string::npos) << gift;
    // The numerical question is left out of Moodle's file.
    EXPECT_EQ(gift.find("1643"), std::string::npos) << gift;
    // The e-book lists them with the key at the end.
    const std::string chapter =
        ZipEntryBytes(ReadZip(dir / (std::string(layout) + ".epub")), "OEBPS/page1.xhtml");
    EXPECT_NE(chapter.find("<h2>Відповіді</h2>"), std::string::npos) << chapter;
    // As on the page, the id counts block and place (2-1), while value keeps the question's number
    // in the file, 3.
    EXPECT_NE(chapter.find("id=\"quarbel-a2-1\" value=\"3\">кілограм; кг"), std::string::npos)
        << chapter;
  }
}

} // namespace
} // namespace quarbel
