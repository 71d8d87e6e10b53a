#include "generator/convert_command.h"

#include "generator/fake_word_processor.h"
#include "support/scripted_prompts.h"
#include "support/test_support.h"
#include "support/zip_reading.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class Progress : public ProgressSink {
public:
  void Show() override { shown = true; }
  void Close() override {
    shown = false;
    ++closed;
  }
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void ProcessEvents() override {}
  bool shown = false;
  int closed = 0;
};

const char* const kNoDocument =
    "warning: Конвертування неможливе, додайте принаймні один документ !";
const char* const kWordRunning =
    "warning: Конвертування неможливе, закрийте Microsoft Office Word !";
const char* const kMissing =
    "question: Деякі документи зі структури не існують, бажаєте продовжити ?";
const char* const kSameName =
    "question: Деякі документи зі структури мають однакове ім'я, бажаєте продовжити ?";
const char* const kFolder = "folder: Виберіть папку для збереження";
const char* const kDone = "information: Конвертування успішно завершено !";
const char* const kFailed = "warning: Помилка при конвертуванні !";

class ConvertTest : public ::testing::Test {
protected:
  ConvertTest() {
    for (const char* name : {"a/A.pdf", "b/A.pdf", "b/a.pdf", "a/A.doc", "b/A.doc", "a/broken.doc",
                             "a/x.doc", "a/damaged.doc", "a/blank.doc"}) {
      fs::create_directories((sources / name).parent_path());
      WriteBytes(sources / name, "content");
    }
    input.programFolder = QUARBEL_PROGRAM_DIR;
  }
  std::string Doc(const char* name) { return "d [ " + (sources / name).string() + " ]"; }
  ConvertOutcome Convert(Outline outline, bool wordRunning = false) {
    input.outline = std::move(outline);
    return ConvertCourse(input, prompts, word, progress, [=] { return wordRunning; });
  }

  TempDir sources, out;
  GenerationInput input;
  ScriptedPrompts prompts;
  FakeWordProcessor word;
  Progress progress;
};

TEST_F(ConvertTest, TheChecksComeInTheirOrderAndStopTheCommand) {
  EXPECT_EQ(Convert({{0, "A"}, {1, "B"}}, true), ConvertOutcome::Refused);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kNoDocument}));

  prompts.said.clear();
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}}, true), ConvertOutcome::Refused);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kWordRunning}));

  // Two missing documents give one question; No stops.
  prompts.said.clear();
  prompts.answers = {Answer::No};
  EXPECT_EQ(Convert({{0, Doc("a/gone.pdf")}, {0, Doc("a/gone2.pdf")}}), ConvertOutcome::Refused);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{std::string(kMissing) + "\r\n\r\n" +
                                                    (sources / "a/gone.pdf").string() + "\r\n" +
                                                    (sources / "a/gone2.pdf").string()}));

  // Non-Word documents with the same name; Word documents and other letter case do not count.
  prompts.said.clear();
  prompts.folders = {fs::path()};
  EXPECT_EQ(
      Convert({{0, Doc("a/A.doc")}, {0, Doc("b/A.doc")}, {0, Doc("a/A.pdf")}, {0, Doc("b/a.pdf")}}),
      ConvertOutcome::Cancelled);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder}));

  prompts.said.clear();
  prompts.answers = {Answer::Yes, Answer::No};
  EXPECT_EQ(
      Convert(
          {{0, Doc("a/gone.pdf")}, {0, Doc("a/A.pdf")}, {0, Doc("b/A.pdf")}, {0, Doc("b/A.pdf")}}),
      ConvertOutcome::Refused);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{std::string(kMissing) + "\r\n\r\n" +
                                                        (sources / "a/gone.pdf").string(),
                                                    kSameName}));
  EXPECT_FALSE(progress.shown);
  EXPECT_EQ(progress.closed, 0);
}

TEST_F(ConvertTest, TheMissingDocumentsQuestionNamesTheFirstTenAndCountsTheRest) {
  Outline outline;
  for (int i = 1; i <= 13; ++i)
    outline.push_back({0, Doc(("a/gone" + std::to_string(i) + ".pdf").c_str())});
  prompts.answers = {Answer::No};
  EXPECT_EQ(Convert(outline), ConvertOutcome::Refused);
  ASSERT_EQ(prompts.said.size(), 1u);
  const std::string& question = prompts.said[0];
  EXPECT_NE(question.find("gone10.pdf"), std::string::npos);
  EXPECT_EQ(question.find("gone11.pdf"), std::string::npos);
  const std::string more = "\r\n… та ще 3";
  ASSERT_GT(question.size(), more.size());
  EXPECT_EQ(question.substr(question.size() - more.size()), more);
}

TEST_F(ConvertTest, ASuccessfulConversionReportsItself) {
  prompts.folders = {out / "book"};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, kDone}));
  EXPECT_TRUE(fs::exists(out / "book" / "index.html"));
  EXPECT_EQ(progress.closed, 1);
}

TEST_F(ConvertTest, AFailureInANewFolderLeavesNoFolder) {
  prompts.folders = {out / "new"};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/broken.doc")}, {0, Doc("a/A.pdf")}}),
            ConvertOutcome::Failed);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{
                              kFolder, std::string(kFailed) + "\nДокумент \"" +
                                           (sources / "a/broken.doc").string() +
                                           "\" не вдалося перетворити на сторінку:\ncannot open"}));
  EXPECT_FALSE(fs::exists(out / "new"));
  EXPECT_EQ(progress.closed, 1);
}

TEST_F(ConvertTest, AFailureInAFolderWithFilesKeepsThemAll) {
  const fs::path folder = out / "mine";
  fs::create_directories(folder / "img");
  WriteBytes(folder / "notes.txt", "my notes");
  WriteBytes(folder / "img" / "photo.png", "my photo");
  WriteBytes(folder / "page1.html", "an old page");
  prompts.folders = {folder};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")},
                     {0, Doc("a/A.pdf")},
                     {0, Doc("a/broken.doc")},
                     {0, Doc("a/A.doc")}}),
            ConvertOutcome::Failed);
  EXPECT_EQ(ReadFileBytes(folder / "notes.txt"), "my notes");
  EXPECT_EQ(ReadFileBytes(folder / "img" / "photo.png"), "my photo");
  EXPECT_TRUE(fs::exists(folder / "page1.html")); // it was there before
  EXPECT_FALSE(fs::exists(folder / "page2.html"));
  EXPECT_FALSE(fs::exists(folder / "other"));
  EXPECT_FALSE(fs::exists(folder / "img" / "pdf.png"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
    ++entries;
  EXPECT_EQ(entries, 3u);
}

TEST_F(ConvertTest, AMissingWordProcessorIsReportedByNameAndNothingStays) {
  word.installed = false;
  prompts.folders = {out / "book"};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}),
            ConvertOutcome::WordProcessorMissing);
  EXPECT_EQ(prompts.said.back(),
            "warning: Для коректної роботи програми, необхідно встановити LibreOffice Writer !");
  EXPECT_FALSE(fs::exists(out / "book"));
}

// A word processor that is installed but cannot be started (its helper is missing or dies).
class UnstartableWordProcessor : public FakeWordProcessor {
public:
  bool start() override { throw Error("the helper is gone"); }
};

TEST_F(ConvertTest, AWordProcessorThatCannotStartIsReportedAsMissing) {
  UnstartableWordProcessor broken;
  prompts.folders = {out / "book"};
  input.outline = {{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}};
  EXPECT_EQ(ConvertCourse(input, prompts, broken, progress, [] { return false; }),
            ConvertOutcome::WordProcessorMissing);
  EXPECT_EQ(prompts.said.back(),
            "warning: Для коректної роботи програми, необхідно встановити LibreOffice Writer !");
  EXPECT_FALSE(fs::exists(out / "book"));
}

TEST_F(ConvertTest, AnOutputFolderThatCannotBeWrittenFails) {
  WriteBytes(out / "file", "a file, not a folder");
  prompts.folders = {out / "file" / "book"};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Failed);
  EXPECT_EQ(prompts.said.back(), std::string(kFailed) + "\nНе вдалося створити папку \"" +
                                     (out / "file" / "book").string() +
                                     "\": частина шляху не є папкою");
  EXPECT_EQ(ReadFileBytes(out / "file"), "a file, not a folder");
}

// Everything in a folder, with the contents of its files ("->" for a link and its target).
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = it->path().lexically_relative(folder).string();
    if (it->is_symlink())
      contents[name] = "-> " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file())
      contents[name] = ReadFileBytes(it->path());
    else
      contents[name] = "<folder>";
  }
  return contents;
}

TEST_F(ConvertTest, AFailureLeavesTheTeachersFilesOfTextbookNamesAsTheyWere) {
  const fs::path folder = out / "mine";
  fs::create_directories(folder);
  WriteBytes(folder / "page1.html", "my first page");
  WriteBytes(folder / "page2.html", "my second page");
  WriteBytes(folder / "index.html", "my index");
  const auto before = Contents(folder);
  prompts.folders = {folder};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/A.pdf")}, {0, Doc("a/broken.doc")}}),
            ConvertOutcome::Failed);
  EXPECT_EQ(Contents(folder), before);
  // Nothing of the conversion stays beside the folder either.
  EXPECT_EQ(Contents(out.path()).size(), before.size() + 1);
}

TEST_F(ConvertTest, FoldersAndLinksTheTeacherMadeSurviveAFailure) {
  fs::create_directories(out / "empty");
  fs::create_symlink(out / "nowhere", out / "dangling");
  fs::create_symlink(out / "loop", out / "loop");
  for (const char* name : {"empty", "dangling", "loop"}) {
    SCOPED_TRACE(name);
    prompts.folders = {out / name};
    EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/broken.doc")}}), ConvertOutcome::Failed);
  }
  EXPECT_TRUE(fs::is_directory(out / "empty"));
  EXPECT_TRUE(fs::is_empty(out / "empty"));
  EXPECT_EQ(fs::read_symlink(out / "dangling"), out / "nowhere");
  EXPECT_EQ(fs::read_symlink(out / "loop"), out / "loop");
  EXPECT_FALSE(fs::exists(fs::symlink_status(out / "nowhere")));
  EXPECT_EQ(Contents(out.path()).size(), 3u);
}

TEST_F(ConvertTest, ALinkAtATextbookNameIsNeverWrittenThrough) {
  const fs::path folder = out / "book";
  fs::create_directories(folder / "other");
  WriteBytes(out / "victim", "precious");
  fs::create_symlink("../victim", folder / "page2.html");
  fs::create_symlink("../../victim", folder / "other" / "a.pdf");
  prompts.folders = {folder};
  prompts.answers = {Answer::Yes}; // the link at page2.html is the teacher's: replaced on Yes
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(out / "victim"), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "page2.html")));
  // The teacher's link at a copy's name is the teacher's file: it stays, and is not followed.
  EXPECT_TRUE(fs::is_symlink(folder / "other" / "a.pdf"));
}

TEST_F(ConvertTest, ConvertingAgainReplacesWhatTheEarlierConversionMadeAndNothingElse) {
  const fs::path folder = out / "book";
  fs::create_directories(folder / "other");
  WriteBytes(folder / "other" / "mine.pdf", "the teacher's own file");
  WriteBytes(sources / "a" / "old.pdf", "a document taken out later");
  prompts.folders = {folder, folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/old.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(folder / "other" / "a.pdf"), "content");
  EXPECT_TRUE(fs::exists(folder / "page2.html"));

  // The teacher changes one document and takes the other out of the course.
  WriteBytes(sources / "a" / "A.pdf", "changed content");
  WriteBytes(sources / "a" / "mine.pdf", "a document named as the teacher's file");
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/mine.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(folder / "other" / "a.pdf"), "changed content");
  EXPECT_FALSE(fs::exists(folder / "other" / "old.pdf"));
  EXPECT_EQ(ReadFileBytes(folder / "other" / "mine.pdf"), "the teacher's own file");
  EXPECT_TRUE(fs::exists(folder / "page2.html"));
}

TEST_F(ConvertTest, AStagingFolderThatAKilledConversionLeftIsTakenAway) {
  const fs::path folder = out / "book";
  // What a conversion killed midway leaves: a staging folder beside the chosen one, named for
  // a process that no longer runs.
  const fs::path left = out / ".book.quarbel-999999999-1";
  fs::create_directories(left / "img");
  WriteBytes(left / "page1.html", "half a page");
  // Folders of the teacher's whose names only begin like ours.
  for (const char* name :
       {".book.quarbel-backup", ".book.quarbel-999999999", ".book.quarbel-1-2-3"})
    fs::create_directories(out / name / "notes");
  prompts.folders = {folder};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_FALSE(fs::exists(left));
  for (const char* name :
       {".book.quarbel-backup", ".book.quarbel-999999999", ".book.quarbel-1-2-3"})
    EXPECT_TRUE(fs::is_directory(out / name / "notes")) << name;
  EXPECT_EQ(Contents(out.path()).count("book/page1.html"), 1u);
}

// The list of the textbook's own files, its lines after the first, without the stamps.
std::vector<std::string> ListedNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::istringstream list(ReadFileBytes(folder / ".quarbel-vorizareda-files"));
  std::string line;
  std::getline(list, line);
  while (std::getline(list, line))
    names.push_back(line.substr(line.rfind('\t') + 1));
  return names;
}

TEST_F(ConvertTest, TheListOfTheTextbooksFilesNeverCostsTheTeacherAFile) {
  const fs::path folder = out / "book";
  fs::create_directories(folder);
  WriteBytes(folder / "my", "the teacher's notes");
  // A style file whose name holds a line break: its copy's name holds none.
  const fs::path style = sources / "my\nnotes.css";
  WriteBytes(style, "p { color: navy }");
  input.styleFile = style.string();
  prompts.folders = {folder, folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  for (const std::string& name : ListedNames(folder))
    EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
  EXPECT_EQ(ReadFileBytes(folder / "my_notes.css"), "p { color: navy }");
  input.styleFile.clear();
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(folder / "my"), "the teacher's notes");

  // An older list (without stamps) that names every file of the folder, the teacher's too,
  // as the line break once made it: the folder is not taken for a textbook alone.
  std::string everything = "Quarbel Vorizareda textbook files 1\n";
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != ".quarbel-vorizareda-files")
      everything += entry.path().lexically_relative(folder).string() + "\n";
  ASSERT_NE(everything.find("\nmy\n"), std::string::npos);
  WriteBytes(folder / ".quarbel-vorizareda-files", everything);
  prompts.folders = {folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(folder / "my"), "the teacher's notes");

  // Lists that name the teacher's files: an older list without stamps, a list whose stamp is
  // not the file's, a list naming a file outside. None of them costs a file.
  WriteBytes(out / "outside", "kept");
  for (const std::string& list :
       {std::string("Quarbel Vorizareda textbook files 1\nmy\npage1.html\n"),
        std::string("Quarbel Vorizareda textbook files 2\n19\t1\tmy\n"),
        std::string("Quarbel Vorizareda textbook files 2\n4\t1\t../outside\n")}) {
    SCOPED_TRACE(list);
    WriteBytes(folder / ".quarbel-vorizareda-files", list);
    prompts.folders = {folder};
    // The textbook's own pages are not in such a list: the teacher is asked about them.
    prompts.answers = {Answer::Yes};
    ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
    EXPECT_EQ(ReadFileBytes(folder / "my"), "the teacher's notes");
    EXPECT_EQ(ReadFileBytes(out / "outside"), "kept");
  }
}

TEST_F(ConvertTest, NothingIsWrittenThroughALinkToAFolder) {
  const fs::path folder = out / "book";
  const fs::path elsewhere = out / "elsewhere";
  fs::create_directories(folder);
  fs::create_directories(elsewhere / "deeper");
  WriteBytes(elsewhere / "home.gif", "the teacher's picture");
  fs::create_directory_symlink(elsewhere, folder / "img");
  fs::create_directory_symlink(elsewhere / "deeper", folder / "other");
  prompts.folders = {folder};
  prompts.answers = {Answer::Yes};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(elsewhere / "home.gif"), "the teacher's picture");
  EXPECT_TRUE(fs::is_empty(elsewhere / "deeper"));
  EXPECT_EQ(Contents(elsewhere).size(), 2u);
  for (const char* inside : {"img", "other"}) {
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / inside))) << inside;
  }
  EXPECT_TRUE(fs::is_regular_file(folder / "img" / "home.gif"));
  EXPECT_EQ(ReadFileBytes(folder / "other" / "a.pdf"), "content");
}

TEST_F(ConvertTest, AMoveAKilledConversionBeganIsFinishedBeforeAnythingElse) {
  const fs::path folder = out / "book";
  // The old textbook, with a file of the teacher's, so that the move went file by file.
  fs::create_directories(folder);
  WriteBytes(folder / "mine.txt", "the teacher's");
  prompts.folders = {folder, folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  // A conversion killed during its move: the menu and page1 went in, page2 did not, and its
  // planned list says the textbook has one page now.
  const fs::path left = out / ".book.quarbel-999999999-7";
  fs::create_directories(left);
  WriteBytes(folder / "menu.html", "new menu");
  WriteBytes(folder / "page1.html", "new page 1");
  WriteBytes(left / "index.html", "new index");
  WriteBytes(left / ".quarbel-commit-plan", "Quarbel Vorizareda commit 1\n" + folder.string() +
                                                "\nindex.html\nmenu.html\npage1.html\n");
  // The next conversion fails, but first finishes that move: the folder holds the whole
  // newer textbook, not a mix, and the page the newer one dropped is gone.
  ASSERT_EQ(Convert({{0, Doc("a/broken.doc")}}), ConvertOutcome::Failed);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(ReadFileBytes(folder / "index.html"), "new index");
  EXPECT_EQ(ReadFileBytes(folder / "menu.html"), "new menu");
  EXPECT_FALSE(fs::exists(folder / "page2.html"));
  EXPECT_EQ(ReadFileBytes(folder / "mine.txt"), "the teacher's");
  const std::vector<std::string> listed = ListedNames(folder);
  EXPECT_EQ(listed, (std::vector<std::string>{"index.html", "menu.html", "page1.html"}));
}

TEST_F(ConvertTest, AnOlderTextbookIsExchangedWholeForTheNewOne) {
  const fs::path folder = out / "book";
  prompts.folders = {folder, folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_FALSE(fs::exists(folder / "page2.html"));
  // A folder of the teacher's, even an empty one, keeps the textbook from being exchanged.
  fs::create_directories(folder / "drafts");
  fs::create_directories(folder / "img" / "mine");
  prompts.folders = {folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_TRUE(fs::is_directory(folder / "drafts"));
  EXPECT_TRUE(fs::is_directory(folder / "img" / "mine"));
  fs::remove(folder / "drafts");
  fs::remove(folder / "img" / "mine");
  for (const std::string& name : ListedNames(folder))
    EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
  // Nothing of either conversion is left beside the textbook.
  EXPECT_EQ(Contents(out.path()).count("book/page1.html"), 1u);
  for (const auto& entry : fs::directory_iterator(out.path()))
    EXPECT_EQ(entry.path().filename(), "book");
}

// Pages changed after the conversion (in the visual editor or by hand) are asked about; kept,
// they stay exactly and are asked about again the next time.
TEST_F(ConvertTest, PagesChangedSinceTheConversionAreAskedAboutAndKeptOrReplaced) {
  const fs::path folder = out / "book";
  prompts.folders = {folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  const std::string made1 = ReadFileBytes(folder / "page1.html");
  const std::string made2 = ReadFileBytes(folder / "page2.html");
  WriteBytes(folder / "page1.html", "<p>the teacher's edit</p>");
  // Written again with the same bytes: a later time, but no change.
  WriteBytes(folder / "page2.html", made2);
  const std::string question =
      "question: Сторінки, змінені після конвертування:\r\npage1.html\r\n\r\nЗамінити їх?\r\n"
      "«Так» — замінити новими, «Ні» — зберегти змінені, «Скасувати» — не конвертувати.";

  prompts.said.clear();
  prompts.folders = {folder};
  prompts.answers = {Answer::Cancel};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Cancelled);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, question}));
  EXPECT_EQ(ReadFileBytes(folder / "page1.html"), "<p>the teacher's edit</p>");

  prompts.said.clear();
  prompts.folders = {folder};
  prompts.answers = {Answer::No};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(folder / "page1.html"), "<p>the teacher's edit</p>");
  EXPECT_EQ(ReadFileBytes(folder / "page2.html"), made2);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{
                              kFolder, question,
                              std::string(kDone) + "\n\nЗмінені сторінки збережено такими, як їх "
                                                   "змінено:\r\npage1.html"}));
  // Kept, the page is still the teacher's: the next conversion asks again, and Yes replaces it.
  prompts.said.clear();
  prompts.folders = {folder};
  prompts.answers = {Answer::Yes};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, question, kDone}));
  EXPECT_EQ(ReadFileBytes(folder / "page1.html"), made1);
  // Replaced, nothing is left to ask about.
  prompts.said.clear();
  prompts.folders = {folder};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, kDone}));
}

// A package made beside a textbook whose edited page is kept holds the page as edited, as the
// folder does; and the page is still asked about next time.
TEST_F(ConvertTest, APackageHoldsTheEditedPageTheTeacherKept) {
  const fs::path folder = out / "book";
  prompts.folders = {folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  const std::string made2 = ReadFileBytes(folder / "page2.html");
  WriteBytes(folder / "page2.html", "<html><body><p>the teacher's edit</p></body></html>");
  input.package = TextbookPackage::Scorm;
  prompts.folders = {folder};
  prompts.answers = {Answer::No};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done)
      << prompts.said.back();
  const std::vector<ZipEntry> entries = ReadZip(out / "book.zip");
  EXPECT_EQ(ZipEntryBytes(entries, "page2.html"),
            "<html><body><p>the teacher's edit</p></body></html>");
  EXPECT_EQ(ReadFileBytes(folder / "page2.html"),
            "<html><body><p>the teacher's edit</p></body></html>");
  // Replacing it now gives the made page to the folder and the package alike.
  prompts.said.clear();
  prompts.folders = {folder};
  prompts.answers = {Answer::Yes};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  EXPECT_EQ(prompts.said.size(), 3u); // the folder, the question about page2.html, done
  EXPECT_EQ(ReadFileBytes(folder / "page2.html"), made2);
  EXPECT_EQ(ZipEntryBytes(ReadZip(out / "book.zip"), "page2.html"), made2);
}

// A kept page the new course no longer makes stays too: the teacher's work is never removed.
TEST_F(ConvertTest, AKeptPageTheCourseNoLongerMakesIsNotRemoved) {
  const fs::path folder = out / "book";
  prompts.folders = {folder, folder};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}, {0, Doc("a/x.doc")}}), ConvertOutcome::Done);
  WriteBytes(folder / "page2.html", "<p>edited</p>");
  prompts.answers = {Answer::No};
  ASSERT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(ReadFileBytes(folder / "page2.html"), "<p>edited</p>");
}

// Files of the teacher's at names the textbook needs are named and replaced only on Yes.
TEST_F(ConvertTest, TheTeachersOwnFilesAtTextbookNamesAreReplacedOnlyWhenTheTeacherAgrees) {
  const fs::path folder = out / "site";
  fs::create_directories(folder / "img");
  WriteBytes(folder / "index.html", "my index");
  WriteBytes(folder / "page1.html", "my page");
  WriteBytes(folder / "img" / "logo.jpg", "my logo");
  WriteBytes(folder / "notes.txt", "my notes");
  const auto before = Contents(folder);
  const std::string question = "question: У папці \"" + folder.string() +
                               "\" є файли, створені не цією програмою, на місці файлів "
                               "посібника:\r\nindex.html\r\npage1.html\r\n\r\nЗамінити їх?";
  prompts.folders = {folder};
  prompts.answers = {Answer::No};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Refused);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, question}));
  EXPECT_EQ(Contents(folder), before);
  EXPECT_EQ(Contents(out.path()).size(), before.size() + 1); // nothing left beside it

  prompts.said.clear();
  prompts.folders = {folder, folder};
  prompts.answers = {Answer::Yes};
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, question, kDone}));
  EXPECT_NE(ReadFileBytes(folder / "index.html"), "my index");
  EXPECT_EQ(ReadFileBytes(folder / "img" / "logo.jpg"), "my logo");
  EXPECT_EQ(ReadFileBytes(folder / "notes.txt"), "my notes");
  // Once the textbook's, they are replaced again without a question.
  prompts.said.clear();
  EXPECT_EQ(Convert({{0, Doc("a/A.pdf")}}), ConvertOutcome::Done);
  EXPECT_EQ(prompts.said, (std::vector<std::string>{kFolder, kDone}));
}

// A document that is itself at fault gets a page that says so; the rest of the course is
// converted and the document is named first under the notes. Strict, it fails the conversion.
TEST_F(ConvertTest, OneDamagedDocumentGetsAPageSayingSoAndTheCourseGoesOn) {
  const fs::path folder = out / "book";
  prompts.folders = {folder};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/damaged.doc")}, {0, Doc("a/A.pdf")}}),
            ConvertOutcome::Done);
  const std::string path = (sources / "a/damaged.doc").string();
  EXPECT_EQ(prompts.said,
            (std::vector<std::string>{kFolder, std::string(kDone) + "\n\nЗауваження:\nФайл \"" +
                                                   path + "\" не є документом Word"}));
  const std::string page = Utf8FromCp1251(ReadFileBytes(folder / "page2.html"));
  EXPECT_NE(page.find("<p class=\"quarbel-failed\">Документ &quot;damaged.doc&quot; не вдалося "
                      "перетворити: Файл &quot;damaged.doc&quot; не є документом Word</p>"),
            std::string::npos)
      << page;
  // The teacher's folders do not reach the page.
  EXPECT_EQ(page.find(sources.path().string()), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "page3.html"));
  EXPECT_NE(ReadFileBytes(folder / "menu.html").find("page3.html"), std::string::npos);

  input.strict = true;
  prompts.said.clear();
  prompts.folders = {out / "strict"};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/damaged.doc")}, {0, Doc("a/A.pdf")}}),
            ConvertOutcome::Failed);
  ASSERT_EQ(prompts.said.size(), 2u);
  EXPECT_EQ(prompts.said[1], std::string(kFailed) + "\nФайл \"" + path + "\" не є документом Word");
  EXPECT_FALSE(fs::exists(out / "strict"));
}

// "Yes" to the missing documents converts without them, Word documents and copies alike: no
// page, no menu entry, and the pages after them numbered on.
TEST_F(ConvertTest, MissingDocumentsAreLeftOutWhenTheTeacherGoesOn) {
  const fs::path folder = out / "book";
  prompts.folders = {folder};
  prompts.answers = {Answer::Yes};
  EXPECT_EQ(Convert({{0, "Розділ"},
                     {1, Doc("a/gone.doc")},
                     {1, Doc("a/x.doc")},
                     {1, "Лекція [ " + (sources / "a/gone.pdf").string() + " ]"},
                     {2, Doc("a/A.pdf")},
                     {0, Doc("a/gone2.pdf")}}),
            ConvertOutcome::Done);
  ASSERT_EQ(prompts.said.size(), 3u);
  EXPECT_EQ(prompts.said[2], kDone);
  EXPECT_TRUE(fs::exists(folder / "page1.html"));
  EXPECT_TRUE(fs::exists(folder / "page2.html"));
  EXPECT_FALSE(fs::exists(folder / "page3.html"));
  EXPECT_NE(ReadFileBytes(folder / "page2.html").find("other/a.pdf"), std::string::npos);
  const std::string menu = ReadFileBytes(folder / "menu.html");
  EXPECT_EQ(menu.find("gone"), std::string::npos);
  EXPECT_EQ(menu.find("page3.html"), std::string::npos);
  // The missing document with a node under it is a heading for it.
  EXPECT_NE(menu.find("Лекція"), std::string::npos);
}

// A page the word processor left empty (a document too big for its memory) is not passed off
// as a success without a word.
TEST_F(ConvertTest, APageLeftEmptyIsNoted) {
  prompts.folders = {out / "book"};
  EXPECT_EQ(Convert({{0, Doc("a/x.doc")}, {0, Doc("a/blank.doc")}}), ConvertOutcome::Done);
  EXPECT_EQ(
      prompts.said,
      (std::vector<std::string>{
          kFolder, std::string(kDone) + "\n\nЗауваження:\n\"" + (sources / "a/blank.doc").string() +
                       "\": сторінка вийшла порожньою: текстовий процесор не виніс із "
                       "документа ні тексту, ні малюнків. Якщо документ не порожній, "
                       "текстовому процесорові могло забракнути пам'яті чи часу."}));
}

} // namespace
} // namespace quarbel
