/*
 * Turns ProgramSettings into settings-file lines and back. It serves both the program's own file,
 * beside its IMG folder, and a course file next to a structure file, whose pictures sit in a
 * ".img" folder. The PageKeys tables describe the title and author pages once, so ReadPage,
 * WritePage and StorePictures treat both pages alike; ReadLook and the recent-file list fill in
 * the rest. Storing writes the settings file first and the picture files after, so a file that
 * cannot be saved throws before any picture changes. Course settings hold only the parts
 * TakeCourseParts copies, laid over the program's own settings when a course is read.
 */
#include "settings/program_settings.h"

#include "settings/course_settings.h"
#include "settings/ini_file.h"
#include "settings/look_settings.h"
#include "settings/recent_files.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace quarbel {
namespace {

namespace fs = std::filesystem;

// Where one page's values live: two Options keys for its check boxes, and in its own section up to
// seven text keys, indexed as StoredPage::texts is.
struct PageKeys {
  const char* section;
  const char* toggle;               // in Options
  const char* save;                 // in Options
  std::array<const char*, 7> texts; // nullptr: not kept
  // Multi-line texts go through JoinMemoLines and SplitMemoLines, since one ini value holds no
  // line break.
  std::array<bool, 7> multiLine;
  const char* picture; // the check box key, and the name of the picture file in IMG
};

const PageKeys kTitle = {
    "Title",
    "TDown",
    "SaveTitle",
    {"University", "Faculty", "Department", "Name", "Topic", "Authors", "CityAndYear"},
    {false, false, false, false, false, true, false},
    "Logo"};
// The seventh text slot has no key, so the author's texts[6] is never read or written.
const PageKeys kAuthor = {
    "About",
    "ADown",
    "SaveAbout",
    {"SurName", "Name", "PatName", "Regalia", "ContactInformation", "Supplementary", nullptr},
    {false, false, false, false, true, true, false},
    "Photo"};

StoredPage ReadPage(const IniFile& ini, const PageKeys& keys, const fs::path& img) {
  StoredPage page;
  page.save = ini.ReadBool("Options", keys.save, true);
  // The toggle is on only when the page is saved. A missing SaveAbout gives save and toggle both
  // true, while SaveAbout=0 gives toggle false whatever ADown says.
  page.toggle = page.save && ini.ReadBool("Options", keys.toggle, true);
  for (size_t i = 0; i < keys.texts.size(); ++i) {
    if (!keys.texts[i])
      continue;
    const std::string value = ini.ReadString(keys.section, keys.texts[i]);
    page.texts[i] = keys.multiLine[i] ? SplitMemoLines(value) : value;
  }
  page.pictureChecked = ini.ReadBool(keys.section, keys.picture, true);
  // Both pages use the key "Extension", each in its own section; "Logo" plus ".jpg" names
  // IMG/Logo.jpg.
  page.extension = ini.ReadString(keys.section, "Extension");
  // An unchecked picture box or an empty extension leaves pictureBytes empty without touching the
  // folder.
  if (page.pictureChecked && !page.extension.empty()) {
    try {
      page.pictureBytes = ReadFileBytes(img / (std::string(keys.picture) + page.extension));
    } catch (const Error&) {
      // A stored picture that is gone is left out.
    }
  }
  return page;
}

void WritePage(IniFile& ini, const PageKeys& keys, const StoredPage& page) {
  // With save off, the toggle key keeps its old line, but the texts, the extension and the picture
  // box are blanked below.
  if (page.save)
    ini.WriteBool("Options", keys.toggle, page.toggle);
  for (size_t i = 0; i < keys.texts.size(); ++i) {
    if (!keys.texts[i])
      continue;
    const std::string value = !page.save          ? ""
                              : keys.multiLine[i] ? JoinMemoLines(page.texts[i])
                                                  : page.texts[i];
    ini.Write(keys.section, keys.texts[i], value);
  }
  ini.Write(keys.section, "Extension", page.save ? page.extension : "");
  // Written false for an unsaved page, so the next read finds the picture box off.
  ini.WriteBool(keys.section, keys.picture, page.save && page.pictureChecked);
}

void StorePictures(const PageKeys& keys, const StoredPage& page, const fs::path& img) {
  std::error_code error;
  // Saved: the picture is written when there is one, and nothing is deleted.
  if (page.save) {
    if (!page.extension.empty() && !page.pictureBytes.empty())
      WriteFileBytes(img / (std::string(keys.picture) + page.extension), page.pictureBytes);
    return;
  }
  // Not saved: every file whose name contains the picture key goes, "Logo.png" and "OldLogo.gif"
  // alike.
  for (fs::directory_iterator it(img, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().find(keys.picture) != std::string::npos)
      fs::remove(it->path(), error); // a file that cannot go is not reported
  }
}

// A whole number of the Options section; 0 when missing or not a plain number.
size_t ReadCount(const IniFile& ini, const char* key) {
  const std::string text = ini.ReadString("Options", key);
  // Digits only and at most nine of them, so stoul cannot throw and the value stays below
  // 1000000000; a sign, a blank or "0x" gives 0.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<size_t>(std::stoul(text));
}

} // namespace

ProgramSettings SettingsFromIni(const IniFile& ini, const fs::path& img) {
  ProgramSettings settings;
  settings.movingPanel = ini.ReadBool("Options", "MovingPanel", true);
  settings.style = ini.ReadString("Options", "Style");
  if (settings.style.empty())
    settings.style = "Microsoft Office 2007 - Luna";
  // A value the program does not offer reads as the first one, as the window shows it.
  settings.encoding =
      ParseOutputEncoding(ini.ReadString("Options", "Coding")).value_or(OutputEncoding::Cp1251);
  // A value the program does not know reads as the classic look, which every version has.
  settings.layout =
      ParseTextbookLayout(ini.ReadString("Options", "Layout")).value_or(TextbookLayout::Classic);
  settings.wordProcessorMemoryMB = ReadCount(ini, "WordProcessorMemoryMB");
  settings.documentTimeLimit = static_cast<int>(ReadCount(ini, "DocumentTimeLimit"));
  // Capped at 16; 0 still passes through as the program's own choice.
  settings.wordProcessorJobs =
      static_cast<int>(std::min<size_t>(ReadCount(ini, "WordProcessorJobs"), 16));
  settings.pageCacheMB = ReadCount(ini, "PageCacheMB");
  // A value out of range, such as 0 or 150, keeps kDefaultMasteryScore.
  if (const size_t mastery = ReadCount(ini, "MasteryScore"); mastery >= 1 && mastery <= 100)
    settings.masteryScore = static_cast<int>(mastery);
  // Capped at 20000 so the int cast stays in range; 0 keeps the program's own size.
  settings.windowWidth = static_cast<int>(std::min<size_t>(ReadCount(ini, "WindowWidth"), 20000));
  settings.windowHeight = static_cast<int>(std::min<size_t>(ReadCount(ini, "WindowHeight"), 20000));
  settings.windowMaximized = ini.ReadBool("Options", "WindowMaximized", false);
  settings.title = ReadPage(ini, kTitle, img);
  settings.author = ReadPage(ini, kAuthor, img);
  settings.look = ReadLook(ini, img);
  settings.recentStructures = ReadRecentFiles(ini);
  return settings;
}

ProgramSettings RestoreSettings(const fs::path& programFolder) {
  std::error_code error;
  // The IMG folder is made before reading; a failure is only recorded in `error`.
  fs::create_directories(programFolder / "IMG", error);
  const fs::path file = programFolder / kSettingsFileName;
  // symlink_status: a dangling link is someone's file all the same, never a first start.
  const bool firstStart = !fs::exists(fs::symlink_status(file, error));
  // A file that exists but cannot be read loads as empty and yields the defaults; it is not a
  // first start, so it is not written here.
  ProgramSettings settings = SettingsFromIni(IniFile::Load(file), programFolder / "IMG");
  if (!firstStart)
    return settings;
  // A new teacher starts with the look made for phones and computers alike; the file is
  // written now, so that the choice is the file's from the first run on. A file written by
  // an earlier version without the key keeps reading as the classic look.
  settings.layout = TextbookLayout::Modern;
  try {
    // An empty file gives pages with no picture extension, so StoreSettings writes only the
    // settings file at this point.
    StoreSettings(programFolder, settings);
  } catch (const Error&) {
    // A folder that cannot be written is said when the settings are stored at close.
  }
  return settings;
}

std::optional<std::string> SettingsReadProblem(const fs::path& programFolder) {
  const fs::path file = programFolder / kSettingsFileName;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // No file is no problem: RestoreSettings treats it as a first start.
  if (!fs::exists(status))
    return std::nullopt;
  std::string reason;
  if (!fs::is_regular_file(status)) {
    // A folder or another non-file in the file's place is reported with the system text for
    // EISDIR.
    reason = SystemErrorText(EISDIR);
  } else if (std::ifstream in(file, std::ios::binary); !in.is_open()) {
    // The reason for the failed open is taken from errno.
    reason = SystemErrorText(errno);
  } else {
    return std::nullopt;
  }
  // The message is built in Windows-1251 from the file's path and the reason, followed by the note
  // that the file stays untouched.
  return Cp1251FromUtf8("Не вдалося прочитати файл налаштувань \"") + PathForMessage(file) +
         "\": " + reason +
         Cp1251FromUtf8(".\r\nПрограма працює з типовими налаштуваннями й не змінюватиме цей "
                        "файл.");
}

// Writes only the Options keys the program itself changes; the hand-set limits keep whatever lines
// the IniFile already holds.
void PutSettings(IniFile& ini, const ProgramSettings& settings) {
  ini.WriteBool("Options", "MovingPanel", settings.movingPanel);
  ini.WriteBool("Options", "SaveTitle", settings.title.save);
  ini.WriteBool("Options", "SaveAbout", settings.author.save);
  ini.Write("Options", "Style", settings.style);
  ini.Write("Options", "Coding", OutputEncodingName(settings.encoding));
  ini.Write("Options", "Layout", TextbookLayoutName(settings.layout));
  // A size of 0 means none was recorded, so all three window keys keep their old lines.
  if (settings.windowWidth > 0 && settings.windowHeight > 0) {
    ini.Write("Options", "WindowWidth", std::to_string(settings.windowWidth));
    ini.Write("Options", "WindowHeight", std::to_string(settings.windowHeight));
    ini.WriteBool("Options", "WindowMaximized", settings.windowMaximized);
  }
  WritePage(ini, kTitle, settings.title);
  WritePage(ini, kAuthor, settings.author);
  if (settings.look)
    WriteLook(ini, *settings.look);
  WriteRecentFiles(ini, settings.recentStructures);
}

// Appends instead of replacing the extension: "lesson.str" gives "lesson.str.ini".
std::filesystem::path CourseSettingsFile(const fs::path& structureFile) {
  fs::path file = structureFile;
  file += ".ini";
  return file;
}

namespace {

fs::path CoursePictures(const fs::path& structureFile) {
  fs::path folder = structureFile;
  folder += ".img";
  return folder;
}

} // namespace

// Copies only the parts a course carries; the moving panel, style, limits, window and recent files
// stay the receiver's.
void TakeCourseParts(const ProgramSettings& from, ProgramSettings& to) {
  to.title = from.title;
  to.author = from.author;
  to.look = from.look;
  to.encoding = from.encoding;
  to.layout = from.layout;
}

void StoreCourseSettings(const fs::path& structureFile, const ProgramSettings& settings) {
  const fs::path img = CoursePictures(structureFile);
  std::error_code error;
  fs::create_directories(img, error);
  // A course keeps its pages whatever the program's "save" boxes say.
  StoredPage title = settings.title;
  StoredPage author = settings.author;
  title.save = author.save = true;
  // A fresh IniFile, so the course file is rewritten whole and holds only these keys.
  IniFile ini;
  ini.Write("Options", "Coding", OutputEncodingName(settings.encoding));
  ini.Write("Options", "Layout", TextbookLayoutName(settings.layout));
  WritePage(ini, kTitle, title);
  WritePage(ini, kAuthor, author);
  if (settings.look)
    WriteLook(ini, *settings.look);
  // Saved before the pictures, so a failed save throws with the picture folder untouched.
  ini.Save(CourseSettingsFile(structureFile));
  StorePictures(kTitle, title, img);
  StorePictures(kAuthor, author, img);
  if (settings.look)
    StoreLookPictures(*settings.look, img);
}

std::optional<ProgramSettings> RestoreCourseSettings(const fs::path& structureFile,
                                                     const ProgramSettings& program) {
  std::error_code error;
  const fs::path file = CourseSettingsFile(structureFile);
  // A missing file, or a folder in its place, means the course brings nothing.
  if (!fs::is_regular_file(file, error))
    return std::nullopt;
  // The course file is read with first-start defaults for whatever it lacks; only the course parts
  // are taken from the result.
  const ProgramSettings course =
      SettingsFromIni(IniFile::Load(file), CoursePictures(structureFile));
  ProgramSettings settings = program;
  TakeCourseParts(course, settings);
  // The program's "save" boxes stay the program's.
  settings.title.save = program.title.save;
  settings.author.save = program.author.save;
  // A course file without the Look section keeps the program's look instead of clearing it.
  if (!course.look)
    settings.look = program.look;
  return settings;
}

void StoreSettings(const fs::path& programFolder, const ProgramSettings& settings) {
  std::error_code error;
  fs::create_directories(programFolder / "IMG", error);
  // Loaded instead of started empty, so keys this code does not write, and other lines, survive
  // the save.
  IniFile ini = IniFile::Load(programFolder / kSettingsFileName);
  PutSettings(ini, settings);
  ini.Save(programFolder / kSettingsFileName);
  StorePictures(kTitle, settings.title, programFolder / "IMG");
  StorePictures(kAuthor, settings.author, programFolder / "IMG");
  if (settings.look)
    StoreLookPictures(*settings.look, programFolder / "IMG");
}

} // namespace quarbel
