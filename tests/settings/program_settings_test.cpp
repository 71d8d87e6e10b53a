/*
 * Checks how ProgramSettings travel between memory and a program folder: RestoreSettings reads the
 * settings file and the pictures in its IMG subfolder, StoreSettings writes both back, and
 * SettingsReadProblem reports a file that cannot be read. Course settings follow the same shape
 * but sit beside a course file, under its name plus ".ini" and ".img". Each test starts from a
 * fresh TempDir and either hand-writes the settings file with CRLF lines or stores a
 * ProgramSettings value. It then checks what comes back, what stays in the file untouched and
 * which pictures remain.
 */
#include "settings/course_settings.h"
#include "settings/program_settings.h"

#include "settings/ini_file.h"
#include "settings/recent_files.h"
#include "support/test_support.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace quarbel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// An empty folder is a first start: restoring creates IMG and writes the chosen layout into the
// file at once.
TEST(ProgramSettings, AFirstStartHasEverythingOn) {
  TempDir program;
  const ProgramSettings s = RestoreSettings(program.path());
  EXPECT_TRUE(fs::is_directory(program / "IMG"));
  EXPECT_TRUE(s.movingPanel && s.title.save && s.title.toggle && s.author.save && s.author.toggle);
  EXPECT_EQ(s.style, "Microsoft Office 2007 - Luna");
  EXPECT_EQ(s.encoding, OutputEncoding::Cp1251);
  EXPECT_EQ(s.layout, TextbookLayout::Modern);
  EXPECT_TRUE(s.title.pictureChecked);
  // The title picture box is ticked, but with no stored extension there is no Logo file to read,
  // so the bytes stay empty.
  EXPECT_TRUE(s.title.pictureBytes.empty()); // no extension, no file: left out
  // The first start's choice is the file's at once, so a second start reads the same.
  EXPECT_EQ(IniFile::Load(program / kSettingsFileName).ReadString("Options", "Layout"), "Modern");
  EXPECT_EQ(RestoreSettings(program.path()).layout, TextbookLayout::Modern);
}

TEST(ProgramSettings, AnEarlierFileWithoutTheLookKeepsTheClassicLookAndIsNotRewritten) {
  TempDir program;
  // The file lacks a Layout key, so the look falls back to Classic; the byte-for-byte check below
  // shows that restoring an existing file does not rewrite it.
  const std::string earlier = "[Options]\r\nMovingPanel=0\r\nStyle=Windows 7\r\n";
  WriteFileBytes(program / kSettingsFileName, earlier);
  const ProgramSettings s = RestoreSettings(program.path());
  EXPECT_EQ(s.layout, TextbookLayout::Classic);
  EXPECT_FALSE(s.movingPanel);
  EXPECT_EQ(ReadFileBytes(program / kSettingsFileName), earlier);
}

TEST(ProgramSettings, EveryKeyComesBack) {
  TempDir program;
  ProgramSettings s;
  s.movingPanel = false;
  s.style = "Windows 7";
  s.encoding = OutputEncoding::Koi8r;
  s.layout = TextbookLayout::Modern;
  s.title.toggle = false;
  // The sixth title text holds a CRLF line break, so the round trip has to carry a multi-line
  // value through the INI file.
  s.title.texts = {W("Університет"), W("Фізичний"), W("Оптики"),
                   W("Фізика"),      W("Лінзи"),    W("Іваненко І. І.\r\nПетренко П. П."),
                   W("Київ 2026")};
  s.title.extension = ".jpg";
  s.title.pictureBytes = "JPEG";
  s.author.texts = {
      W("Іваненко"), W("Іван"), W("Іванович"), W("доцент"), W("вул. Нова, 1\r\nтел. 123"),
      W("Інше"),     ""};
  s.author.pictureChecked = false;
  StoreSettings(program.path(), s);

  const IniFile ini = IniFile::Load(program / kSettingsFileName);
  // A multi-line value is stored as one INI line, with each "\r\n" written as "#"; RestoreSettings
  // turns it back, as the texts comparison below shows.
  EXPECT_EQ(U(ini.ReadString("About", "ContactInformation")), "вул. Нова, 1#тел. 123");
  // The title picture is written as IMG/Logo plus the title's extension, here ".jpg".
  EXPECT_EQ(ReadFileBytes(program / "IMG" / "Logo.jpg"), "JPEG");

  const ProgramSettings back = RestoreSettings(program.path());
  EXPECT_FALSE(back.movingPanel);
  EXPECT_EQ(back.style, "Windows 7");
  EXPECT_EQ(back.encoding, OutputEncoding::Koi8r);
  EXPECT_EQ(back.layout, TextbookLayout::Modern);
  EXPECT_EQ(ini.ReadString("Options", "Layout"), "Modern");
  EXPECT_FALSE(back.title.toggle);
  // The author toggle was never changed, so it comes back with its default of on.
  EXPECT_TRUE(back.author.toggle);
  EXPECT_EQ(back.title.texts, s.title.texts);
  EXPECT_EQ(back.author.texts, s.author.texts);
  EXPECT_EQ(back.title.extension, ".jpg");
  EXPECT_EQ(back.title.pictureBytes, "JPEG");
  EXPECT_FALSE(back.author.pictureChecked);
}

TEST(ProgramSettings, SwitchingSavingOffClearsTheDataAndItsPictures) {
  TempDir program;
  fs::create_directories(program / "IMG");
  // Unknown is a key the program does not know; the test expects it to survive a store.
  // SaveTitle=1 and TDown=1 turn title saving and its toggle on.
  WriteBytes(program / kSettingsFileName, "[Options]\r\nUnknown=kept\r\nSaveTitle=1\r\nTDown=1\r\n"
                                          "[Title]\r\nUniversity=U\r\nExtension=.bmp\r\n");
  // Only Logo.bmp, Logo.jpg and OldLogo.gif must go when saving is turned off; Photo.jpg and
  // notes.txt are expected to stay.
  for (const char* name : {"Logo.bmp", "Logo.jpg", "OldLogo.gif", "Photo.jpg", "notes.txt"})
    WriteBytes(program / "IMG" / name, "x");
  ProgramSettings s = RestoreSettings(program.path());
  EXPECT_EQ(s.title.texts[0], "U");
  // The picture is read from IMG/Logo plus Extension=.bmp, giving Logo.bmp's "x".
  EXPECT_EQ(s.title.pictureBytes, "x");
  s.title.save = false;
  StoreSettings(program.path(), s);

  const IniFile ini = IniFile::Load(program / kSettingsFileName);
  EXPECT_EQ(ini.ReadString("Options", "Unknown"), "kept");
  EXPECT_EQ(ini.Read("Title", "University"), "");
  // With saving off, the title texts are emptied and Logo is written as "0".
  EXPECT_EQ(ini.Read("Title", "Logo"), "0");
  EXPECT_EQ(ini.Read("Options", "TDown"), "1"); // not written when saving is off
  for (const char* gone : {"Logo.bmp", "Logo.jpg", "OldLogo.gif"})
    EXPECT_FALSE(fs::exists(program / "IMG" / gone)) << gone;
  EXPECT_TRUE(fs::exists(program / "IMG" / "Photo.jpg"));
  EXPECT_TRUE(fs::exists(program / "IMG" / "notes.txt"));

  // With saving off the toggle is not restored, whatever TDown says.
  EXPECT_FALSE(RestoreSettings(program.path()).title.toggle);
}

TEST(ProgramSettings, AnUnwritableFileIsReportedAndNoPictureIsTouched) {
  TempDir program;
  fs::create_directories(program / "IMG");
  // A directory with the settings file's name makes the write fail; the error text carries the
  // full path.
  fs::create_directory(program / kSettingsFileName); // a folder stands where the file goes
  WriteBytes(program / "IMG" / "Logo.gif", "keep");
  ProgramSettings s;
  s.title.save = false;
  EXPECT_EQ(ErrorOf([&] { StoreSettings(program.path(), s); }),
            "Не вдалося записати файл налаштувань \"" + (program / kSettingsFileName).string() +
                "\". Налаштування цього сеансу не збережено.");
  // The picture survives even though saving is off, because the failed write stops the store.
  EXPECT_TRUE(fs::exists(program / "IMG" / "Logo.gif"));
  // A folder where the file goes cannot be read either: said once, and never written over.
  ASSERT_TRUE(SettingsReadProblem(program.path()).has_value());
  EXPECT_NE(U(*SettingsReadProblem(program.path()))
                .find("Програма працює з типовими налаштуваннями й не змінюватиме цей файл."),
            std::string::npos);
}

TEST(ProgramSettings, AReadableOrMissingSettingsFileIsNoProblem) {
  TempDir program;
  EXPECT_FALSE(SettingsReadProblem(program.path()).has_value());
  WriteBytes(program / kSettingsFileName, "[Options]\r\n");
  EXPECT_FALSE(SettingsReadProblem(program.path()).has_value());
  // Mode none only blocks reading for a non-root user, so the check is skipped under root.
  if (::geteuid() != 0) { // root reads whatever the mode says
    fs::permissions(program / kSettingsFileName, fs::perms::none);
    EXPECT_TRUE(SettingsReadProblem(program.path()).has_value());
  }
}

TEST(ProgramSettings, LimitsSetByHandAreReadAndKept) {
  // Each case gives the settings lines and the values expected back; mastery defaults to 60, the
  // value expected when MasteryScore is absent or refused.
  struct Case {
    const char* lines;
    size_t memory;
    int time, jobs;
    size_t cache;
    int mastery = 60;
  };
  // Traces: Jobs=64 comes back as 16, while -5, 1e3, "two" and 99999999999 all read as 0.
  // MasteryScore=101 and MasteryScore=0 fall back to 60, and 100 is kept.
  const Case cases[] = {
      {"", 0, 0, 0, 0},
      {"WordProcessorMemoryMB=2048\r\nDocumentTimeLimit=300\r\nWordProcessorJobs=3\r\n"
       "PageCacheMB=512\r\nMasteryScore=75",
       2048, 300, 3, 512, 75},
      {"WordProcessorJobs=64\r\nPageCacheMB=-5\r\nDocumentTimeLimit=1e3\r\nMasteryScore=101", 0, 0,
       16, 0},
      {"WordProcessorJobs=two\r\nPageCacheMB=99999999999\r\nMasteryScore=0", 0, 0, 0, 0},
      {"MasteryScore=100", 0, 0, 0, 0, 100},
  };
  for (const Case& c : cases) {
    TempDir program;
    WriteBytes(program / kSettingsFileName, std::string("[Options]\r\n") + c.lines + "\r\n");
    const ProgramSettings s = RestoreSettings(program.path());
    EXPECT_EQ(s.wordProcessorMemoryMB, c.memory) << c.lines;
    EXPECT_EQ(s.documentTimeLimit, c.time) << c.lines;
    EXPECT_EQ(s.wordProcessorJobs, c.jobs) << c.lines;
    EXPECT_EQ(s.pageCacheMB, c.cache) << c.lines;
    EXPECT_EQ(s.masteryScore, c.mastery) << c.lines;
    // The program never writes them: what the teacher set stays as set.
    StoreSettings(program.path(), s);
    // The hand-written lines must still appear verbatim and in order after storing, so these limit
    // keys are neither rewritten nor moved. The empty case passes trivially.
    EXPECT_NE(ReadFileBytes(program / kSettingsFileName).find(c.lines), std::string::npos);
  }
}

TEST(ProgramSettings, TheWindowComesBackAsItWasLeft) {
  TempDir program;
  ProgramSettings s;
  // A width of 0 means that no size is kept yet.
  EXPECT_EQ(RestoreSettings(program.path()).windowWidth, 0); // the program's own size at first
  s.windowWidth = 1024;
  s.windowHeight = 700;
  s.windowMaximized = true;
  StoreSettings(program.path(), s);
  const ProgramSettings back = RestoreSettings(program.path());
  EXPECT_EQ(back.windowWidth, 1024);
  EXPECT_EQ(back.windowHeight, 700);
  EXPECT_TRUE(back.windowMaximized);
}

// StoreCourseSettings writes the ".ini" beside the course; RestoreCourseSettings mixes the
// course's pages, pictures, layout and encoding into the program's settings and gives nullopt for
// a course without an ini.
TEST(CourseSettings, ACourseKeepsItsPagesAndLookBesideItsFileAndTakesThemAlong) {
  TempDir dir;
  ProgramSettings course;
  course.title.texts[University] = W("Ліцей № 5");
  course.title.extension = ".png";
  course.title.pictureBytes = "PNG logo";
  // The course page is stored even with the title box off; the opened copy's save flag comes from
  // the program, not the course.
  course.title.save = false; // the program's box: a course keeps its page all the same
  course.author.texts[Surname] = W("Коваленко");
  course.layout = TextbookLayout::Modern;
  course.encoding = OutputEncoding::Utf8;
  StoreCourseSettings(dir / "Фізика.QCT", course);
  EXPECT_TRUE(std::filesystem::exists(dir / "Фізика.QCT.ini"));

  // Copied elsewhere with its course, and opened by a program with other pages of its own.
  std::filesystem::create_directories(dir / "usb");
  // Both files must exist here, or rename throws and fails the test; the picture travels in the
  // ".img" file.
  for (const char* name : {"Фізика.QCT.ini", "Фізика.QCT.img"})
    std::filesystem::rename(dir / name, dir / "usb" / name);
  ProgramSettings program;
  program.title.texts[University] = W("Університет");
  program.movingPanel = false;
  const std::optional<ProgramSettings> opened =
      RestoreCourseSettings(dir / "usb" / "Фізика.QCT", program);
  ASSERT_TRUE(opened);
  EXPECT_EQ(U(opened->title.texts[University]), "Ліцей № 5");
  EXPECT_EQ(opened->title.pictureBytes, "PNG logo");
  EXPECT_EQ(U(opened->author.texts[Surname]), "Коваленко");
  EXPECT_EQ(opened->layout, TextbookLayout::Modern);
  EXPECT_EQ(opened->encoding, OutputEncoding::Utf8);
  EXPECT_FALSE(opened->movingPanel); // the program's own choices stay
  EXPECT_TRUE(opened->title.save);
  EXPECT_FALSE(RestoreCourseSettings(dir / "Хімія.QCT", program)); // a course without its own
}

// look is optional: it stays empty until a StyleChoice has been stored.
TEST(ProgramSettings, TheStylesWindowsChoiceComesBackWithItsIcons) {
  TempDir program;
  ProgramSettings s;
  EXPECT_FALSE(RestoreSettings(program.path()).look); // nothing kept yet: the window's own start
  StyleChoice look;
  look.styleFile = W("Зелений.css");
  look.menuColour = {0x12, 0xab, 0xff};
  look.pageColour = {0, 0, 0};
  look.ruleColour = {0xff, 0xff, 0xff};
  look.navigation = false;
  // Each icon is stored as IMG/Icon-<name> plus its own extension, with the case kept as given
  // (".JPG").
  look.icons[HomeIcon] = {"GIF89a-home", ".gif"};
  look.icons[PlusIcon] = {"JPEG-plus", ".JPG"};
  s.look = look;
  StoreSettings(program.path(), s);
  EXPECT_EQ(ReadFileBytes(program / "IMG" / "Icon-Home.gif"), "GIF89a-home");
  EXPECT_EQ(RestoreSettings(program.path()).look, look);

  // The default style with built-in icons: the old pictures go, the style file is not kept.
  look.defaultStyle = true;
  look.icons = {};
  look.icons[HomeIcon] = {"PNG-home", ".png"};
  s.look = look;
  StoreSettings(program.path(), s);
  EXPECT_FALSE(fs::exists(program / "IMG" / "Icon-Home.gif"));
  EXPECT_FALSE(fs::exists(program / "IMG" / "Icon-Plus.JPG"));
  const auto back = RestoreSettings(program.path()).look;
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->defaultStyle);
  EXPECT_EQ(back->styleFile, "");
  EXPECT_EQ(back->icons[HomeIcon], (IconPicture{"PNG-home", ".png"}));
  EXPECT_EQ(back->icons[PlusIcon], IconPicture{});
}

// One icon file exists on disk; each case overwrites the whole settings file and checks what the
// reader accepts.
TEST(ProgramSettings, AHandEditedLookIsReadSafely) {
  TempDir program;
  fs::create_directories(program / "IMG");
  WriteBytes(program / "IMG" / "Icon-Home.gif", "home");
  struct Case {
    const char* lines;
    std::string styleFile;
    RgbColor menu;
    bool homeIcon;
  };
  // A refused colour falls back to the menu colour of a default StyleChoice.
  const RgbColor standard = StyleChoice().menuColour;
  const Case cases[] = {
      {"StyleFile=Blue.css\r\nMenuColour=#0a0B0c\r\nHomeIcon=.gif", "Blue.css", {10, 11, 12}, true},
      {"StyleFile=../../etc/passwd\r\nMenuColour=red", "", standard, false},
      {"StyleFile=C:\\Styles\\Blue.css\r\nMenuColour=#12345", "", standard, false},
      {"HomeIcon=/../../Icon-Home.gif\r\nMenuColour=#GG0000", "", standard, false},
      {"HomeIcon=.png", "", standard, false}, // the picture is gone
  };
  for (const Case& c : cases) {
    WriteBytes(program / kSettingsFileName,
               std::string("[Look]\r\nDefaultStyle=0\r\n") + c.lines + "\r\n");
    const auto look = RestoreSettings(program.path()).look;
    ASSERT_TRUE(look) << c.lines;
    EXPECT_EQ(look->styleFile, c.styleFile) << c.lines;
    EXPECT_EQ(look->menuColour, c.menu) << c.lines;
    EXPECT_EQ(!look->icons[HomeIcon].bytes.empty(), c.homeIcon) << c.lines;
    // Navigation is absent from every case and comes back on.
    EXPECT_TRUE(look->navigation) << c.lines;
  }
}

TEST(ProgramSettings, RecentStructuresKeepTheLastFiveNewestFirst) {
  std::vector<std::string> recent;
  // Newest first, and a repeat moves to the front. After a to e the list is e,d,c,b,a; b moves up
  // to give b,e,d,c,a; f then pushes a out, giving f,b,e,d,c.
  for (const char* path : {"/a.qct", "/b.qct", "/c.qct", "/d.qct", "/e.qct", "/b.qct", "/f.qct"})
    RememberRecentFile(recent, path);
  EXPECT_EQ(recent, (std::vector<std::string>{"/f.qct", "/b.qct", "/e.qct", "/d.qct", "/c.qct"}));

  TempDir program;
  ProgramSettings s;
  s.recentStructures = recent;
  StoreSettings(program.path(), s);
  EXPECT_EQ(RestoreSettings(program.path()).recentStructures, recent);
  s.recentStructures = {W("/курс.QCT")};
  // Storing a one-entry list must drop File2 to File5 left from the previous store.
  StoreSettings(program.path(), s); // a shorter list leaves no older entry behind
  EXPECT_EQ(RestoreSettings(program.path()).recentStructures, s.recentStructures);

  // The reader skips the empty File2 and the repeated /x.qct in File3, leaving /x.qct and /y.qct.
  WriteBytes(program / kSettingsFileName,
             "[RecentStructures]\r\nFile1=/x.qct\r\nFile2=\r\nFile3=/x.qct\r\nFile4=/y.qct\r\n");
  EXPECT_EQ(RestoreSettings(program.path()).recentStructures,
            (std::vector<std::string>{"/x.qct", "/y.qct"}));
}

} // namespace
} // namespace quarbel
