// quarbel-convert: converts a course structure file into an electronic textbook, for
// scripts and batch use. See Usage() below.

#include "book/folder_course.h"
#include "book/generation_input.h"
#include "generator/conversion_setup.h"
#include "generator/convert_command.h"
#include "pictures/colour_text.h"
#include "pictures/picture_format.h"
#include "records/record_file.h"
#include "settings/program_folders.h"
#include "structure/structure_file.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "wordproc/document_title.h"
#include "wordproc/libreoffice_word_processor.h"
#include "wordproc/word_running.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quarbel;
namespace fs = std::filesystem;

// Ukrainian help text. It is printed by --help to standard output, and after every usage error to
// standard error. Its option list mirrors the branches of the parsing loop in Run.
const char* const kUsage =
    "Використання: quarbel-convert [параметри] СТРУКТУРА.QCT ПАПКА_ПОСІБНИКА\n"
    "       quarbel-convert [параметри] --folder ПАПКА_ДОКУМЕНТІВ ПАПКА_ПОСІБНИКА\n"
    "\n"
    "Перетворює структуру курсу на електронний посібник у вказаній папці.\n"
    "\n"
    "  --folder ПАПКА              курс із папки документів: її підпапки стають розділами,\n"
    "                              документи йдуть у природному порядку («Лекція 2» перед\n"
    "                              «Лекція 10») з назвами з їхніх властивостей або першого\n"
    "                              заголовка; службові, приховані й порожні файли пропущено\n"
    "  --write-structure ФАЙЛ.QCT  з --folder: ще й записати структуру курсу в цей файл\n"
    "  --encoding 1251|KOI8|UTF8   кодування сторінок (типово 1251)\n"
    "  --layout classic|modern     вигляд посібника: класичний (рамки з меню, типово) або\n"
    "                              сучасний (окремі сторінки для телефонів, з пошуком);\n"
    "                              пакет SCORM без --layout — сучасний\n"
    "  --package scorm|epub        ще й пакет поряд із папкою: ПАПКА_ПОСІБНИКА.zip (SCORM 1.2\n"
    "                              для навчальної платформи, як-от Moodle) або\n"
    "                              ПАПКА_ПОСІБНИКА.epub (EPUB 3 для програм читання)\n"
    "  --mastery-score N           прохідний бал пакета SCORM посібника з питаннями, від 1\n"
    "                              до 100 (типово 60)\n"
    "  --questions ФАЙЛ.gift       ще й питання для самоконтролю з документів Word у форматі\n"
    "                              GIFT для банку питань Moodle\n"
    "  --style ФАЙЛ.css            файл стилю (типово Styles/Default.css папки програми)\n"
    "  --default-style             стиль за замовчуванням із трьома кольорами замість файлу стилю\n"
    "  --menu-color RRGGBB         фон меню (типово f2ffbf); можна й #RRGGBB\n"
    "  --page-color RRGGBB         фон документа (типово f2ffbf)\n"
    "  --rule-color RRGGBB         колір лінії титульної сторінки (типово ffffbe)\n"
    "  --no-navigation             без посилань назад/вперед\n"
    "  --title ЗАПИС.QCD           титульна сторінка з файлу запису\n"
    "  --author ЗАПИС.QCD          сторінка автора з файлу запису\n"
    "  --icon НАЗВА=МАЛЮНОК        НАЗВА: home, previous, forward, minus або plus;\n"
    "                              МАЛЮНОК: файл GIF, PNG, JPEG або BMP\n"
    "  --memory-limit МБ           пам'ять текстового процесора (типово половина пам'яті\n"
    "                              комп'ютера, від 1024 до 4096 МБ)\n"
    "  --time-limit С              час на один документ Word (типово 120 с)\n"
    "  --jobs N                    скільки документів Word перетворювати водночас (типово\n"
    "                              за числом ядер процесора, не більше 4)\n"
    "  --cache-size МБ             розмір кешу сторінок (типово 1024 МБ)\n"
    "  --no-cache                  не брати сторінки з кешу і не зберігати їх туди\n"
    "  --yes                       відповідати «Так» на запитання про відсутні документи,\n"
    "                              документи з однаковими іменами та заміну файлів,\n"
    "                              створених не цією програмою (пакета, index.html тощо)\n"
    "  --strict                    документ, якого не вдалося перетворити, зупиняє\n"
    "                              конвертування (типово він отримує сторінку з причиною,\n"
    "                              а конвертування триває)\n"
    "  --overwrite-edited          замінити сторінки посібника, змінені після попереднього\n"
    "                              конвертування (типово їх збережено)\n"
    "  --help                      ця довідка\n"
    "\n"
    "Успіх: шлях до index.html (і до пакета) у стандартний вивід, код 0. Відмова або помилка: код "
    "1.\n"
    "Помилка у параметрах: код 2.\n";

// Thrown for a bad command line; main prints its text, then the help, and exits with code 2. Its
// text is UTF-8, unlike the Windows-1251 text an Error carries.
struct UsageError {
  std::string text; // UTF-8
};

// A whole number of at least `least` for an option.
size_t ParseCount(const std::string& text, const std::string& option, size_t least) {
  // At most nine digits keeps std::stoul within range, and no sign, space or suffix passes. For
  // least 256, "300" gives 300, while "128", "-5" and "1e3" all fail.
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos || std::stoul(text) < least)
    throw UsageError{option + ": очікується ціле число, не менше " + std::to_string(least)};
  return std::stoul(text);
}

// Messages go to the standard error stream as UTF-8; questions take the --yes answer.
class TerminalPrompts : public Prompts {
public:
  // Holds the --yes and --overwrite-edited answers and the textbook folder, fixed for the whole
  // run.
  TerminalPrompts(bool yes, bool overwriteEdited, fs::path folder)
      : yes_(yes), overwriteEdited_(overwriteEdited), folder_(std::move(folder)) {}

  void Warning(const std::string& text) override { Say(text); }
  void ReportError(const std::string& text) override { Say(text); }
  void Information(const std::string& text) override { Say(text); }
  // There is no browser to open from the terminal.
  bool InformationWithOffer(const std::string& text, const std::string&) override {
    Say(text);
    return false;
  }
  // Prints the question and then the answer taken, so a log shows why the run went on or stopped.
  bool AskYesNo(const std::string& text) override {
    Say(text);
    std::cerr << (yes_ ? "--yes: Так\n" : "Ні (щоб продовжити, додайте --yes)\n");
    return yes_;
  }
  // The conversion's one three-way question is about pages changed since the last
  // conversion: kept unless --overwrite-edited.
  Answer AskYesNoCancel(const std::string& text) override {
    Say(text);
    std::cerr << (overwriteEdited_ ? "--overwrite-edited: Так\n"
                                   : "Ні: змінені сторінки збережено (щоб замінити їх, додайте "
                                     "--overwrite-edited)\n");
    return overwriteEdited_ ? Answer::Yes : Answer::No;
  }
  // Any folder question is answered with the textbook folder from the command line.
  std::optional<fs::path> ChooseFolder(const std::string&) override { return folder_; }
  // The converter names its files on the command line; it never asks for one.
  std::optional<fs::path> ChooseOpenFile(const std::string&) override { return std::nullopt; }
  std::vector<fs::path> ChooseOpenFiles(const std::string&) override { return {}; }
  std::optional<fs::path> ChooseSaveFile(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<ChosenFile> ChooseSaveFileWithFilter(const std::string&) override {
    return std::nullopt;
  }
  std::optional<RgbColor> ChooseColour(RgbColor) override { return std::nullopt; }
  std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }

private:
  // Clears a half-drawn progress bar first so the message starts on a clean line, then converts
  // the Windows-1251 text to UTF-8 for the terminal.
  void Say(const std::string& text) {
    EndProgressLine();
    std::cerr << Utf8FromCp1251(text) << "\n";
  }
  static void EndProgressLine() {
    // File descriptor 2 is the standard error stream. The carriage return and ANSI erase-line
    // sequence go only to a terminal, never into a redirected log.
    if (::isatty(2))
      std::cerr << "\r\033[K";
  }
  bool yes_;
  bool overwriteEdited_;
  fs::path folder_;
};

// A progress bar on the terminal, when the standard error stream is one.
class TerminalProgress : public ProgressSink {
public:
  // Decided once: when standard error is redirected, no bar is ever drawn.
  TerminalProgress() : terminal_(::isatty(2) != 0) {}
  void SetMaximum(int maximum) override { maximum_ = maximum; }
  void SetPosition(int position) override {
    position_ = position;
    Draw();
  }
  // Nothing to pump: the terminal has no event loop.
  void ProcessEvents() override {}
  void Close() override {
    if (terminal_)
      std::cerr << "\r\033[K" << std::flush;
  }

private:
  void Draw() {
    if (!terminal_ || maximum_ <= 0)
      return;
    const int width = 40;
    // The bar spans maximum + 1 steps, and the counter shows the same total; std::min keeps a
    // position past the end from overfilling it. With maximum 9 and position 5, filled = 40*5/10 =
    // 20, so 20 of 40 marks are drawn and the counter reads 5/10.
    const int filled = std::min(width, width * position_ / (maximum_ + 1));
    std::cerr << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] "
              << position_ << "/" << maximum_ + 1 << std::flush;
  }
  bool terminal_;
  int maximum_ = 0;
  int position_ = 0;
};

// Values kept as Windows-1251 text, such as the style file path, must be representable in it;
// `what` names the value in the usage error.
std::string Text1251(const std::string& utf8, const char* what) {
  if (auto text = TryCp1251FromUtf8(utf8))
    return *text;
  throw UsageError{std::string(what) +
                   " містить символи, яких немає в кодуванні Windows-1251: " + utf8};
}

RgbColor ParseColour(std::string text, const std::string& option) {
  // The leading '#' is dropped only to quote the value back in the error; whether "#RRGGBB" parses
  // is up to ParseColourHex.
  if (const std::optional<RgbColor> colour = ParseColourHex(text))
    return *colour;
  if (!text.empty() && text[0] == '#')
    text.erase(0, 1);
  throw UsageError{option + ": очікується колір RRGGBB, а не \"" + text + "\""};
}

int Run(int argc, char** argv) {
  const ProgramFolders folders = FindProgramFolders(ExecutableFolder());
  // Gathers every textbook setting. Options overwrite its defaults in the order given, so a
  // repeated option keeps its last value.
  GenerationInput input;
  input.programFolder = folders.data;
  // The style file defaults to Styles/Default.css under the program's data folder, kept as
  // Windows-1251 text. A path outside that code page stops the run before any option is read.
  input.styleFile =
      Text1251((folders.data / "Styles" / "Default.css").string(), "Шлях до папки програми");
  bool yes = false;
  bool overwriteEdited = false;
  std::vector<std::string> positional;
  std::optional<fs::path> titleRecord, authorRecord;
  std::optional<fs::path> folder, structureOut; // --folder, --write-structure
  // Zero while --memory-limit or --time-limit is absent; the value is passed on unchanged to the
  // conversion setup.
  size_t memoryLimitMB = 0;
  size_t timeLimit = 0;
  int jobs = DefaultWordPageJobs();
  size_t cacheMB = 1024;
  bool useCache = true;
  // Tells whether --layout was given, so a SCORM package switches to the modern layout only when
  // the user chose none.
  bool layoutChosen = false;

  // Maps each icon file name to its slot; --icon NAME=PICTURE looks the name up here.
  std::map<std::string, IconSlot> icons;
  for (int slot = 0; slot < kIconCount; ++slot)
    icons.emplace(kIconFileNames[slot], static_cast<IconSlot>(slot));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the next argument as this option's value and advances i past it, so it is never
    // read as an option or a positional argument. Anything is taken, even text starting with "--".
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc)
        throw UsageError{arg + ": бракує значення"};
      return argv[++i];
    };
    // Returns at once with code 0 and checks no later argument; a bad argument before it has
    // already thrown.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--encoding") {
      const auto encoding = ParseOutputEncoding(value());
      if (!encoding)
        throw UsageError{"--encoding: очікується 1251, KOI8 або UTF8"};
      input.encoding = *encoding;
    } else if (arg == "--layout") {
      const auto layout = ParseTextbookLayout(value());
      if (!layout)
        throw UsageError{"--layout: очікується classic або modern"};
      input.layout = *layout;
      layoutChosen = true;
    } else if (arg == "--package") {
      const auto package = ParseTextbookPackage(value());
      if (!package)
        throw UsageError{"--package: очікується scorm або epub"};
      input.package = *package;
    } else if (arg == "--mastery-score") {
      const std::string text = value();
      int score = 0;
      // std::from_chars rejects leading spaces and '+', and the end check rejects trailing text:
      // "60" passes, but "60%" and " 60" do not.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), score);
      if (error != std::errc() || end != text.data() + text.size() || score < 1 || score > 100)
        throw UsageError{"--mastery-score: очікується ціле число від 1 до 100"};
      input.masteryScore = score;
    } else if (arg == "--folder") {
      folder = fs::absolute(value());
    } else if (arg == "--write-structure") {
      structureOut = fs::absolute(value());
    } else if (arg == "--questions") {
      input.questionsFile = fs::absolute(value());
    } else if (arg == "--style") {
      input.styleFile = Text1251(fs::absolute(value()).string(), "Шлях до файлу стилю");
    } else if (arg == "--default-style") {
      // An empty style path means the three-colour default style, and the existence check after
      // the loop skips it.
      input.styleFile.clear();
    } else if (arg == "--menu-color") {
      input.menuColour = ParseColour(value(), arg);
    } else if (arg == "--page-color") {
      input.pageColour = ParseColour(value(), arg);
    } else if (arg == "--rule-color") {
      input.ruleColour = ParseColour(value(), arg);
    } else if (arg == "--no-navigation") {
      input.navigation = false;
    } else if (arg == "--title") {
      titleRecord = value();
    } else if (arg == "--author") {
      authorRecord = value();
    } else if (arg == "--icon") {
      const std::string assignment = value();
      // Without '=', the whole text is looked up, but eq == npos still rejects it.
      const size_t eq = assignment.find('=');
      const auto slot = icons.find(assignment.substr(0, eq));
      if (eq == std::string::npos || slot == icons.end())
        throw UsageError{
            "--icon: очікується НАЗВА=МАЛЮНОК, НАЗВА одна з home, previous, forward, minus, plus"};
      const fs::path picture = assignment.substr(eq + 1);
      // The picture is read now and checked by its bytes, not by its extension; the extension is
      // kept alongside the bytes.
      std::string bytes = ReadFileBytes(picture);
      if (!PictureFormatOf(bytes))
        throw UsageError{"--icon: " +
                         Utf8FromCp1251(NotAnIconPictureText(PathForMessage(picture)))};
      // A repeated --icon for the same name replaces the earlier picture.
      input.icons[slot->second] = {std::move(bytes), picture.extension().string()};
    } else if (arg == "--memory-limit") {
      // A limit below 256 MB is a usage error.
      memoryLimitMB = ParseCount(value(), arg, 256);
    } else if (arg == "--time-limit") {
      timeLimit = ParseCount(value(), arg, 1);
    } else if (arg == "--jobs") {
      // Any count from 1 up is accepted and then capped, so --jobs 40 runs 16.
      jobs = static_cast<int>(std::min<size_t>(ParseCount(value(), arg, 1), 16));
    } else if (arg == "--cache-size") {
      cacheMB = ParseCount(value(), arg, 1);
    } else if (arg == "--no-cache") {
      useCache = false;
    } else if (arg == "--yes") {
      yes = true;
    } else if (arg == "--overwrite-edited") {
      overwriteEdited = true;
    } else if (arg == "--strict") {
      input.strict = true;
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError{"невідомий параметр " + arg};
    } else {
      positional.push_back(arg);
    }
  }
  // Positional checks come after the loop, so options and arguments may be given in any order.
  if (folder && positional.size() != 1)
    throw UsageError{"з --folder потрібен один аргумент: папка посібника"};
  if (!folder && positional.size() != 2)
    throw UsageError{"потрібні два аргументи: файл структури і папка посібника"};
  for (const std::string& argument : positional)
    if (argument.empty())
      throw UsageError{folder ? "порожня назва папки посібника"
                              : "порожній аргумент: потрібні файл структури і папка посібника"};
  if (structureOut && !folder)
    throw UsageError{"--write-structure: лише разом із --folder"};
  // A learning platform shows the package in a frame of its own, often on a phone: the frames
  // of the classic look would leave the text a sliver of it.
  if (input.package == TextbookPackage::Scorm && !layoutChosen)
    input.layout = TextbookLayout::Modern;
  // Checked after the loop because --style and --default-style may follow one another in either
  // order, and the last one wins.
  if (!input.styleFile.empty() && !fs::is_regular_file(FsPath(input.styleFile)))
    throw UsageError{"файл стилю не знайдено: " + Utf8FromCp1251(input.styleFile)};

  if (folder) {
    const FolderCourse course = CourseFromFolder(*folder, DocumentTitle);
    // Files left out of the course are listed, but they do not stop the run.
    if (!course.skipped.empty()) {
      std::cerr << "Пропущено (" << course.skipped.size() << "):\n";
      for (const std::string& line : course.skipped)
        std::cerr << "  " << line << "\n";
    }
    // Error text is Windows-1251, so the UTF-8 message is converted lossily; main converts it back
    // for the terminal.
    if (course.outline.empty())
      throw Error(Cp1251FromUtf8Lossy("У папці \"" + folder->string() +
                                      "\" немає документів, які може показати посібник."));
    input.outline = course.outline;
    // Written only once the outline is known not to be empty.
    if (structureOut)
      WriteStructureFile(*structureOut, input.outline);
  } else {
    // The structure file is the first of the two positional arguments.
    input.outline = ReadStructureFile(positional[0]);
  }
  if (titleRecord) {
    // The page flags are set only when a record file was named.
    input.title = OpenRecordFile(*titleRecord, RecordKind::TitlePage);
    input.titlePage = true;
  }
  if (authorRecord) {
    input.author = OpenRecordFile(*authorRecord, RecordKind::Author);
    input.authorPage = true;
  }

  // The last positional argument is the textbook folder in both forms of the command.
  const fs::path output = fs::absolute(positional.back());
  TerminalPrompts prompts(yes, overwriteEdited, output);
  TerminalProgress progress;
  ConversionSetup setup;
  setup.helper = folders.helper;
  setup.helperMemoryMB = memoryLimitMB;
  setup.documentTimeLimitSeconds = static_cast<int>(timeLimit);
  setup.jobs = jobs;
  setup.cache = useCache;
  // Megabytes to bytes by a 20-bit shift: 1024 MB gives 1073741824 bytes.
  setup.cacheBytes = static_cast<std::uint64_t>(cacheMB) << 20;
  // The cache is owned here and outlives the conversion that reaches it through word.
  const std::unique_ptr<PageCache> cache = PageCacheOf(setup);
  const WordPageOptions word = WordPageOptionsOf(setup, HelperFactory(setup), cache.get());
  const ConvertOutcome outcome =
      ConvertCourse(input, prompts, word, progress, [] { return IsWordRunning(); });
  // Any outcome but Done gives code 1 and prints no paths.
  if (outcome != ConvertOutcome::Done)
    return 1;
  // Standard output carries only the result paths, one per line, for scripts to read; all messages
  // went to standard error.
  std::cout << (output / "index.html").string() << "\n";
  if (input.package != TextbookPackage::None)
    std::cout << PackageFileOf(output, input.package).string() << "\n";
  if (!input.questionsFile.empty())
    std::cout << input.questionsFile.string() << "\n";
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  // A file size limit must not end the converter midway through a write: the write fails
  // and is reported as any other.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const UsageError& e) {
    // Usage errors print the message, a blank line and the full help. Code 2 keeps them apart from
    // conversion failures, which give 1.
    std::cerr << "quarbel-convert: " << e.text << "\n\n" << kUsage;
    return 2;
  } catch (const Error& e) {
    // Error texts are Windows-1251 and are converted for the terminal.
    std::cerr << Utf8FromCp1251(e.text()) << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Any other standard exception, from file or parsing calls, ends the run with code 1.
    std::cerr << "quarbel-convert: " << e.what() << "\n";
    return 1;
  }
}
