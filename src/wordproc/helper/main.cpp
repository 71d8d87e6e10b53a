// quarbel-wordproc: the word processor of the program, LibreOffice driven through
// LibreOfficeKit in this process. The program starts one helper per conversion and talks to
// it line by line:
//
// PATH is one field: its control characters and "%" are written as %XX (helper_protocol.h).
//
//   -> open PATH      <- ok | error TEXT      load a document (error writer-ui-missing TEXT:
//                                             this LibreOffice lacks the window layouts it
//                                             needs for documents with comments)
//   -> save PATH      <- ok | error TEXT      save it as an HTML page (pictures beside it)
//   -> objects PATH   <- ok | error TEXT      save it as flat OpenDocument (its formulas as
//                                             MathML, its pictures' descriptions)
//   -> picture PATH   <- ok | error TEXT      load the document PATH (a page of one formula
//                                             or one drawing)
//                                             and save its page as the picture PATH.png; the
//                                             open document stays open
//   -> close          <- ok                   close it without saving
//   -> quit           <- ok                   end LibreOffice and the helper
//
// At start the helper answers "ready", or "ready no-formulas" when this LibreOffice cannot read
// formulas (its formula module, Debian's libreoffice-math, is not installed: every formula of
// a document would be lost), or "missing TEXT" when LibreOffice is not installed.
// It uses a LibreOffice profile of its own under PROFILES (default: the user's cache folder),
// one per running helper, so two conversions at once never share one.
//
// Documents are only read: the profile turns LibreOffice's lock files off, so nothing is ever
// written beside a teacher's document. Tracked changes are accepted before a document is saved,
// so the page shows the text as it reads with every change taken.
//
//   quarbel-wordproc [--profiles PROFILES]

// The unstable part of the interface holds the calls that accept tracked changes.
#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKit.hxx>

#include "text/percent_encoding.h"
#include "wordproc/helper_protocol.h"
#include "wordproc/libreoffice_install.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path DefaultProfiles() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
    return fs::path(cache) / "quarbel-vorizareda" / "libreoffice";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".cache" / "quarbel-vorizareda" / "libreoffice";
  return fs::temp_directory_path() / ("quarbel-vorizareda-" + std::to_string(::getuid())) /
         "libreoffice";
}

// Where profiles go when the usual folder cannot hold one (a cache folder that is a file, full
// or not writable): a folder of this user's in the temporary folder, never one someone else
// made or a link.
fs::path FallbackProfiles() {
  const fs::path own =
      fs::temp_directory_path() / ("quarbel-vorizareda-" + std::to_string(::getuid()));
  ::mkdir(own.c_str(), 0700);
  struct stat status;
  if (::lstat(own.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
    return {};
  return own / "libreoffice";
}

// Whether a profile's folder takes what LibreOffice writes there (a disk filled to the byte
// does not): a few kilobytes written and taken away again.
bool Writable(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path probe = folder / (".probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const std::string block(16384, '\0');
  const bool written =
      ::write(fd, block.data(), block.size()) == ssize_t(block.size()) && ::fsync(fd) == 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return written;
}

// Takes the first profile no other helper holds; the lock lasts as long as this process.
fs::path LockProfile(const fs::path& root) {
  if (root.empty())
    return {};
  std::error_code error;
  fs::create_directories(root, error);
  for (int slot = 0; slot < 64; ++slot) {
    const fs::path lock = root / ("profile-" + std::to_string(slot) + ".lock");
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
      continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      const fs::path profile = root / ("profile-" + std::to_string(slot));
      if (Writable(profile))
        return profile; // fd stays open: the lock is held
      ::close(fd);
      return {}; // a folder that takes nothing takes no profile either
    }
    ::close(fd);
  }
  return {};
}

// file:// URL of an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUrl(const fs::path& path) {
  return "file://" + quarbel::PercentEncoded(fs::absolute(path).native(), "/");
}

// Settings of the profile that keep LibreOffice from writing lock files beside the documents
// it opens (a lock file left behind makes Word and LibreOffice report the document as in use).
const char* const kProfileSettings[] = {
    R"(<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentOOoLockFile" oor:op="fuse"><value>false</value></prop></item>)",
    R"(<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentSystemFileLocking" oor:op="fuse"><value>false</value></prop></item>)",
    R"(<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse"><value>false</value></prop></item>)",
};

// Puts our settings into the profile's own settings file, keeping whatever else it holds.
void WriteProfileSettings(const fs::path& profile) {
  const fs::path file = profile / "user" / "registrymodifications.xcu";
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
  }
  const size_t end = text.rfind("</oor:items>");
  if (end == std::string::npos)
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n</oor:items>\n";
  std::string missing;
  for (const char* item : kProfileSettings) {
    if (text.find(item) == std::string::npos)
      missing += std::string(item) + "\n";
  }
  if (missing.empty())
    return;
  text.insert(text.rfind("</oor:items>"), missing);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  const fs::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
      return;
  }
  fs::rename(temporary, file, error);
}

// Accepts every tracked change of the document. LibreOffice runs the command on its own
// thread, so the document is asked again until no change is left (or the time is up).
void AcceptTrackedChanges(lok::Document& document) {
  const auto pending = [&document] {
    char* values = document.getCommandValues(".uno:AcceptTrackedChanges");
    const bool any = values && std::string(values).find("\"index\"") != std::string::npos;
    std::free(values);
    return any;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pending() && std::chrono::steady_clock::now() < deadline) {
    document.postUnoCommand(".uno:AcceptAllTrackedChanges",
                            R"({"SynchronMode":{"type":"boolean","value":true}})");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Reply(const std::string& line) {
  std::string clean = line;
  for (char& c : clean) {
    if (c == '\n' || c == '\r')
      c = ' ';
  }
  std::cout << clean << '\n' << std::flush;
}

std::string LastError(lok::Office& office, const char* fallback) {
  char* text = office.getError();
  std::string out = text && *text ? text : fallback;
  if (text)
    office.freeError(text);
  return out;
}

// The first document a LibreOffice loads and saves as a web page costs it far more than the
// ones after it: Writer, its filters and its fonts are set up then. A small document of our
// own takes that cost before the helper says it is ready, so that a helper started ahead of
// time is ready for the teacher's document at once. The document holds a formula: when its
// flat OpenDocument copy no longer does, this LibreOffice cannot read formulas. Returns
// whether it can; a warm-up that fails otherwise changes nothing.
bool WarmUp(lok::Office& office, const fs::path& profile) {
  const fs::path source = profile / "warm-up.fodt";
  const fs::path page = profile / "warm-up.html";
  const fs::path copy = profile / "warm-up-copy.fodt";
  {
    std::ofstream out(source, std::ios::binary);
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
           R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
           R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" )"
           R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" )"
           R"(office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">)"
           R"(<office:body><office:text><text:p>Warm up <draw:frame draw:name="Object1" )"
           R"(text:anchor-type="as-char" svg:width="0.2in" svg:height="0.2in"><draw:object>)"
           R"(<math xmlns="http://www.w3.org/1998/Math/MathML"><mi>x</mi></math>)"
           R"(</draw:object></draw:frame></text:p></office:text></office:body></office:document>)";
  }
  bool formulas = false;
  std::unique_ptr<lok::Document> document(
      office.documentLoad(FileUrl(source).c_str(), "Batch=true"));
  if (document) {
    document->saveAs(FileUrl(page).c_str(), "html", nullptr);
    if (document->saveAs(FileUrl(copy).c_str(), "fodt", nullptr)) {
      std::ifstream in(copy, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      formulas = text.find("<mi>x</mi>") != std::string::npos;
    }
  }
  document.reset();
  std::error_code ignored;
  fs::remove(source, ignored);
  fs::remove(page, ignored);
  fs::remove(copy, ignored);
  return formulas;
}

} // namespace

int main(int argc, char** argv) {
  fs::path profiles = DefaultProfiles();
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--profiles")
      profiles = argv[++i];
  }

  const fs::path install = quarbel::FindLibreOffice();
  if (install.empty()) {
    Reply("missing LibreOffice is not installed");
    return 3;
  }
  fs::path profile = LockProfile(profiles);
  if (profile.empty())
    profile = LockProfile(FallbackProfiles());
  if (profile.empty()) {
    Reply("error no LibreOffice profile folder can be used in " + profiles.string());
    return 4;
  }
  // Our lock says no other helper uses this profile, so a LibreOffice lock file in it was
  // left by a helper that was killed; LibreOffice would take the profile for one in use.
  std::error_code ignored;
  fs::remove(profile / ".lock", ignored);
  WriteProfileSettings(profile);
  std::unique_ptr<lok::Office> office(lok::lok_cpp_init(install.c_str(), FileUrl(profile).c_str()));
  if (!office) {
    Reply("missing LibreOffice could not be started from " + install.string());
    return 3;
  }
  Reply(WarmUp(*office, profile) ? "ready" : "ready no-formulas");

  std::unique_ptr<lok::Document> document;
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    const std::string argument =
        blank == std::string::npos ? "" : quarbel::DecodeHelperField(line.substr(blank + 1));
    if (command == "open") {
      document.reset();
      document.reset(office->documentLoad(FileUrl(argument).c_str(), "Batch=true"));
      if (document) {
        AcceptTrackedChanges(*document);
        Reply("ok");
      } else {
        // The Writer of LibreOffice's packages "without a desktop" lacks the layouts of its
        // windows; loading a document with comments fails there, and nothing else says why.
        std::error_code error;
        const bool layouts = fs::exists(install.parent_path() / "share" / "config" / "soffice.cfg" /
                                            "modules" / "swriter" / "ui" / "annotation.ui",
                                        error);
        Reply(std::string(layouts ? "error " : "error writer-ui-missing ") +
              LastError(*office, "the document could not be loaded"));
      }
    } else if (command == "save" || command == "objects") {
      if (!document)
        Reply("error no document is open");
      else if (!document->saveAs(FileUrl(argument).c_str(), command == "save" ? "html" : "fodt",
                                 nullptr))
        Reply("error " + LastError(*office, "the document could not be saved"));
      else
        Reply("ok");
    } else if (command == "picture") {
      std::unique_ptr<lok::Document> drawing(
          office->documentLoad(FileUrl(argument).c_str(), "Batch=true"));
      if (!drawing)
        Reply("error " + LastError(*office, "the picture's document could not be loaded"));
      else if (!drawing->saveAs(FileUrl(argument + ".png").c_str(), "png", nullptr))
        Reply("error " + LastError(*office, "the picture could not be saved"));
      else
        Reply("ok");
    } else if (command == "close") {
      document.reset();
      Reply("ok");
    } else if (command == "quit") {
      break;
    } else {
      Reply("error unknown command");
    }
  }
  document.reset();
  office.reset();
  Reply("ok");
  // LibreOffice's own exit handlers are not needed once the profile is written.
  std::_Exit(0);
}
