// quarbel-convert against bad luck and bad input: a cache that cannot be used, documents that
// never end, a file of the teacher's where the package goes.
#include "pictures/png_picture.h"
#include "structure/structure_file.h"
#include "support/test_support.h"
#include "support/word_fixtures.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// code holds the exit status when the shell exited normally and -1 otherwise, so no expected code
// of 0 or 1 can match a run that ended by a signal; out and err hold the captured standard output
// and standard error.
struct Result {
  int code;
  std::string out, err;
};

// Each test gets a fresh TempDir in dir, and every Run writes out.txt and err.txt inside it, so
// each call replaces the output that the previous call captured.
class HostileCliTest : public ::testing::Test {
protected:
  // The converter, ended after two minutes whatever happens: a hang is a failure, not a
  // test that never ends.
  Result Run(const std::string& arguments, const std::string& environment = "") {
    // The environment text comes before the command, so its assignments apply to this run only.
    // The arguments are pasted in unquoted, so callers must quote paths themselves, as Course
    // does. Standard input is /dev/null, so a prompt reading input gets end-of-file instead of
    // waiting.
    const std::string command = environment +
                                " timeout -s KILL 120 '" QUARBEL_PROGRAM_DIR "/quarbel-convert' " +
                                arguments + " >'" + (dir / "out.txt").string() + "' 2>'" +
                                (dir / "err.txt").string() + "' </dev/null";
    // std::system returns a wait status, not an exit code, so the status is decoded with WIFEXITED
    // and WEXITSTATUS before it is compared.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir / "out.txt"),
            ReadFileBytes(dir / "err.txt")};
  }
  // Writes a one-entry structure file at level 0 whose title carries the document path between "[
  // " and " ]", then returns that file's path single-quoted for a shell line. Each call overwrites
  // the same course.QCT.
  std::string Course(const fs::path& document) {
    WriteStructureFile(dir / "course.QCT", {{0, W("Лекція [ ") + W(document.string()) + " ]"}});
    return "'" + (dir / "course.QCT").string() + "'";
  }
  // Counts occurrences that may overlap, because the search resumes at at + 1: "aa" occurs twice
  // in "aaa". An empty part is found at every position, so it counts text.size() + 1.
  size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }

  TempDir dir;
};

TEST_F(HostileCliTest, ACacheThatCannotBeUsedIsLeftOutAndNamedOnce) {
  // The default fixture gives a real .docx, so only the cache can go wrong in this run.
  WriteBytes(dir / "lecture.docx", MakeDocx({}));
  const std::string course = Course(dir / "lecture.docx");
  // The cache note must appear exactly once per run, however many times the cache is tried.
  const std::string note = "Кеш сторінок недоступний: \"";
  // A file where the cache folder should be.
  WriteBytes(dir / "cache-file", "not a folder");
  Result r = Run(course + " '" + (dir / "book1").string() + "'",
                 "XDG_CACHE_HOME='" + (dir / "cache-file").string() + "'");
  // Exit status 0 means an unusable cache does not fail the conversion, and page1.html is still
  // expected.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Count(r.err, note), 1u) << r.err;
  EXPECT_NE(r.err.find("частина шляху не є папкою"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("LibreOffice Writer"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir / "book1" / "page1.html"));

  // A cache on a disk filled to the byte (a file system of our own, which needs root).
  if (::geteuid() != 0)
    GTEST_SKIP() << "mounting a full file system needs root";
  const fs::path full = dir / "full";
  fs::create_directories(full);
  // A 64 KB tmpfs mounted over full gives a file system that the test can fill completely.
  ASSERT_EQ(::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k"), 0);
  // Without a count, dd writes until the device is full, so its failure is expected; its status is
  // ignored and its errors are discarded.
  std::system(("dd if=/dev/zero of='" + (full / "fill").string() + "' bs=4k 2>/dev/null").c_str());
  // The result is kept and the tmpfs is unmounted at once, before any check runs.
  r = Run(course + " '" + (dir / "book2").string() + "'", "XDG_CACHE_HOME='" + full.string() + "'");
  ::umount(full.c_str());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Count(r.err, note), 1u) << r.err;
  EXPECT_NE(r.err.find("на диску немає вільного місця"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir / "book2" / "page1.html"));
}

// Three paths with document extensions that are not regular files: a FIFO (opening it for reading
// blocks with no writer), a symlink to the endless /dev/zero, and a directory. Each must be
// refused by name with exit 1.
TEST_F(HostileCliTest, ADocumentThatNeverEndsIsRefusedByName) {
  ASSERT_EQ(::mkfifo((dir / "pipe.docx").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.pdf");
  fs::create_directories(dir / "folder.doc");
  for (const char* name : {"pipe.docx", "zero.pdf", "folder.doc"}) {
    SCOPED_TRACE(name);
    const Result r = Run(Course(dir / name) + " '" + (dir / "book").string() + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("Конвертування неможливе: \"" + (dir / name).string() +
                         "\" не є файлом документа"),
              std::string::npos)
        << r.err;
    // No book folder may be left behind, so each pass of the loop also starts without one.
    EXPECT_FALSE(fs::exists(dir / "book"));
  }
}

TEST_F(HostileCliTest, AFileOfTheTeachersAtThePackagesPlaceIsReplacedOnlyWithYes) {
  WriteBytes(dir / "notes.pdf", "%PDF-1.4");
  const std::string course = Course(dir / "notes.pdf");
  // An archive not written by the program sits at book.zip, the place the SCORM package for the
  // book folder takes.
  WriteBytes(dir / "book.zip", "the teacher's archive");
  Result r = Run("--package scorm " + course + " '" + (dir / "book").string() + "'");
  // Without --yes the run stops with status 1, keeps the archive's bytes and creates no book
  // folder.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("\"" + (dir / "book.zip").string() + "\" створено не цією програмою"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFileBytes(dir / "book.zip"), "the teacher's archive");
  EXPECT_FALSE(fs::exists(dir / "book"));
  r = Run("--yes --package scorm " + course + " '" + (dir / "book").string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  // "PK" is how a zip file's first header begins, so the teacher's text has been replaced by a
  // real package.
  EXPECT_EQ(ReadFileBytes(dir / "book.zip").substr(0, 2), "PK");
  // Its own package it replaces without asking.
  r = Run("--package scorm " + course + " '" + (dir / "book").string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
}

// The converter keeps an edited page unless told to replace it, and replaces the teacher's own
// files at textbook names only with --yes.
TEST_F(HostileCliTest, EditedPagesAndTheTeachersFilesAreKeptUnlessTold) {
  WriteBytes(dir / "notes.pdf", "%PDF-1.4");
  const std::string course = Course(dir / "notes.pdf");
  const fs::path book = dir / "book";
  fs::create_directories(book);
  // An index.html not written by the program stands where the textbook's index goes.
  WriteBytes(book / "index.html", "my own index");
  Result r = Run(course + " '" + book.string() + "'");
  EXPECT_EQ(r.code, 1) << r.err;
  // The refusal lists each conflicting name after a \r\n line break.
  EXPECT_NE(r.err.find("створені не цією програмою, на місці файлів посібника:\r\nindex.html"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFileBytes(book / "index.html"), "my own index");
  r = Run("--yes " + course + " '" + book.string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  // The bytes of the generated page are kept so the later forced run can be compared with them.
  const std::string made = ReadFileBytes(book / "page1.html");

  WriteBytes(book / "page1.html", "<p>edited</p>");
  r = Run(course + " '" + book.string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  // The run still exits 0, but the note says the edited pages were kept, and the page keeps the
  // edit.
  EXPECT_NE(r.err.find("Ні: змінені сторінки збережено"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(book / "page1.html"), "<p>edited</p>");
  r = Run("--overwrite-edited " + course + " '" + book.string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  // --overwrite-edited brings back exactly the earlier bytes, so the same course must convert to
  // the same page.
  EXPECT_EQ(ReadFileBytes(book / "page1.html"), made);
}

// Word's owner file named .docx does not sink the course: it gets a page saying so in both
// looks, the notes name it, and the exit status is 0; --strict makes it a failure.
TEST_F(HostileCliTest, AFileThatIsNotWhatItsNameSaysGetsAPageAndTheCourseGoesOn) {
  WriteBytes(dir / "a.pdf", "%PDF-1.4");
  // A name beginning with "~$" and holding text that is not a Word document.
  const fs::path owner = dir / "~$кція 3.docx";
  WriteBytes(owner, "owner");
  WriteStructureFile(dir / "course.QCT", {{0, W("Лекція [ " + (dir / "a.pdf").string() + " ]")},
                                          {0, W("Закони [ " + owner.string() + " ]")}});
  const std::string course = "'" + (dir / "course.QCT").string() + "'";
  // The expected failure paragraph, with the quotes around the file name escaped as &quot;.
  const std::string page = "<p class=\"quarbel-failed\">Документ &quot;~$кція 3.docx&quot; не "
                           "вдалося перетворити: Файл &quot;~$кція 3.docx&quot; не є документом "
                           "Word</p>";
  for (const char* layout : {"classic", "modern"}) {
    SCOPED_TRACE(layout);
    const fs::path book = dir / layout;
    Result r = Run(std::string("--layout ") + layout + " " + course + " '" + book.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Зауваження:\nФайл \"" + owner.string() + "\" не є документом Word"),
              std::string::npos)
        << r.err;
    // The owner file is the second outline entry, so its failure page is page2.html.
    EXPECT_NE(U(ReadFileBytes(book / "page2.html")).find(page), std::string::npos);
  }
  // --strict on the same course turns that failure into status 1 and leaves no output folder.
  Result r = Run("--strict " + course + " '" + (dir / "strict").string() + "'");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("Помилка при конвертуванні !"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "strict"));
}

TEST_F(HostileCliTest, APageCutShortByASizeLimitFailsTheConversionAtItsDocument) {
  WordFixture fixture;
  fixture.bodyParagraphs = 1500; // a page of well over 100 KB
  WriteBytes(dir / "long.docx", MakeDocx(fixture));
  WriteBytes(dir / "short.pdf", "%PDF-1.4");
  WriteStructureFile(dir / "course.QCT",
                     {{0, W("Коротко [ ") + W((dir / "short.pdf").string()) + " ]"},
                      {0, W("Довго [ ") + W((dir / "long.docx").string()) + " ]"}});
  // Both runs use the same cache folder, so the second run can take the long page from the cache.
  const std::string cache = "XDG_CACHE_HOME='" + (dir / "cache").string() + "'";
  // The page goes into the cache, whole.
  Result r =
      Run("'" + (dir / "course.QCT").string() + "' '" + (dir / "first").string() + "'", cache);
  ASSERT_EQ(r.code, 0) << r.err;
  // 102400 bytes is the 100 KB limit set below, so the page is sure to exceed it.
  ASSERT_GT(fs::file_size(dir / "first" / "page2.html"), 102400u);
  // From the cache, under a limit of 100 KB per file, it cannot be written whole.
  const std::string command = "bash -c \"ulimit -f 100; " + cache +
                              " '" QUARBEL_PROGRAM_DIR "/quarbel-convert' '" +
                              (dir / "course.QCT").string() + "' '" + (dir / "second").string() +
                              "' 2>'" + (dir / "err.txt").string() + "' >/dev/null\"";
  const int status = std::system(command.c_str());
  // The converter must end by exiting with status 1, not be ended by a signal when it passes the
  // size limit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadFileBytes(dir / "err.txt");
  EXPECT_EQ(err.find("успішно"), std::string::npos) << err;
  EXPECT_NE(err.find("Документ \"" + (dir / "long.docx").string() +
                     "\" не вдалося перетворити на сторінку:"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("файл перевищує дозволений розмір"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "second"));
}

// Which conversion wrote the menu and each page of a textbook's folder: the old course's
// titles begin "Старий" and its documents "o", the new one's "Новий" and "n". Empty when the
// folder holds no textbook.
std::set<std::string> GenerationsIn(const fs::path& folder) {
  // Sorts each menu or page file into "new", "old" or "other" by its markers and returns the set
  // of kinds found.
  std::set<std::string> found;
  std::error_code error;
  // The error_code overloads make a missing folder yield an empty set instead of throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name != "menu.html" && !(name.rfind("page", 0) == 0 && name.ends_with(".html")))
      continue;
    const std::string text = U(ReadFileBytes(it->path()));
    // A file with both markers or with neither counts as "other". A textbook that mixes
    // generations therefore yields more than one entry: {"new","old"} from stale pages, for
    // example.
    const bool newer =
        text.find("Новий") != std::string::npos || text.find("other/n") != std::string::npos;
    const bool older =
        text.find("Старий") != std::string::npos || text.find("other/o") != std::string::npos;
    found.insert(newer == older ? "other" : newer ? "new" : "old");
  }
  return found;
}

TEST_F(HostileCliTest, AConversionKilledAtAnyMomentLeavesTheOldTextbookOrTheNewOne) {
  // 1500 pages of each kind, so 3000 stub PDFs in all, to make the conversion last long enough to
  // be killed part way.
  constexpr int kPages = 1500;
  fs::create_directories(dir / "docs");
  for (int i = 1; i <= kPages; ++i)
    for (const char* kind : {"o", "n"})
      WriteBytes(dir / "docs" / (kind + std::to_string(i) + ".pdf"), "%PDF-1.4");
  // Writes old.QCT for kind "o" and new.QCT for any other kind, with entry i naming document kind
  // + i.
  const auto course = [&](const char* title, const std::string& kind, int pages) {
    Outline outline;
    for (int i = 1; i <= pages; ++i)
      outline.push_back({0, W(title) + " " + std::to_string(i) + " [ " +
                                (dir / "docs" / (kind + std::to_string(i) + ".pdf")).string() +
                                " ]"});
    WriteStructureFile(dir / (kind == "o" ? "old.QCT" : "new.QCT"), outline);
  };
  course("Старий", "o", kPages);
  course("Новий", "n", kPages - 1); // one page fewer: a stale page would show too
  const std::string book = "'" + (dir / "book").string() + "'";
  const std::string newer = "'" + (dir / "new.QCT").string() + "' " + book;
  // How long a whole conversion over the old textbook takes.
  ASSERT_EQ(Run("'" + (dir / "old.QCT").string() + "' " + book).code, 0);
  // The measured time of a whole replacement is the base for the kill delays below.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(newer).code, 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(GenerationsIn(dir / "book"), std::set<std::string>{"new"});

  // Killed late, where the textbook is being put in place.
  for (const double share : {0.7, 0.8, 0.85, 0.9, 0.95, 0.99}) {
    SCOPED_TRACE(share);
    // Each pass restores the whole old textbook first, so every kill starts from the same state.
    ASSERT_EQ(Run("'" + (dir / "old.QCT").string() + "' " + book).code, 0);
    // fork and execl start the converter directly, so SIGKILL reaches it and not a shell. If execl
    // fails, _exit(127) ends the child without running the parent's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(QUARBEL_PROGRAM_DIR "/quarbel-convert", "quarbel-convert", "--no-cache",
              (dir / "new.QCT").c_str(), (dir / "book").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // With a whole run of 10 s and a share of 0.9, the kill comes after 9 s.
    std::this_thread::sleep_for(
        std::chrono::duration_cast<std::chrono::microseconds>(whole * share));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::set<std::string> generations = GenerationsIn(dir / "book");
    // A kill before any change leaves {"old"}, which also passes; only a mix of generations fails.
    EXPECT_EQ(generations.size(), 1u) << "a textbook half old, half new";
    // The next conversion, whatever the kill left, makes the whole new textbook.
    ASSERT_EQ(Run(newer).code, 0);
    EXPECT_EQ(GenerationsIn(dir / "book"), std::set<std::string>{"new"});
    // The new course has 1499 pages, so a page1500.html left from the old textbook must be gone.
    EXPECT_FALSE(fs::exists(dir / "book" / ("page" + std::to_string(kPages) + ".html")));
  }
}

// A PNG of noise, which no compression makes smaller: about 270 KB.
std::string NoisePicture() {
  // 280 × 280 pixels × 4 bytes gives 313600 bytes of RGBA. Each alpha byte is 255 and each colour
  // byte is bits 16 to 23 of a linear congruential state.
  RgbaImage image;
  image.width = image.height = 280;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  unsigned state = 12345;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined and the same on every
    // run.
    state = state * 1103515245u + 12345u;
    image.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(state >> 16);
  }
  return EncodePng(image);
}

TEST_F(HostileCliTest, APictureTheDocumentHoldsDamagedIsLeftOutAndNoted) {
  // A PNG without its end, as old documents have them: the rest of the lecture converts.
  WordFixture fixture;
  fixture.tableOfContents = false;
  const std::string picture = NoisePicture();
  // Cutting the last 40 bytes removes the 12-byte IEND chunk that ends every PNG, and the tail of
  // the data before it.
  fixture.pictureBytes = picture.substr(0, picture.size() - 40);
  WriteBytes(dir / "old.docx", MakeDocx(fixture));
  const Result r =
      Run("--no-cache " + Course(dir / "old.docx") + " '" + (dir / "book").string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("\"" + (dir / "old.docx").string() +
                       "\": пошкоджені малюнки документа, яких сторінка не показує: 1"),
            std::string::npos)
      << r.err;
  const std::string page = ReadFileBytes(dir / "book" / "page1.html");
  // The page shows no image, yet its body text is still there.
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(U(page).find("ґрунтовні закони природи"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir / "book"))
    EXPECT_EQ(entry.path().filename().string().find("_html_"), std::string::npos) << entry.path();
}

TEST_F(HostileCliTest, AFullDiskFailsTheDocumentWhosePicturesItCannotHold) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "mounting a small file system needs root";
  WordFixture fixture;
  fixture.tableOfContents = false;
  fixture.pictureBytes = NoisePicture();
  // The picture must be larger than either amount of free space tried below.
  ASSERT_GT(fixture.pictureBytes.size(), 250000u);
  WriteBytes(dir / "photo.docx", MakeDocx(fixture));
  const std::string course = Course(dir / "photo.docx");
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  // 60 to 200 KB free: the page fits, the picture does not.
  for (const int freeKb : {80, 150}) {
    SCOPED_TRACE(freeKb);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k"), 0);
    // The fill takes 512 minus freeKb kilobytes: 432 KB when 80 KB is to stay free.
    std::system(("dd if=/dev/zero of='" + (disk / "fill").string() +
                 "' bs=1k count=" + std::to_string(512 - freeKb) + " 2>/dev/null")
                    .c_str());
    const Result r = Run("--no-cache " + course + " '" + (disk / "book").string() + "'");
    // Existence is checked before unmounting, because after umount the path shows the empty folder
    // beneath the mount.
    const bool book = fs::exists(disk / "book");
    ::umount(disk.c_str());
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.err.find("Конвертування успішно завершено"), std::string::npos) << r.err;
    EXPECT_NE(
        r.err.find("\"" + (dir / "photo.docx").string() + "\": на диску немає вільного місця."),
        std::string::npos)
        << r.err;
    // The error output must not contain the word "scratch".
    EXPECT_EQ(r.err.find("scratch"), std::string::npos) << r.err;
    EXPECT_FALSE(book);
  }
}

} // namespace
} // namespace quarbel
