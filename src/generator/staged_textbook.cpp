#include "generator/staged_textbook.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/sha256.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quarbel {
namespace fs = std::filesystem;

namespace {

// The list's first line. Version 3 gives each file the size and modification time it had when
// the conversion put it in place and, for a page, the SHA-256 of the page as the conversion
// made it ("-" for other files); version 2 the size and time only; version 1 only the name.
constexpr const char* kListHeaderV1 = "Quarbel Vorizareda textbook files 1";
constexpr const char* kListHeaderV2 = "Quarbel Vorizareda textbook files 2";
constexpr const char* kListHeader = "Quarbel Vorizareda textbook files 3";
// Inside a staging folder whose textbook is being moved into place: the files it moves.
constexpr const char* kPlanName = ".quarbel-commit-plan";
constexpr const char* kPlanHeader = "Quarbel Vorizareda commit 1";

[[noreturn]] void Fail(const char* utf8, const fs::path& path, int code) {
  throw Error(Cp1251FromUtf8(utf8) + " \"" + PathForMessage(path) + "\": " + SystemErrorText(code));
}

// "book" of "/a/book/" and of "/a/./book".
fs::path Normalised(const fs::path& folder) {
  fs::path out = fs::absolute(folder).lexically_normal();
  if (!out.has_filename() && out.has_parent_path() && out != out.root_path())
    out = out.parent_path();
  return out;
}

std::string StagingPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".quarbel-";
}

// The process number of a name that is "<prefix><digits>-<digits>" exactly; 0 otherwise.
long OwnerOf(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0)
    return 0;
  const std::string rest = name.substr(prefix.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() ||
      rest.find_first_not_of("0123456789-") != std::string::npos ||
      rest.find('-', dash + 1) != std::string::npos || dash > 10)
    return 0;
  return std::strtol(rest.c_str(), nullptr, 10);
}

bool IsGone(long pid) {
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

struct Stamp {
  std::uintmax_t size = 0;
  long long modified = 0; // nanoseconds since the epoch
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> StampOf(const fs::path& file) {
  struct stat status;
  if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return Stamp{static_cast<std::uintmax_t>(status.st_size),
               static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL +
                   status.st_mtim.tv_nsec};
}

// A file an earlier conversion made: its stamp (none in a version 1 list) and, for a page, the
// hash of the page as made (empty when the list has none).
struct Listed {
  std::optional<Stamp> stamp;
  std::string hash;
};
using FileList = std::map<fs::path, Listed>;

// The pages whose hashes the list keeps: what the teacher may change in an editor.
bool IsPage(const fs::path& relative) {
  const std::string extension = relative.extension().string();
  return extension == ".html" || extension == ".htm";
}

// A page's hash; empty when it cannot be read.
std::string PageHash(const fs::path& file) {
  try {
    return Sha256OfFile(file);
  } catch (const std::exception&) {
    return {};
  }
}

// Only names inside the textbook count, whatever the list says.
std::optional<fs::path> InsideName(const std::string& line) {
  const fs::path relative = fs::path(line).lexically_normal();
  if (line.empty() || !relative.is_relative() || relative.empty() || *relative.begin() == "..")
    return std::nullopt;
  return relative;
}

FileList ReadFileList(const fs::path& target) {
  FileList files;
  std::ifstream in(target / StagedTextbook::kFileList, std::ios::binary);
  std::string line;
  if (!std::getline(in, line))
    return files;
  const bool hashed = line == kListHeader;
  const bool stamped = hashed || line == kListHeaderV2;
  if (!stamped && line != kListHeaderV1)
    return files; // not ours: nothing in the folder counts as the textbook's
  while (std::getline(in, line)) {
    Listed listed;
    if (stamped) {
      Stamp read;
      int used = 0;
      if (std::sscanf(line.c_str(), "%ju\t%lld\t%n", &read.size, &read.modified, &used) != 2 ||
          used == 0)
        continue;
      listed.stamp = read;
      line.erase(0, static_cast<size_t>(used));
    }
    if (hashed) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos)
        continue;
      if (line.compare(0, tab, "-") != 0)
        listed.hash = line.substr(0, tab);
      line.erase(0, tab + 1);
    }
    if (const std::optional<fs::path> relative = InsideName(line))
      files.emplace(*relative, listed);
  }
  return files;
}

// Every name goes in whole, on a line of its own, with the stamp its file has in `folder` and
// a page's hash: the one `made` gives (a page kept as the teacher changed it is listed with the
// hash of the page the conversion made instead), else that of the file itself.
void WriteFileList(const fs::path& folder, const fs::path& stampsFrom,
                   const std::set<fs::path>& files,
                   const std::map<fs::path, std::string>& made = {}) {
  std::string text = std::string(kListHeader) + "\n";
  for (const fs::path& file : files) {
    Stamp stamp = StampOf(stampsFrom / file).value_or(Stamp{});
    std::string hash = "-";
    if (const auto given = made.find(file); given != made.end()) {
      // No stamp: the kept page is never taken for the one the conversion made.
      stamp = Stamp{};
      hash = given->second;
    } else if (IsPage(file)) {
      hash = Sha256OfFile(stampsFrom / file);
    }
    text += std::to_string(stamp.size) + "\t" + std::to_string(stamp.modified) + "\t" + hash +
            "\t" + file.string() + "\n";
  }
  ReplaceFileBytes(folder / StagedTextbook::kFileList, text);
}

void StagedFiles(const fs::path& root, const fs::path& relative, std::vector<fs::path>& out) {
  for (const auto& entry : fs::directory_iterator(root / relative)) {
    const fs::path name = relative / entry.path().filename();
    if (name == kPlanName)
      continue;
    if (fs::is_directory(entry.symlink_status()))
      StagedFiles(root, name, out);
    else
      out.push_back(name);
  }
}

// A name that cannot stand whole on one line of the list is refused before anything moves.
void CheckNames(const std::vector<fs::path>& names) {
  for (const fs::path& name : names) {
    if (name.string().find_first_of("\r\n") != std::string::npos)
      throw Error(Cp1251FromUtf8("Назва файлу посібника містить розрив рядка: \"") +
                  PathForMessage(name) +
                  Cp1251FromUtf8("\". Перейменуйте файл, з якого його зроблено."));
  }
}

// Moves a file by rename; across file systems (a chosen folder that is a link to another
// disk) through a copy renamed into place.
void Move(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0)
    return;
  if (errno != EXDEV)
    Fail("Не вдалося перемістити файл посібника до", to, errno);
  const fs::path temporary =
      to.parent_path() / (".quarbel-" + std::to_string(::getpid()) + "-" + to.filename().string());
  std::error_code error;
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
  if (error || ::rename(temporary.c_str(), to.c_str()) != 0) {
    const int code = error ? error.value() : errno;
    fs::remove(temporary, error);
    Fail("Не вдалося перемістити файл посібника до", to, code);
  }
  fs::remove(from, error);
}

// The folders from the textbook down to `relative`'s folder, made where missing. A link where
// a folder of the textbook belongs is taken away and a folder made in its place: nothing is
// written through a link into another folder.
void MakeFoldersFor(const fs::path& target, const fs::path& relative) {
  fs::path folder = target;
  for (const fs::path& part : relative.parent_path()) {
    folder /= part;
    std::error_code error;
    const fs::file_status there = fs::symlink_status(folder, error);
    if (fs::is_symlink(there)) {
      fs::remove(folder, error);
      if (error)
        Fail("Не вдалося замінити посилання на папку", folder, error.value());
    } else if (fs::is_directory(there)) {
      continue;
    } else if (fs::exists(there)) {
      Fail("Не вдалося створити папку", folder, ENOTDIR);
    }
    if (!fs::create_directory(folder, error) && error)
      Fail("Не вдалося створити папку", folder, error.value());
  }
}

// True when every file in `target` (at any depth) is one the earlier conversion made, as its
// list stamps it: the folder may be exchanged for the new textbook whole, with nothing of the
// teacher's in it.
bool HoldsOnlyTextbookFiles(const fs::path& target, const FileList& earlier) {
  // The textbook's folders are those that hold its files; any other folder is the teacher's.
  std::set<fs::path> folders;
  for (const auto& [relative, stamp] : earlier)
    for (fs::path folder = relative.parent_path(); !folder.empty(); folder = folder.parent_path())
      folders.insert(folder);
  std::error_code error;
  for (fs::recursive_directory_iterator it(target, error), end; !error && it != end;
       it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    const fs::path relative = it->path().lexically_relative(target);
    if (error || fs::is_symlink(status))
      return false;
    if (fs::is_directory(status)) {
      if (!folders.count(relative))
        return false;
      continue;
    }
    if (relative == StagedTextbook::kFileList)
      continue;
    // Only a file the list stamps, and that is still as that conversion left it, is the
    // textbook's beyond doubt; an older list without stamps proves nothing.
    const auto listed = earlier.find(relative);
    if (listed == earlier.end() || !listed->second.stamp ||
        StampOf(it->path()) != listed->second.stamp)
      return false;
  }
  return !error;
}

// Moves the staged files named in `made` into `target` (those still in the staging folder),
// removes what the earlier conversion made and the new one no longer has, and writes the new
// list. A file the list names is removed only while it is the very file that conversion put
// there (same size and time, and the same page); what has changed since, or a name from an
// older list without stamps, is left alone. `kept` are the hashes of made pages that stay as the
// teacher changed them.
void MoveInto(const fs::path& staging, const fs::path& target, const std::set<fs::path>& made,
              const FileList& earlier, const std::map<fs::path, std::string>& kept = {}) {
  for (const fs::path& relative : made) {
    const fs::path from = staging / relative;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error)))
      continue; // moved before the conversion was stopped
    MakeFoldersFor(target, relative);
    Move(from, target / relative);
  }
  for (const auto& [relative, listed] : earlier) {
    if (made.count(relative) || !listed.stamp)
      continue;
    const fs::path stale = target / relative;
    std::error_code error;
    if (StampOf(stale) == listed.stamp && (listed.hash.empty() || PageHash(stale) == listed.hash))
      fs::remove(stale, error);
  }
  WriteFileList(target, target, made, kept);
}

void WritePlan(const fs::path& staging, const fs::path& target, const std::set<fs::path>& made) {
  std::string text = std::string(kPlanHeader) + "\n" + target.string() + "\n";
  for (const fs::path& file : made)
    text += file.string() + "\n";
  ReplaceFileBytes(staging / kPlanName, text);
}

// A staging folder whose conversion was stopped while it moved the textbook into place: the
// move is finished as planned, so the chosen folder never stays half old, half new.
void FinishStoppedMove(const fs::path& staging, const fs::path& target) {
  std::ifstream in(staging / kPlanName, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kPlanHeader || !std::getline(in, line) ||
      fs::path(line) != target)
    return;
  std::set<fs::path> made;
  while (std::getline(in, line))
    if (const std::optional<fs::path> relative = InsideName(line))
      made.insert(*relative);
  try {
    MoveInto(staging, target, made, ReadFileList(target));
  } catch (const std::exception&) {
    // Nothing better can be done now; the next conversion writes the textbook whole.
  }
}

// Staging folders of conversions whose process no longer runs: a move they had begun is
// finished, then they go. Only names exactly of our making count.
void RemoveAbandoned(const fs::path& parent, const std::string& prefix, const fs::path& target) {
  std::error_code error;
  std::vector<fs::path> abandoned;
  for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
    if (IsGone(OwnerOf(it->path().filename().string(), prefix)) &&
        fs::is_directory(it->symlink_status(error)))
      abandoned.push_back(it->path());
  }
  for (const fs::path& folder : abandoned) {
    FinishStoppedMove(folder, target);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

fs::path MakeStaging(const fs::path& parent, const std::string& prefix) {
  static int counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        parent / (prefix + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::error_code error;
    if (fs::create_directory(candidate, error))
      return candidate;
    if (error)
      return {};
  }
  return {};
}

} // namespace

StagedTextbook::StagedTextbook(fs::path target) : target_(Normalised(target)) {
  const std::string prefix = StagingPrefix(target_);
  const fs::path parent = target_.parent_path();
  RemoveAbandoned(parent, prefix, target_);
  staging_ = MakeStaging(parent, prefix);
  if (staging_.empty()) {
    // A folder whose parent we may not write in: the staging folder goes inside it.
    std::error_code error;
    fs::create_directories(target_, error);
    if (error)
      Fail("Не вдалося створити папку", target_, error.value());
    RemoveAbandoned(target_, ".quarbel-staging-", target_);
    staging_ = MakeStaging(target_, ".quarbel-staging-");
    if (staging_.empty())
      Fail("Не вдалося створити тимчасову папку в", target_, errno ? errno : EACCES);
  }
}

StagedTextbook::~StagedTextbook() {
  Discard();
}

void StagedTextbook::Discard() {
  if (staging_.empty())
    return;
  std::error_code ignored;
  fs::remove_all(staging_, ignored);
  staging_.clear();
}

std::vector<fs::path> StagedTextbook::EditedPages(const fs::path& target) {
  const fs::path folder = Normalised(target);
  // A move that a killed conversion began is finished first: its pages are no edits.
  RemoveAbandoned(folder.parent_path(), StagingPrefix(folder), folder);
  RemoveAbandoned(folder, ".quarbel-staging-", folder);
  std::vector<fs::path> edited;
  for (const auto& [relative, listed] : ReadFileList(folder)) {
    if (listed.hash.empty())
      continue;
    const std::optional<Stamp> now = StampOf(folder / relative);
    // A page that cannot be read may be changed: the teacher is asked rather than not.
    if (now && now != listed.stamp && PageHash(folder / relative) != listed.hash)
      edited.push_back(relative);
  }
  return edited;
}

std::vector<fs::path> StagedTextbook::ForeignFiles(const std::set<fs::path>& copies) const {
  std::vector<fs::path> staged;
  StagedFiles(staging_, {}, staged);
  const FileList earlier = ReadFileList(target_);
  std::vector<fs::path> foreign;
  for (const fs::path& relative : staged) {
    std::error_code error;
    const fs::file_status there = fs::symlink_status(target_ / relative, error);
    if (fs::exists(there) && !fs::is_directory(there) && !copies.count(relative) &&
        !earlier.count(relative))
      foreign.push_back(relative);
  }
  std::sort(foreign.begin(), foreign.end());
  return foreign;
}

void StagedTextbook::Commit(const std::set<fs::path>& copies, const std::set<fs::path>& keep) {
  std::vector<fs::path> staged;
  StagedFiles(staging_, {}, staged);
  CheckNames(staged);
  std::error_code error;
  const fs::file_status chosen = fs::symlink_status(target_, error);
  const FileList earlier = ReadFileList(target_);

  // A new folder, or one that holds only an earlier textbook, is exchanged for the staging
  // folder in one step: a conversion stopped at any moment leaves the old textbook or the new
  // one, never a mix. The old one then goes with the staging folder.
  const bool sibling = staging_.parent_path() == target_.parent_path();
  // Pages to keep as the teacher changed them: only a move file by file keeps them.
  bool keeping = false;
  for (const fs::path& relative : keep)
    keeping = keeping || fs::is_regular_file(fs::symlink_status(target_ / relative, error));
  if (sibling && !fs::exists(chosen)) {
    WriteFileList(staging_, staging_, {staged.begin(), staged.end()});
    if (::rename(staging_.c_str(), target_.c_str()) == 0) {
      staging_.clear();
      return;
    }
    fs::remove(staging_ / kFileList, error);
  }
  if (sibling && !keeping && fs::is_directory(chosen) && HoldsOnlyTextbookFiles(target_, earlier)) {
    WriteFileList(staging_, staging_, {staged.begin(), staged.end()});
    if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
      Discard(); // the old textbook, now in the staging folder's place
      return;
    }
    fs::remove(staging_ / kFileList, error);
  }

  fs::create_directories(target_, error);
  if (error || !fs::is_directory(target_, error))
    Fail("Не вдалося створити папку", target_, error ? error.value() : ENOTDIR);
  std::set<fs::path> made;
  std::map<fs::path, std::string> kept;
  for (const fs::path& relative : staged) {
    const fs::file_status there = fs::symlink_status(target_ / relative, error);
    if (fs::exists(there)) {
      if (fs::is_directory(there))
        Fail("Не вдалося записати файл", target_ / relative, EISDIR);
      // The teacher's own file of that name stays; the textbook uses it as it always did.
      if (copies.count(relative) && !earlier.count(relative))
        continue;
      // A page the teacher changed stays exactly as it is; the list keeps the hash of the page
      // made now, so the next conversion asks about it again.
      if (keep.count(relative) && fs::is_regular_file(there)) {
        kept[relative] = Sha256OfFile(staging_ / relative);
        fs::remove(staging_ / relative, error);
      }
    }
    made.insert(relative);
  }
  // What is moved is written down first: a conversion stopped during the move has it
  // finished by the next one (FinishStoppedMove).
  WritePlan(staging_, target_, made);
  MoveInto(staging_, target_, made, earlier, kept);
  Discard();
}

} // namespace quarbel
