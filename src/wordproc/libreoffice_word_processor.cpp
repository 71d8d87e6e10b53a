/*
 * Drives a LibreOffice helper process over a Unix socket pair, sending one text line per command
 * and reading one line per reply. Spawn forks the helper into its own process group, caps its
 * memory, makes it die with this process and reads its greeting. start must succeed before Call,
 * and Call respawns a helper that has died. open checks the document and may repair it before the
 * helper opens it. saveAsWebPage saves the page, extracts the document's objects to draw formula
 * and drawing pictures, and normalises the page. quit and Kill end the whole group and reset the
 * socket and any buffered input.
 */
#include "wordproc/libreoffice_word_processor.h"

#include "pictures/png_picture.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/write_failure.h"
#include "wordproc/document_objects.h"
#include "wordproc/drawing_picture.h"
#include "wordproc/formula_picture.h"
#include "wordproc/helper_protocol.h"
#include "wordproc/page_normaliser.h"
#include "wordproc/word_document_check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quarbel {
namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// Half the physical memory, clamped to 1–4 GiB. With 16 GiB and 4096-byte pages: 4194304 pages /
// 1024 * 4096 / 1024 = 16384 MB, halved to 8192, clamped to 4096. If sysconf fails the result is
// 0, which becomes 1024.
size_t DefaultHelperMemoryLimitMB() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  const size_t physicalMB =
      pages > 0 && pageSize > 0 ? static_cast<size_t>(pages) / 1024 * pageSize / 1024 : 0;
  return std::clamp<size_t>(physicalMB / 2, 1024, 4096);
}

LibreOfficeWordProcessor::LibreOfficeWordProcessor(HelperOptions options)
    : options_(std::move(options)) {}

// Destroying the object ends the helper, so no helper outlives it.
LibreOfficeWordProcessor::~LibreOfficeWordProcessor() {
  quit();
}

LibreOfficeWordProcessor::Started LibreOfficeWordProcessor::Spawn() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(options_.helper, error))
    throw Error(Cp1251FromUtf8("Не знайдено допоміжну програму текстового процесора \"") +
                PathForMessage(options_.helper) + Cp1251FromUtf8("\". Перевстановіть програму."));

  int pair[2];
  // One end becomes the child's stdin and stdout. SOCK_CLOEXEC keeps both ends out of the executed
  // program, apart from the dup2 copies, which do not inherit the flag.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    throw Error(Cp1251FromUtf8("Не вдалося запустити текстовий процесор: ") +
                SystemErrorText(errno));

  // Everything the child needs is prepared before fork.
  std::vector<std::string> args = {options_.helper.string()};
  if (!options_.profiles.empty()) {
    args.push_back("--profiles");
    args.push_back(options_.profiles.string());
  }
  // argv points into the strings of args, so args must stay alive until execv; both remain in
  // scope across fork.
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Taken before fork so the child can tell whether this process died before PR_SET_PDEATHSIG took
  // effect.
  const pid_t parent = ::getpid();
  const size_t memoryMB =
      options_.memoryLimitMB ? options_.memoryLimitMB : DefaultHelperMemoryLimitMB();
  rlimit memory{};
  // RLIMIT_AS is in bytes: for example, 2048 MB gives 2147483648.
  memory.rlim_cur = memory.rlim_max = static_cast<rlim_t>(memoryMB) * 1024 * 1024;

  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(pair[0]);
    ::close(pair[1]);
    throw Error(Cp1251FromUtf8("Не вдалося запустити текстовий процесор: ") + SystemErrorText(err));
  }
  if (pid == 0) {
    // The helper and whatever it starts form one group, ended together, and die with us.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::setrlimit(RLIMIT_AS, &memory);
    // If the parent had already exited, the child was reparented and would never get the death
    // signal, so it stops here.
    if (::getppid() != parent)
      ::_exit(127);
    ::dup2(pair[1], 0);
    ::dup2(pair[1], 1);
    // stderr goes to /dev/null; if /dev/null cannot be opened, the inherited stderr stays.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
      ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(pair[1]);
  // Both processes call setpgid, so the group exists whichever runs first, and Kill can signal
  // -pid_.
  pid_ = pid;
  socket_ = pair[0];
  pending_.clear();

  // The greeting decides formula support: "ready" means formulas can be read, and "ready
  // no-formulas" means they cannot.
  const std::string greeting = ReadLine(options_.startLimit);
  if (greeting == "ready" || greeting == "ready no-formulas") {
    formulas_ = greeting == "ready";
    return Started::Ready;
  }
  Kill();
  if (greeting.rfind("missing", 0) == 0)
    return Started::Missing;
  // The message is the text after the first space. With no space, find gives npos, npos + 1 wraps
  // to 0, and the whole greeting is shown.
  throw Error(Cp1251FromUtf8("Не вдалося запустити текстовий процесор: ") +
              Cp1251FromUtf8Lossy(greeting.substr(greeting.find(' ') + 1)));
}

bool LibreOfficeWordProcessor::start() {
  // Calling start again while a helper runs does nothing.
  if (pid_ != 0)
    return true;
  if (Spawn() == Started::Missing)
    return false;
  // started_ lets Call respawn a helper that dies later; quit clears it.
  started_ = true;
  return true;
}

std::string LibreOfficeWordProcessor::ReadLine(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (aborted_) {
      Kill();
      throw Error(Cp1251FromUtf8("Роботу текстового процесора перервано."));
    }
    // Bytes after the first newline stay in pending_ for the next call, so replies that arrive
    // together are returned one at a time.
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      Kill();
      // Whole seconds, rounded up: a 1500 ms limit reports 2 s.
      const long long seconds = (limit.count() + 999) / 1000;
      throw Error(Cp1251FromUtf8("Текстовий процесор не відповідав ") + std::to_string(seconds) +
                  Cp1251FromUtf8(" с; його роботу завершено."));
    }
    pollfd fd{socket_, POLLIN, 0};
    // Waiting at most 100 ms at a time means aborted_ is checked again at least that often until
    // the deadline.
    const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    if (ready < 0 && errno != EINTR) {
      Kill();
      throw Error(Cp1251FromUtf8("Зв'язок із текстовим процесором перервано."));
    }
    if (ready <= 0)
      continue;
    char buffer[4096];
    const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR)
      continue;
    // Zero bytes means the helper closed its end; any other failure is fatal too.
    if (n <= 0) {
      Kill();
      throw Error(Cp1251FromUtf8("Текстовий процесор несподівано завершив роботу."));
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

std::string LibreOfficeWordProcessor::Call(const std::string& command,
                                           std::chrono::milliseconds limit) {
  if (aborted_)
    throw Error(Cp1251FromUtf8("Роботу текстового процесора перервано."));
  // pid_ is 0 here either because start was never called or because Kill ended an earlier helper.
  if (pid_ == 0) {
    if (!started_)
      throw Error(Cp1251FromUtf8("Текстовий процесор не запущено."));
    // The helper died with an earlier document; this one gets a fresh helper.
    if (Spawn() == Started::Missing)
      throw Error(Cp1251FromUtf8("Текстовий процесор більше не доступний."));
  }
  const std::string line = command + "\n";
  size_t sent = 0;
  while (sent < line.size()) {
    // MSG_NOSIGNAL turns a write to a dead helper into an error instead of SIGPIPE. A partial send
    // continues from where it stopped.
    const ssize_t n = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      Kill();
      throw Error(Cp1251FromUtf8("Текстовий процесор несподівано завершив роботу."));
    }
    sent += static_cast<size_t>(n);
  }
  return ReadLine(limit);
}

std::filesystem::path
LibreOfficeWordProcessor::RepairedCopy(const std::filesystem::path& document) {
  // mkdtemp replaces the trailing XXXXXX in place, so the path is held in a writable string.
  std::string folder = (std::filesystem::temp_directory_path() / "quarbel-rtf-XXXXXX").string();
  if (!::mkdtemp(folder.data()))
    throw Error(Cp1251FromUtf8("Не вдалося підготувати документ \"") + PathForMessage(document) +
                "\": " + SystemErrorText(errno));
  // Kept so that DropRepairedCopy removes the folder on the next open, close or quit.
  repairedFolder_ = folder;
  const std::filesystem::path copy = repairedFolder_ / document.filename();
  ReplaceFileBytes(copy, RepairedRtf(ReadFileBytes(document)));
  return copy;
}

void LibreOfficeWordProcessor::DropRepairedCopy() {
  if (repairedFolder_.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(repairedFolder_, ignored);
  repairedFolder_.clear();
}

void LibreOfficeWordProcessor::open(const std::filesystem::path& document) {
  // Any repaired copy from the previous document is removed first, so at most one exists at a
  // time.
  DropRepairedCopy();
  const std::filesystem::path read = CheckWordDocumentFile(document) == WordDocumentShape::RepairRtf
                                         ? RepairedCopy(document)
                                         : document;
  // The path is sent absolute and encoded as a single helper field.
  const std::string reply = Call(
      "open " + EncodeHelperField(std::filesystem::absolute(read).string()), options_.callLimit);
  if (reply.rfind("error writer-ui-missing", 0) == 0)
    throw Error(Cp1251FromUtf8("Не вдалося відкрити документ \"") + PathForMessage(document) +
                Cp1251FromUtf8("\": встановлений LibreOffice Writer не має вікон, потрібних для "
                               "документів з примітками. Встановіть пакет libreoffice-writer "
                               "замість libreoffice-writer-nogui."));
  // Failures are explained in this order: missing Writer UI, a password, a write problem in the
  // temporary directory, and only then a damaged or unknown file.
  if (reply != "ok" && IsPasswordProtected(document))
    throw DocumentError(Cp1251FromUtf8("Документ \"") + PathForMessage(document) +
                        Cp1251FromUtf8("\" захищено паролем. Збережіть його без пароля й повторіть "
                                       "конвертування."));
  if (reply != "ok") {
    if (const std::string cause = WriteFailureCause(std::filesystem::temp_directory_path());
        !cause.empty())
      throw Error(Cp1251FromUtf8("Не вдалося відкрити документ \"") + PathForMessage(document) +
                  "\": " + cause + ".");
  }
  if (reply != "ok")
    throw DocumentError(
        Cp1251FromUtf8("Не вдалося відкрити документ \"") + PathForMessage(document) +
        Cp1251FromUtf8("\": файл пошкоджений або текстовий процесор не знає його формату."));
  // Set only after a successful open. saveAsWebPage uses it for messages and for the picture
  // count.
  document_ = document;
  // Without its formula module LibreOffice drops every formula while it reads a document; the
  // page would lose them without a word.
  if (!formulas_ && DocumentHoldsFormulas(document))
    throw Error(Cp1251FromUtf8("Документ \"") + PathForMessage(document) +
                Cp1251FromUtf8("\" містить формули, а встановлений LibreOffice не може їх "
                               "прочитати: бракує його модуля формул. Встановіть пакет "
                               "libreoffice-math і повторіть конвертування."));
}

void LibreOfficeWordProcessor::saveAsWebPage(const std::filesystem::path& page) {
  const std::string reply = Call(
      "save " + EncodeHelperField(std::filesystem::absolute(page).string()), options_.callLimit);
  if (reply != "ok") {
    // The teacher knows the document, not the scratch page it was being saved as.
    const std::string cause = WriteFailureCause(page.parent_path());
    throw Error(Cp1251FromUtf8("Не вдалося зберегти сторінку документа \"") +
                PathForMessage(document_.empty() ? page : document_) + "\"" +
                (cause.empty() ? std::string() : ": " + cause) + ".");
  }
  const std::string exported = ReadFileBytes(page);
  // LibreOffice leaves out a picture it cannot write (a full disk, a size limit) and says
  // nothing: a package's pictures missing from the page, with one of those causes at hand,
  // fail the document.
  // The cause is looked for first: it takes two system calls, the count opens the document.
  if (!document_.empty()) {
    // Pictures are counted as occurrences of "<img" in the raw page. Fewer than the document
    // holds, while the folder has a write problem, means some were lost.
    if (const std::string cause = WriteFailureCause(page.parent_path()); !cause.empty()) {
      size_t shown = 0;
      for (size_t at = exported.find("<img"); at != std::string::npos;
           at = exported.find("<img", at + 4))
        ++shown;
      if (shown < DocumentPictureCount(document_))
        throw Error(Cp1251FromUtf8("Не вдалося записати малюнки документа \"") +
                    PathForMessage(document_) + "\": " + cause + ".");
    }
  }
  // The page's pictures are matched with the document's frames (formulas, descriptions), and
  // the targets of its links with the document's headings.
  DocumentObjects objects;
  OutlineBookmarks outline;
  // The flat document is requested only when the page has pictures or in-page links, the two
  // things the objects and the outline are matched against.
  if (exported.find("<img") != std::string::npos ||
      exported.find("href=\"#") != std::string::npos) {
    const std::filesystem::path flat =
        page.parent_path() / (page.stem().string() + ".objects.fodt");
    // Drop removes the flat file when the scope ends, whether normally or through an exception.
    struct Drop {
      const std::filesystem::path& file;
      ~Drop() {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
      }
    } drop{flat};
    if (Call("objects " + EncodeHelperField(std::filesystem::absolute(flat).string()),
             options_.callLimit) != "ok") {
      const std::string cause = WriteFailureCause(page.parent_path());
      throw Error(Cp1251FromUtf8("Не вдалося прочитати формули, малюнки й заголовки документа \"") +
                  PathForMessage(document_.empty() ? page : document_) + "\"" +
                  (cause.empty() ? std::string() : ": " + cause) + ".");
    }
    const std::string flatOdt = ReadFileBytes(flat);
    objects = ReadDocumentObjects(flatOdt);
    outline = ReadOutlineBookmarks(flatOdt);
    // DrawPictures records a picture name and size in objects before they are passed to
    // NormaliseWebPage.
    DrawPictures(objects, flatOdt, page);
  }
  std::vector<std::string> dropped;
  // dropped collects the names of pictures the normalised page no longer refers to.
  const std::string normalised = NormaliseWebPage(exported, &dropped, objects, outline);
  ReplaceFileBytes(page, normalised);
  // A formula drawn for no picture of the page (one the export left out) is no file of it.
  for (const auto& [name, object] : objects)
    if (!object.picture.empty() &&
        normalised.find("src=\"" + object.picture + "\"") == std::string::npos)
      dropped.push_back(object.picture);
  // Pictures the page no longer shows are not left in the textbook. Only plain names of
  // files beside the page are taken, as LibreOffice writes them.
  for (const std::string& picture : dropped) {
    // Empty names, names containing a slash and the dot names are skipped, so only files directly
    // beside the page are removed.
    if (picture.empty() || picture.find('/') != std::string::npos || picture == "." ||
        picture == "..")
      continue;
    std::error_code ignored;
    std::filesystem::remove(page.parent_path() / picture, ignored);
  }
}

void LibreOfficeWordProcessor::DrawPictures(DocumentObjects& objects, const std::string& flatOdt,
                                            const std::filesystem::path& page) {
  // One scratch file serves every picture in turn. The picture is read from the same name with
  // ".png" appended, and Drop removes both files.
  const std::filesystem::path drawing = page.parent_path() / "quarbel-picture.fodt";
  struct Drop {
    const std::filesystem::path& file;
    ~Drop() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      std::filesystem::remove(file.string() + ".png", ignored);
    }
  } drop{drawing};
  // Named as the word processor names the page's pictures, so that they go with the page.
  const std::string stem = page.stem().string() + "_html_";
  // formulas counts only objects that yielded a formula document, so names run without gaps. For a
  // page lesson.html the first is "lesson_html_formula1.png".
  int formulas = 0;
  for (auto& [name, object] : objects) {
    const std::string document = FormulaPictureDocument(object);
    // False means picture export is unavailable, so the loop stops at once.
    if (!document.empty() && !DrawPicture(drawing, document, page,
                                          stem + "formula" + std::to_string(formulas + 1) + ".png",
                                          kFormulaPictureScale, true, object))
      break;
    formulas += document.empty() ? 0 : 1;
  }
  int drawings = 0;
  for (const auto& [name, document] : DrawingPictureDocuments(flatOdt, objects)) {
    // drawings is incremented before each call, so names start at drawing1 and follow the order of
    // DrawingPictureDocuments.
    if (!DrawPicture(drawing, document, page,
                     stem + "drawing" + std::to_string(++drawings) + ".png", 1, false,
                     objects.at(name)))
      break;
  }
}

bool LibreOfficeWordProcessor::DrawPicture(const std::filesystem::path& drawing,
                                           const std::string& document,
                                           const std::filesystem::path& page,
                                           const std::string& name, int scale, bool transparent,
                                           DocumentObject& object) {
  // Once the helper has refused a picture, every later call returns false without asking it again.
  if (!pictureExport_)
    return false;
  ReplaceFileBytes(drawing, document);
  if (Call("picture " + EncodeHelperField(std::filesystem::absolute(drawing).string()),
           options_.callLimit) != "ok") {
    // This LibreOffice has no picture export: the pictures it wrote stay.
    pictureExport_ = false;
    return false;
  }
  std::optional<RgbaImage> picture = DecodePng(ReadFileBytes(drawing.string() + ".png"));
  if (!picture)
    return true; // this one stays as it was; the next may draw
  if (transparent)
    WhiteToAlpha(*picture);
  // A drawing's page is taller than the drawing (see DrawingPictureDocuments): only the
  // drawing's own height is kept.
  if (object.kind == ObjectKind::Drawing) {
    // 96 pixels per inch, times scale: a drawing 1.5 inches tall at scale 1 keeps 144 rows. A
    // result of 0, or one not below the height, leaves the image whole.
    const int rows = static_cast<int>(std::ceil(object.heightInches * 96 * scale));
    if (rows > 0 && rows < picture->height) {
      picture->height = rows;
      // Each row is width × 4 bytes of RGBA, so shrinking the buffer drops the bottom rows.
      picture->pixels.resize(static_cast<size_t>(picture->width) * 4 * rows);
    }
  }
  object.picture = name;
  ReplaceFileBytes(page.parent_path() / object.picture, EncodePng(*picture));
  // Shown at its size in the page, drawn at `scale` times its pixels.
  object.pictureWidth = (picture->width + scale - 1) / scale;
  object.pictureHeight = (picture->height + scale - 1) / scale;
  return true;
}

void LibreOfficeWordProcessor::close() {
  if (pid_ != 0)
    Call("close", options_.callLimit);
  DropRepairedCopy();
}

void LibreOfficeWordProcessor::quit() {
  // Cleared first so that Call will not respawn a helper after quit.
  started_ = false;
  DropRepairedCopy();
  if (pid_ == 0)
    return;
  // After an abort the helper is not asked to quit; it is killed.
  if (aborted_) {
    Kill();
    return;
  }
  const std::string line = "quit\n";
  if (::send(socket_, line.data(), line.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(line.size())) {
    // The helper gets up to quitLimit, checked every 20 ms, to exit on its own.
    const auto deadline = Clock::now() + options_.quitLimit;
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ::kill(-pid_, SIGKILL); // anything the helper left in its group
        // Already reaped, so the Kill below only closes the socket and clears pending input.
        pid_ = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Ends the helper if it did not exit in time or "quit" could not be sent in full.
  Kill();
}

void LibreOfficeWordProcessor::Kill() {
  if (pid_ != 0) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Reaps the helper so no zombie remains, retrying when a signal interrupts the wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
  }
  if (socket_ >= 0) {
    ::close(socket_);
    socket_ = -1;
  }
  pending_.clear();
}

} // namespace quarbel
