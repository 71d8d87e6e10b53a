// quarbel-convert as a script would run it.
#include "pictures/jpeg_encoder.h"
#include "pictures/rgb_image.h"
#include "records/record_file.h"
#include "structure/structure_file.h"
#include "support/test_support.h"
#include "support/word_fixtures.h"
#include "support/zip_reading.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <cstdlib>
#include <sys/wait.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// What one run of the converter gave: its exit code (-1 if it did not exit normally) and
// everything it wrote to stdout and stderr.
struct Result {
  int code;
  std::string out, err;
};

class ConvertCliTest : public ::testing::Test {
protected:
  // Runs the converter through the shell, with stdout and stderr sent to files in dir that each
  // run overwrites. environment goes before the command, so "XDG_CACHE_HOME='…'" holds for that
  // run only. Arguments are pasted as written, so a caller quotes any path that needs it. stdin is
  // /dev/null, so any question the converter asks reads end of input instead of waiting.
  Result Run(const std::string& arguments, const std::string& environment = "") {
    const std::string command =
        environment + std::string(" '" QUARBEL_PROGRAM_DIR "/quarbel-convert' ") + arguments +
        " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "' </dev/null";
    // WIFEXITED and WEXITSTATUS take apart the wait status that std::system returns.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir / "out.txt"),
            ReadFileBytes(dir / "err.txt")};
  }
  // A structure line's text: the title, then the document's path in square brackets, both passed
  // through W.
  std::string Doc(const char* title, const fs::path& path) {
    return W(title) + " [ " + W(path.string()) + " ]";
  }

  // A fresh temporary folder for each test, as gtest makes a new fixture for each.
  TempDir dir;
};

TEST_F(ConvertCliTest, ConvertsACourseAndPrintsWhereItsIndexIs) {
  WriteBytes(dir / "Конспект.pdf", "%PDF-1.4");
  WriteBytes(dir / "photo.png", "PNG");
  WriteBytes(dir / "home.jpg", "\xFF\xD8\xFF\xE0JPEG");
  WriteStructureFile(dir / "course.QCT", {{0, W("Розділ 1")},
                                          {1, Doc("Конспект", dir / "Конспект.pdf")},
                                          {1, Doc("Фото", dir / "photo.png")}});
  RecordValue title;
  title.texts[Discipline] = W("Фізика");
  SaveRecordFile(fs::path(QUARBEL_PROGRAM_DIR) / "Data Base" / "Data Base.QCD", dir / "title.QCD",
                 RecordKind::TitlePage, title);

  // Every option of the classic look at once: UTF8 encoding, the default style, a menu colour, a
  // home icon and a title page record.
  const Result r = Run("--encoding UTF8 --default-style --menu-color '#102030' --icon home=" +
                       (dir / "home.jpg").string() + " --title " + (dir / "title.QCD").string() +
                       " " + (dir / "course.QCT").string() + " " + (dir / "book").string());
  EXPECT_EQ(r.code, 0) << r.err;
  // stdout holds exactly the index's path and a newline, so a script can use it as is; the success
  // message goes to stderr.
  EXPECT_EQ(r.out, (dir / "book" / "index.html").string() + "\n");
  EXPECT_NE(r.err.find("Конвертування успішно завершено !"), std::string::npos) << r.err;
  EXPECT_NE(ReadFileBytes(dir / "book" / "index.html").find("з дисципліни: Фізика"),
            std::string::npos);
  EXPECT_NE(ReadFileBytes(dir / "book" / "menu.css").find("#102030"), std::string::npos);
  // The icon is copied byte for byte under img, named after its option.
  EXPECT_EQ(ReadFileBytes(dir / "book" / "img" / "home.jpg"), "\xFF\xD8\xFF\xE0JPEG");
  // Конспект.pdf is copied under other as konspekt.pdf.
  EXPECT_TRUE(fs::exists(dir / "book" / "other" / "konspekt.pdf"));
  EXPECT_TRUE(fs::exists(dir / "book" / "title.html"));

  // The modern look of the same course.
  const Result modern = Run("--layout modern --title " + (dir / "title.QCD").string() + " " +
                            (dir / "course.QCT").string() + " " + (dir / "modern").string());
  // This run gives no --encoding, so the index goes through U before the UTF-8 heading is searched
  // for. The modern look writes HTML5 pages and assets/search.js, and no menu.html.
  EXPECT_EQ(modern.code, 0) << modern.err;
  EXPECT_NE(U(ReadFileBytes(dir / "modern" / "index.html")).find("<h1>Фізика</h1>"),
            std::string::npos);
  EXPECT_NE(ReadFileBytes(dir / "modern" / "page1.html").find("<!DOCTYPE html>"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "modern" / "assets" / "search.js"));
  EXPECT_FALSE(fs::exists(dir / "modern" / "menu.html"));
}

TEST_F(ConvertCliTest, AFileSizeLimitFailsTheConversionWithoutEndingIt) {
  // A PDF of 9 + 300 × 1024 bytes, about three times the 100 KiB limit below.
  WriteBytes(dir / "big.pdf", "%PDF-1.4\n" + std::string(300 * 1024, 'x'));
  WriteStructureFile(dir / "course.QCT", {{0, Doc("Великий", dir / "big.pdf")}});
  // ulimit -f counts KiB: the copy of the document cannot be written whole.
  const std::string command =
      std::string("ulimit -f 100; '" QUARBEL_PROGRAM_DIR "/quarbel-convert' '") +
      (dir / "course.QCT").string() + "' '" + (dir / "limited").string() + "' 2>'" +
      (dir / "err.txt").string() + "' >/dev/null";
  // bash runs the command so that ulimit holds for the converter. The inner command uses single
  // quotes only, so the outer double quotes keep it whole.
  const int status = std::system(("bash -c \"" + command + "\"").c_str());
  // Writing past the limit raises SIGXFSZ, whose default action ends the process; the converter
  // must still come out with a normal exit.
  ASSERT_TRUE(WIFEXITED(status)) << "the converter was killed by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadFileBytes(dir / "err.txt");
  // rfind at position 0 checks that stderr starts with the failure message.
  EXPECT_EQ(err.rfind("Помилка при конвертуванні !\n", 0), 0u) << err;
  EXPECT_NE(err.find("файл перевищує дозволений розмір"), std::string::npos) << err;
  // A failed conversion leaves no output folder.
  EXPECT_FALSE(fs::exists(dir / "limited"));
}

TEST_F(ConvertCliTest, AnIconThatIsNoPictureIsAMistakeInTheOptions) {
  WriteBytes(dir / "x.pdf", "%PDF-1.4");
  WriteStructureFile(dir / "course.QCT", {{0, Doc("x", dir / "x.pdf")}});
  // A valid home icon comes first on every run, so the second --icon is the bad one. For home the
  // option is given twice, with the bad file last.
  WriteBytes(dir / "home.gif", "GIF89a...");
  // None of these bytes is an accepted picture: a structure file, an empty file, text named .png,
  // an SVG, and a PPM named .jpg.
  struct Case {
    const char* option;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"home", "garbage.QCT", "1\r\n\tx [ /x.pdf ]\r\n"},
      {"minus", "empty.gif", ""},
      {"plus", "text.png", "PNG, honestly"},
      {"previous", "vector.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
      {"forward", "pixmap.jpg", "P6\n1 1\n255\n\x01\x02\x03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(dir / c.file, c.bytes);
    const fs::path book = dir / (std::string("book-") + c.option);
    const std::string icon = (dir / c.file).string();
    const Result r = Run("--icon home=" + (dir / "home.gif").string() + " --icon " + c.option +
                         "=" + icon + " " + (dir / "course.QCT").string() + " " + book.string());
    // Exit code 2 means a mistake in the options; the first line of stderr names the option and
    // the file exactly.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "quarbel-convert: --icon: Файл \"" + icon +
                  "\" не є малюнком: значок може бути лише малюнком GIF, PNG, JPEG або BMP !");
    EXPECT_TRUE(r.out.empty());
    // Nothing is made when an option is wrong.
    EXPECT_FALSE(fs::exists(book));
  }
}

TEST_F(ConvertCliTest, RefusalsAndUsageErrorsHaveTheirExitCodes) {
  WriteStructureFile(dir / "course.QCT", {{0, Doc("Нема", dir / "gone.pdf")}});
  // The structure names a document that does not exist. The converter asks whether to go on, reads
  // end of input from /dev/null, and stops with 1 before making the book.
  const Result refused = Run((dir / "course.QCT").string() + " " + (dir / "book").string());
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("Деякі документи зі структури не існують, бажаєте продовжити ?"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "book"));

  // With --yes the conversion goes on without the missing document, as in the program.
  const Result yes = Run("--yes " + (dir / "course.QCT").string() + " " + (dir / "book").string());
  // --yes answers that question for the user.
  EXPECT_EQ(yes.code, 0) << yes.err;

  // Each bad option gives 2 even though a and b do not exist: an unknown encoding, an unknown icon
  // name, a single positional argument.
  EXPECT_EQ(Run("--encoding 866 a b").code, 2);
  EXPECT_EQ(Run("--icon sun=x.png a b").code, 2);
  EXPECT_EQ(Run("only-one").code, 2);
  // An empty argument is a mistake in the options, said in Ukrainian.
  const Result empty = Run("'" + (dir / "course.QCT").string() + "' ''");
  EXPECT_EQ(empty.code, 2);
  EXPECT_NE(empty.err.find("порожній аргумент"), std::string::npos) << empty.err;
  // More refused values: a memory limit of 12, a time limit that is not a number, 0 jobs, an
  // unknown layout, and a cache size of 0.
  EXPECT_EQ(Run("--memory-limit 12 a b").code, 2);
  EXPECT_EQ(Run("--time-limit x a b").code, 2);
  EXPECT_EQ(Run("--jobs 0 a b").code, 2);
  EXPECT_EQ(Run("--layout frames a b").code, 2);
  EXPECT_EQ(Run("--cache-size 0 a b").code, 2);
  // --help prints its usage on stdout and exits 0.
  const Result help = Run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--no-navigation"), std::string::npos);

  // a is at level 0, then three tabs put b at level 3. The message names the file, then, after a
  // CRLF, row 2 and that level.
  WriteBytes(dir / "bad.QCT", "a\r\n\t\t\tb\r\n");
  const Result bad = Run((dir / "bad.QCT").string() + " " + (dir / "book2").string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("Не вдалося прочитати файл структури \"" + (dir / "bad.QCT").string() +
                         "\".\r\nРядок 2: елемент \"b\" має рівень вкладеності 3"),
            std::string::npos)
      << bad.err;
}

// What epubcheck says of a book: its exit code 0 and this line mean no error and no warning.
std::string EpubCheck(const fs::path& book) {
  // Runs epubcheck from its jar and puts the exit code on the first line, so one string carries
  // both the code and the report for the checks and their messages.
  const CommandResult check = RunShell("java -jar /usr/bin/epubcheck '" + book.string() + "'");
  return std::to_string(check.code) + "\n" + check.output;
}

TEST_F(ConvertCliTest, PackagesOfACourseWithEveryKindOfDocumentPassTheirChecks) {
  // Word documents as teachers write them: a picture, a title above the table of contents, a
  // reviewer's comment, tracked changes, a text box, and an old one without linked entries.
  std::ifstream png(QUARBEL_PROGRAM_DIR "/Icons/Software/PDF.PNG", std::ios::binary);
  // The rich fixture's picture is the program's own PDF.PNG icon, read whole.
  WordFixture rich;
  rich.pictureBytes.assign(std::istreambuf_iterator<char>(png), {});
  rich.titleAboveContents = true;
  rich.reviewerComment = true;
  rich.trackedChanges = true;
  rich.textBox = true;
  rich.bodyParagraphs = 12;
  WriteBytes(dir / "Лекція 1. Вступ.docx", MakeDocx(rich));
  WordFixture old;
  old.contentsHyperlinks = false;
  old.paragraphBeforeContents = true;
  WriteBytes(dir / "lecture 2.docx", MakeDocx(old));
  // An 8 × 8 picture with every channel byte 0x80 (8 × 8 × 3 bytes), encoded as a JPEG of quality
  // 90.
  RgbImage photo;
  photo.width = photo.height = 8;
  photo.pixels.assign(8 * 8 * 3, 0x80);
  WriteBytes(dir / "Фото досліду.jpg", EncodeJpeg(photo, 90));
  // Files that only need to exist with a kind's extension; most of them are not real files of that
  // kind.
  WriteBytes(dir / "Схема.bmp", "BM not really a bitmap");
  WriteBytes(dir / "Конспект.pdf", "%PDF-1.4\n%%EOF\n");
  WriteBytes(dir / "Карта.djvu", "AT&TFORM");
  WriteBytes(dir / "Оцінки.xls", "workbook");
  WriteBytes(dir / "Слайди.pptx", "slides");
  WriteBytes(dir / "Розрахунок.mcd", "mathcad");
  // The length 12 is needed because the bytes start with three NULs, where the string would
  // otherwise end; the bytes are 4 + 8 in all.
  WriteBytes(dir / "Дослід.mp4", std::string("\0\0\0\x18"
                                             "ftypmp42",
                                             12));
  WriteBytes(dir / "Записка.txt", "text");
  // A heading with no documents right before another heading gives the book an empty part.
  WriteStructureFile(dir / "course.QCT", {{0, W("Розділ 1. Механіка")},
                                          {1, Doc("Вступ", dir / "Лекція 1. Вступ.docx")},
                                          {1, Doc("Лекція 2", dir / "lecture 2.docx")},
                                          {1, Doc("Фото", dir / "Фото досліду.jpg")},
                                          {0, W("Розділ без документів")},
                                          {0, W("Додатки")},
                                          {1, Doc("Схема", dir / "Схема.bmp")},
                                          {1, Doc("Конспект", dir / "Конспект.pdf")},
                                          {1, Doc("Карта", dir / "Карта.djvu")},
                                          {1, Doc("Оцінки", dir / "Оцінки.xls")},
                                          {1, Doc("Слайди", dir / "Слайди.pptx")},
                                          {1, Doc("Розрахунок", dir / "Розрахунок.mcd")},
                                          {1, Doc("Дослід", dir / "Дослід.mp4")},
                                          {1, Doc("Записка", dir / "Записка.txt")}});
  RecordValue title;
  // &, < and > appear in the title page's texts, so epubcheck shows whether the converter escapes
  // them in XHTML.
  title.texts[University] = W("Університет «Ґрона» & Ко");
  title.texts[Discipline] = W("Фізика <основи>");
  title.checked = true;
  title.picture = RecordPicture{EncodeJpeg(photo, 90), ".jpg"};
  SaveRecordFile(fs::path(QUARBEL_PROGRAM_DIR) / "Data Base" / "Data Base.QCD", dir / "title.QCD",
                 RecordKind::TitlePage, title);
  RecordValue author;
  author.texts[Surname] = W("Їжакевич");
  author.texts[FirstName] = W("Євген");
  // A contact written on two lines split by CRLF.
  author.texts[Contacts] = W("пошта: a@b.ua\r\nкаб. 12");
  SaveRecordFile(fs::path(QUARBEL_PROGRAM_DIR) / "Data Base" / "Data Base.QCD", dir / "author.QCD",
                 RecordKind::Author, author);
  const std::string records =
      " --title " + (dir / "title.QCD").string() + " --author " + (dir / "author.QCD").string();

  // Both looks; the first run gives an encoding and no layout. Each makes an EPUB and then a SCORM
  // package of the same course into the same folder.
  for (const char* options : {"--encoding KOI8", "--layout modern --encoding UTF8"}) {
    SCOPED_TRACE(options);
    const Result epub = Run(std::string(options) + " --package epub" + records + " " +
                            (dir / "course.QCT").string() + " " + (dir / "Фізика").string());
    ASSERT_EQ(epub.code, 0) << epub.err;
    // With --package epub the converter prints two lines: the index, then the .epub written beside
    // the folder.
    EXPECT_EQ(epub.out, (dir / "Фізика" / "index.html").string() + "\n" +
                            (dir / "Фізика.epub").string() + "\n");
    // unzip -tq tests the archive's integrity; epubcheck must then exit 0 with no error and no
    // warning.
    EXPECT_EQ(RunShell("unzip -tq '" + (dir / "Фізика.epub").string() + "'").code, 0);
    const std::string check = EpubCheck(dir / "Фізика.epub");
    EXPECT_EQ(check.rfind("0\n", 0), 0u) << check;
    EXPECT_NE(check.find("No errors or warnings detected."), std::string::npos) << check;

    const Result scorm = Run(std::string(options) + " --package scorm" + records + " " +
                             (dir / "course.QCT").string() + " " + (dir / "Фізика").string());
    ASSERT_EQ(scorm.code, 0) << scorm.err;
    EXPECT_EQ(RunShell("unzip -tq '" + (dir / "Фізика.zip").string() + "'").code, 0);
    const std::vector<ZipEntry> entries = ReadZip(dir / "Фізика.zip");
    // ZipEntryBytes answers "<no entry>" for a missing name, which is what these checks compare
    // against.
    EXPECT_NE(ZipEntryBytes(entries, "imsmanifest.xml"), "<no entry>");
    // The package holds the same page1.html as the folder.
    EXPECT_EQ(ZipEntryBytes(entries, "page1.html"), ReadFileBytes(dir / "Фізика" / "page1.html"));
    // A SCORM package without a chosen look has the modern one, made for a platform's frame.
    EXPECT_NE(ZipEntryBytes(entries, "assets/quarbel.css"), "<no entry>");
    EXPECT_EQ(ZipEntryBytes(entries, "menu.html"), "<no entry>");
  }
  // A look chosen by name is kept.
  const Result classic = Run("--layout classic --package scorm " + (dir / "course.QCT").string() +
                             " " + (dir / "Фізика").string());
  // With classic named, the package has the classic menu.html.
  ASSERT_EQ(classic.code, 0) << classic.err;
  EXPECT_NE(ZipEntryBytes(ReadZip(dir / "Фізика.zip"), "menu.html"), "<no entry>");

  const Result wrong =
      Run("--package zip " + (dir / "course.QCT").string() + " " + (dir / "other").string());
  // zip is not a package kind.
  EXPECT_EQ(wrong.code, 2);
  EXPECT_NE(wrong.err.find("--package: очікується scorm або epub"), std::string::npos);
  // Refused mastery scores: 0 and 101 are out of range, 6O has the letter O, 70.5 is not an
  // integer, and the argument may not be empty.
  for (const char* score : {"0", "101", "6O", "70.5", ""}) {
    const Result refused = Run(std::string("--package scorm --mastery-score '") + score + "' " +
                               (dir / "course.QCT").string() + " " + (dir / "other").string());
    EXPECT_EQ(refused.code, 2) << score;
    EXPECT_NE(refused.err.find("--mastery-score: очікується ціле число від 1 до 100"),
              std::string::npos)
        << score << refused.err;
  }
}

TEST_F(ConvertCliTest, WordPagesAreKeptInTheUsersCacheUnlessToldNot) {
  std::ifstream png(QUARBEL_PROGRAM_DIR "/Icons/Software/PDF.PNG", std::ios::binary);
  WordFixture fixture;
  fixture.pictureBytes.assign(std::istreambuf_iterator<char>(png), {});
  WriteBytes(dir / "lecture.docx", MakeDocx(fixture));
  WriteStructureFile(dir / "course.QCT", {{0, Doc("Лекція", dir / "lecture.docx")}});
  // The cache goes under dir/cache for these runs only, through XDG_CACHE_HOME.
  const std::string cache = "XDG_CACHE_HOME='" + (dir / "cache").string() + "'";
  const fs::path pages = dir / "cache" / "quarbel-vorizareda" / "pages";
  // Lists the pages folder; a folder that does not exist gives an empty list through error instead
  // of an exception.
  const auto entries = [&] {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(pages, error), end; !error && it != end; it.increment(error))
      names.push_back(it->path().filename().string());
    return names;
  };
  const std::string course = (dir / "course.QCT").string() + " ";

  // --no-cache writes no entry.
  const Result bypassed = Run("--no-cache " + course + (dir / "plain").string(), cache);
  ASSERT_EQ(bypassed.code, 0) << bypassed.err;
  EXPECT_TRUE(entries().empty());

  // With one job or two, the only Word document leaves exactly one file in the cache, ending in
  // .page.
  for (const char* jobs : {"1", "2"}) {
    const Result kept =
        Run("--jobs " + std::string(jobs) + " " + course + (dir / "book").string(), cache);
    ASSERT_EQ(kept.code, 0) << kept.err;
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_TRUE(entries()[0].ends_with(".page"));
  }
  // The kept page makes the same textbook as the word processor itself.
  for (const char* page : {"page1.html", "menu.html"})
    EXPECT_EQ(ReadFileBytes(dir / "book" / page), ReadFileBytes(dir / "plain" / page)) << page;

  // A damaged entry is made again; entries beyond the size go, the oldest first.
  const std::string entry = entries()[0];
  // The entry is replaced by 1000 bytes that are not a page.
  WriteBytes(pages / entry, std::string(1000, 'x'));
  // A second entry of 2 << 20 bytes (2 MiB), dated a day back so it is the oldest.
  WriteBytes(pages / "old.page", std::string(2 << 20, 'o'));
  fs::last_write_time(pages / "old.page",
                      fs::file_time_type::clock::now() - std::chrono::hours(24));
  // With --cache-size 1 the old entry goes and the damaged one is made again. The book still
  // matches the one made without the cache, and the entry is larger than the 1000 bytes written.
  const Result trimmed = Run("--cache-size 1 " + course + (dir / "book").string(), cache);
  ASSERT_EQ(trimmed.code, 0) << trimmed.err;
  EXPECT_EQ(ReadFileBytes(dir / "book" / "page1.html"),
            ReadFileBytes(dir / "plain" / "page1.html"));
  EXPECT_EQ(entries(), std::vector<std::string>{entry});
  EXPECT_GT(fs::file_size(pages / entry), 1000u);
}

TEST_F(ConvertCliTest, ACourseFromAFolderIsConvertedAndItsStructureWritten) {
  const fs::path lectures = dir / "Фізика";
  fs::create_directories(lectures / "1 Механіка");
  WriteBytes(lectures / "1 Механіка" / "Лекція 10.pdf", "%PDF-1.4");
  // /Title in the PDF gives this document the title Kinematics in the structure instead of its
  // file name.
  WriteBytes(lectures / "1 Механіка" / "Лекція 2.pdf", "%PDF-1.4 /Title (Kinematics)");
  // A name starting with ~$ is skipped and listed under Пропущено with its reason.
  WriteBytes(lectures / "1 Механіка" / "~$кція 3.docx", "owner");
  WriteBytes(lectures / "Фото.png", "PNG");

  const Result r = Run("--folder '" + lectures.string() + "' --write-structure '" +
                       (dir / "course.QCT").string() + "' '" + (dir / "book").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Пропущено (1):\n  " + (lectures / "1 Механіка" / "~$кція 3.docx").string() +
                       ": службовий або прихований файл\n"),
            std::string::npos)
      << r.err;
  // The subfolder becomes a level 0 heading with its documents at level 1, Лекція 2 before Лекція
  // 10, and the loose picture comes after it at level 0.
  const Outline expected = {{0, W("1 Механіка")},
                            {1, Doc("Kinematics", lectures / "1 Механіка" / "Лекція 2.pdf")},
                            {1, Doc("Лекція 10", lectures / "1 Механіка" / "Лекція 10.pdf")},
                            {0, Doc("Фото", lectures / "Фото.png")}};
  EXPECT_EQ(ReadStructureFile(dir / "course.QCT"), expected);
  // Three documents, so there is a page3.
  EXPECT_TRUE(fs::exists(dir / "book" / "page3.html"));

  // A folder with nothing to show, and the arguments that do not go with --folder.
  fs::create_directories(dir / "empty");
  const Result empty =
      Run("--folder '" + (dir / "empty").string() + "' '" + (dir / "book2").string() + "'");
  // A folder with no document the textbook can show fails with 1.
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.err.find("немає документів, які може показати посібник"), std::string::npos)
      << empty.err;
  // --folder together with a structure file, and --write-structure without --folder, are mistakes
  // in the options.
  EXPECT_EQ(Run("--folder '" + lectures.string() + "' a.QCT '" + (dir / "b").string() + "'").code,
            2);
  EXPECT_EQ(Run("--write-structure x.QCT '" + (dir / "course.QCT").string() + "' '" +
                (dir / "b").string() + "'")
                .code,
            2);
}

TEST_F(ConvertCliTest, ALetterWindows1251LacksShowsAsItselfInBothLooks) {
  WriteBytes(dir / "x.pdf", "%PDF-1.4");
  // &#916; in the structure file is a character reference to Δ, a letter Windows-1251 has no byte
  // for.
  WriteStructureFile(dir / "course.QCT",
                     {{0, W("Розділ &#916;") + " [ " + W((dir / "x.pdf").string()) + " ]"}});
  for (const char* layout : {"classic", "modern"}) {
    const Result r = Run(std::string("--encoding UTF8 --layout ") + layout + " '" +
                         (dir / "course.QCT").string() + "' '" + (dir / layout).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
  }
  // The classic menu is HTML: the reference is the letter. The modern menu and search data are
  // UTF-8: the letter itself, never "?".
  EXPECT_NE(ReadFileBytes(dir / "classic" / "menu.html").find("Розділ &#916;"), std::string::npos);
  // Both data files of the modern look must hold Δ itself, and neither may hold ? in its place.
  for (const char* data : {"menu.js", "search.js"}) {
    const std::string text = ReadFileBytes(dir / "modern" / "assets" / data);
    EXPECT_NE(text.find("Розділ Δ"), std::string::npos) << data << text.substr(0, 300);
    EXPECT_EQ(text.find("Розділ ?"), std::string::npos) << data;
  }
  // The page's own title says it too, as a reference an HTML page of any encoding can hold.
  const std::string page = ReadFileBytes(dir / "modern" / "page1.html");
  EXPECT_NE(page.find("<title>Розділ &#916; — "), std::string::npos) << page.substr(0, 600);
}

// The modern look's print.html is the whole textbook: what Chromium prints of it holds the title
// page, the table of contents, every page in menu order and the author page.
TEST_F(ConvertCliTest, TheWholeTextbookPrintsInMenuOrder) {
  WordFixture first;
  first.extraText = "Перша лекція про силу тяжіння";
  WriteBytes(dir / "first.docx", MakeDocx(first));
  WordFixture second;
  second.extraText = "Друга лекція про масу тіла";
  second.tableOfContents = false;
  WriteBytes(dir / "second.docx", MakeDocx(second));
  WriteBytes(dir / "Схема.png", ReadFileBytes(QUARBEL_PROGRAM_DIR "/Icons/Software/PDF.PNG"));
  // Three pages in menu order: the first lecture, the picture, then the second lecture at level 0.
  WriteStructureFile(dir / "course.QCT", {{0, W("Розділ 1. Механіка")},
                                          {1, Doc("Сила тяжіння", dir / "first.docx")},
                                          {1, Doc("Схема досліду", dir / "Схема.png")},
                                          {0, Doc("Маса тіла", dir / "second.docx")}});
  RecordValue title;
  title.texts[University] = W("Ліцей №7 міста Ромни");
  title.texts[Discipline] = W("Фізика 9 клас");
  // With authors given, the school title page shows them.
  title.texts[Authors] = W("Коваленко О. М., вчитель вищої категорії");
  SaveRecordFile(fs::path(QUARBEL_PROGRAM_DIR) / "Data Base" / "Data Base.QCD", dir / "title.QCD",
                 RecordKind::TitlePage, title);
  RecordValue author;
  author.texts[Surname] = W("Коваленко");
  author.texts[FirstName] = W("Олена");
  SaveRecordFile(fs::path(QUARBEL_PROGRAM_DIR) / "Data Base" / "Data Base.QCD", dir / "author.QCD",
                 RecordKind::Author, author);
  const Result run =
      Run("--layout modern --encoding UTF8 --title '" + (dir / "title.QCD").string() +
          "' --author '" + (dir / "author.QCD").string() + "' '" + (dir / "course.QCT").string() +
          "' '" + (dir / "book").string() + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  // The first page links to print.html.
  EXPECT_NE(ReadFileBytes(dir / "book" / "page1.html")
                .find("<a class=\"print-link\" href=\"print.html\">Друкувати посібник</a>"),
            std::string::npos);
  // A school's title page: the authors show, and no faculty or department is asked for.
  const std::string index = ReadFileBytes(dir / "book" / "index.html");
  // The generated HTML uses CRLF line ends, and the search must match them.
  EXPECT_NE(index.find("<div class=\"authors\">\r\n<p>Коваленко О. М., вчитель вищої "
                       "категорії</p>\r\n</div>"),
            std::string::npos)
      << index;
  EXPECT_EQ(index.find("Факультет"), std::string::npos);
  const std::string print = ReadFileBytes(dir / "book" / "print.html");
  // print.html has no script and no menu, so only the textbook prints.
  EXPECT_EQ(print.find("<script"), std::string::npos);
  EXPECT_EQ(print.find("id=\"menu\""), std::string::npos);

  const std::string pdf = (dir / "book.pdf").string();
  // Chromium prints print.html to PDF headless, with its profile folder in dir so the run keeps no
  // state outside the test; headers and footers are left off.
  const int printed = std::system(
      ("chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir='" +
       (dir / "profile").string() + "' --print-to-pdf='" + pdf + "' 'file://" +
       (dir / "book" / "print.html").string() + "' >/dev/null 2>&1")
          .c_str());
  ASSERT_EQ(printed, 0);
  // pdftotext -layout gives the PDF's text, ending each page with a form feed.
  ASSERT_EQ(std::system(
                ("pdftotext -layout '" + pdf + "' '" + (dir / "book.txt").string() + "'").c_str()),
            0);
  const std::string text = ReadFileBytes(dir / "book.txt");
  // In this order, each once as a part's heading or text.
  const std::vector<std::string> order = {"Ліцей №7 міста Ромни",
                                          "Фізика 9 клас",
                                          "Коваленко О. М., вчитель вищої категорії",
                                          "Зміст",
                                          "Сила тяжіння",
                                          "Перша лекція про силу тяжіння",
                                          "Схема досліду",
                                          "Маса тіла",
                                          "Друга лекція про масу тіла",
                                          "Інформація про автора",
                                          "Коваленко Олена"};
  // Each part is searched from just past the previous one, so finding them all proves the order;
  // at is a byte offset into the text.
  size_t at = 0;
  for (const std::string& part : order) {
    const size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " after byte " << at << " of:\n" << text;
    at = found + part.size();
  }
  // The table of contents and each part start a new sheet: at least six pages.
  size_t sheets = 1;
  for (char c : text)
    sheets += c == '\f' ? 1 : 0;
  EXPECT_GE(sheets, 6u) << text;
}

} // namespace
} // namespace quarbel
