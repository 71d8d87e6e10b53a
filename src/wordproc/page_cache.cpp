/*
 * Stores converted pages as one file per key in a cache folder and reads them back, in the entry
 * format the header lays out. PageEntryBytes writes the page text, an optional ":base" part and
 * each file, then a SHA-256 trailer; PageFromEntryBytes checks magic, checksum and every part
 * header before it builds a page. Find first checks the entry's size and headers with
 * HeadersFitSize, removes entries that fail and refreshes the time of good ones. Keep writes a
 * uniquely named temporary and renames it onto the entry, and Trim removes stale temporaries and
 * then the least recently used entries until the total fits the limit.
 */
#include "wordproc/page_cache.h"

#include "text/error.h"
#include "text/file_bytes.h"
#include "text/sha256.h"
#include "text/text_case.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quarbel {
namespace {

namespace fs = std::filesystem;

const std::string_view kMagic = "quarbel-page 1\n";
const std::string_view kTrailer = "sha256 ";
const std::string_view kEntryExtension = ".page";
// The part that holds the page's base (ConvertedPage::base); no file of a page has the name.
const std::string_view kBasePart = ":base";
// Bounds the part count of an entry before any part is read.
constexpr size_t kMaxParts = 100000;

// A part name as the word processor writes picture names: a plain file name.
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255)
    return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
}

// Reads a decimal number ending at `end` (a newline or a tab) from `at`.
std::optional<size_t> Number(std::string_view bytes, size_t& at, char end) {
  // A number of more than 19 digits is refused before parsing; on success at moves past the
  // terminator, on failure it is left as it was. Example: "42\n" from 0 gives 42 and at becomes 3.
  const size_t stop = bytes.find(end, at);
  if (stop == std::string_view::npos || stop == at || stop - at > 19)
    return std::nullopt;
  size_t value = 0;
  const auto [ptr, error] = std::from_chars(bytes.data() + at, bytes.data() + stop, value);
  if (error != std::errc() || ptr != bytes.data() + stop)
    return std::nullopt;
  at = stop + 1;
  return value;
}

// Joined with the process id in temporary names, so concurrent writes in one process or in several
// do not share a file.
std::atomic<unsigned> writeCounter{0};

// Whether the entry's headers add up to its size, read header by header without its parts:
// an entry is read whole only when they do, so a huge or forged file costs no memory.
bool HeadersFitSize(const fs::path& entry, std::uint64_t size) {
  std::ifstream in(entry, std::ios::binary);
  std::string line;
  // Reads up to a newline without keeping it; a line longer than longest, or one cut off by the
  // end of the file, returns false, so no line grows without bound.
  const auto readLine = [&](size_t longest) {
    line.clear();
    for (char c; line.size() <= longest && in.get(c);) {
      if (c == '\n')
        return true;
      line += c;
    }
    return false;
  };
  // The newline is added back because Number needs its terminator.
  if (!readLine(kMagic.size()) || line + "\n" != kMagic || !readLine(20))
    return false;
  size_t at = 0;
  const std::string countLine = line + "\n";
  const std::optional<size_t> count = Number(countLine, at, '\n');
  if (!count || *count == 0 || *count > kMaxParts)
    return false;
  for (size_t i = 0; i < *count; ++i) {
    // Part header lines are capped at 300 bytes, room for a 255-byte name, a tab and a size.
    if (!readLine(300))
      return false;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos)
      return false;
    size_t from = tab + 1;
    const std::string sizeLine = line + "\n";
    const std::optional<size_t> part = Number(sizeLine, from, '\n');
    // here is the offset of the part's first byte; a part that would run past the file's size
    // fails before seekg skips it, so a forged size costs no reading.
    const auto here = static_cast<std::uint64_t>(in.tellg());
    if (!part || *part > size || here + *part > size)
      return false;
    in.seekg(static_cast<std::streamoff>(*part), std::ios::cur);
  }
  const auto end = static_cast<std::uint64_t>(in.tellg());
  // What follows the last part must be exactly the trailer: "sha256 ", 64 hex digits and a
  // newline, 72 bytes.
  return in && end + kTrailer.size() + 64 + 1 == size;
}

} // namespace

// The count covers the page text and, when there is one, the base: two files and a base give 4.
// The page text goes first under an empty name, as PageFromEntryBytes requires.
std::string PageEntryBytes(const ConvertedPage& page) {
  std::string bytes(kMagic);
  const bool based = !page.base.empty();
  bytes += std::to_string(page.files.size() + 1 + (based ? 1 : 0)) + "\n";
  const auto part = [&](std::string_view name, std::string_view data) {
    bytes.append(name);
    bytes += "\t" + std::to_string(data.size()) + "\n";
    bytes.append(data);
  };
  part("", page.html);
  if (based)
    part(kBasePart, page.base);
  for (const auto& [name, data] : page.files)
    part(name, data);
  // The sum covers everything written so far, magic and count included.
  const std::string sum = Sha256Hex(bytes);
  bytes.append(kTrailer);
  bytes += sum + "\n";
  return bytes;
}

std::optional<ConvertedPage> PageFromEntryBytes(std::string_view bytes) {
  const size_t trailerSize = kTrailer.size() + 64 + 1;
  if (bytes.size() < kMagic.size() + trailerSize || bytes.substr(0, kMagic.size()) != kMagic)
    return std::nullopt;
  // The body is everything before the 72-byte trailer; its digest must equal the trailer's 64
  // digits as text.
  const std::string_view body = bytes.substr(0, bytes.size() - trailerSize);
  const std::string_view trailer = bytes.substr(body.size());
  if (trailer.substr(0, kTrailer.size()) != kTrailer || trailer.back() != '\n' ||
      trailer.substr(kTrailer.size(), 64) != Sha256Hex(body))
    return std::nullopt;

  size_t at = kMagic.size();
  const auto count = Number(body, at, '\n');
  if (!count || *count == 0 || *count > kMaxParts)
    return std::nullopt;
  ConvertedPage page;
  for (size_t i = 0; i < *count; ++i) {
    const size_t tab = body.find('\t', at);
    if (tab == std::string_view::npos)
      return std::nullopt;
    const std::string_view name = body.substr(at, tab - at);
    // The first part must be the unnamed page text and every later one a plain name.
    if (i == 0 ? !name.empty() : !PlainName(name))
      return std::nullopt;
    at = tab + 1;
    const auto size = Number(body, at, '\n');
    // The size is compared with the bytes left rather than added to at, so a huge size cannot
    // overflow the check.
    if (!size || *size > body.size() - at)
      return std::nullopt;
    const std::string_view data = body.substr(at, *size);
    at += *size;
    if (i == 0)
      page.html = data;
    else if (name == kBasePart)
      page.base = data;
    else
      page.files.emplace_back(std::string(name), std::string(data));
  }
  // Bytes left between the last part and the trailer make the entry damaged.
  if (at != body.size())
    return std::nullopt;
  return page;
}

fs::path PageCache::DefaultFolder() {
  // XDG_CACHE_HOME counts only when it is an absolute path; with no HOME either, a folder named
  // with the user id under the temporary directory keeps users apart.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return fs::path(cache) / "quarbel-vorizareda" / "pages";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".cache" / "quarbel-vorizareda" / "pages";
  return fs::temp_directory_path() / ("quarbel-vorizareda-" + std::to_string(::getuid())) / "pages";
}

// Example: "Report.DOCX" gives ".docx", and the hashed text is version, newline, ".docx", newline
// and the file's digest, so the same bytes under another extension or version get another key; a
// read failure thrown as Error gives nothing.
std::optional<std::string> PageCache::KeyOf(const fs::path& document, const std::string& version) {
  try {
    const std::string extension = LowerCaseText(document.extension().string());
    return Sha256Hex(version + "\n" + extension + "\n" + Sha256OfFile(document));
  } catch (const Error&) {
    return std::nullopt;
  }
}

fs::path PageCache::EntryOf(const std::string& key) const {
  return folder_ / (key + std::string(kEntryExtension));
}

std::optional<ConvertedPage> PageCache::Find(const std::string& key) const {
  const fs::path entry = EntryOf(key);
  std::error_code error;
  if (!fs::is_regular_file(entry, error))
    return std::nullopt;
  std::optional<ConvertedPage> page;
  const std::uintmax_t size = fs::file_size(entry, error);
  // An entry larger than the whole cache may be, or whose headers do not add up to its size,
  // is damaged; it is never read into memory.
  if (!error && size <= limit_ && HeadersFitSize(entry, size)) {
    try {
      page = PageFromEntryBytes(ReadFileBytes(entry));
    } catch (const Error&) {
    }
  }
  if (!page) {
    fs::remove(entry, error); // damaged: the page is made again and kept afresh
    return std::nullopt;
  }
  ::utimensat(AT_FDCWD, entry.c_str(), nullptr, 0); // used now, for the eviction order
  return page;
}

// Writes and syncs a real 4096-byte block into a new exclusive file, so a full disk or a folder
// without write permission shows here rather than at the first Keep; the probe is unlinked whether
// or not the write worked, and a short write with errno at 0 is reported as ENOSPC.
std::optional<std::string> PageCache::Unusable() const {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error)
    return SystemErrorText(error.value());
  const fs::path probe =
      folder_ / (".probe.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writeCounter));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return SystemErrorText(errno);
  const std::string block(4096, '\0');
  int code = 0;
  if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
    code = errno ? errno : ENOSPC;
  else if (::fsync(fd) != 0)
    code = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (code != 0)
    return SystemErrorText(code);
  return std::nullopt;
}

void PageCache::Keep(const std::string& key, const ConvertedPage& page) const {
  std::error_code error;
  fs::create_directories(folder_, error);
  const fs::path temporary =
      folder_ / (key + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writeCounter));
  try {
    const std::string bytes = PageEntryBytes(page);
    // Find refuses entries over the same limit, so such a page is never written.
    if (bytes.size() > limit_)
      return; // it could never be read back, nor stay
    WriteFileBytes(temporary, bytes);
    // The rename replaces any entry under the key in one step; after it the final remove finds no
    // temporary, and after a failure it deletes the partial one.
    fs::rename(temporary, EntryOf(key), error);
  } catch (const Error&) {
  }
  fs::remove(temporary, error);
}

void PageCache::Trim() const {
  struct Entry {
    fs::file_time_type used;
    std::uint64_t size;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  // Temporaries older than an hour are taken as abandoned; younger ones may still be written by
  // another conversion and stay.
  const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::hours(1);
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code fileError;
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    // A file that vanished or cannot be read, as when another process trims at once, is skipped.
    const auto time = fs::last_write_time(path, fileError);
    const auto size = fs::file_size(path, fileError);
    if (fileError)
      continue;
    if (name.find(".tmp-") != std::string::npos) {
      if (time < staleBefore) // a write that never finished
        fs::remove(path, fileError);
      continue;
    }
    if (path.extension() != kEntryExtension)
      continue;
    entries.push_back({time, size, path});
    total += size;
  }
  if (total <= limit_)
    return;
  // Oldest modification time first, which Find refreshes on every hit.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.used < b.used; });
  for (const Entry& entry : entries) {
    if (total <= limit_)
      break;
    std::error_code removeError;
    // An entry another process already removed counts as gone too, so the total drops either way.
    if (fs::remove(entry.path, removeError) || !fs::exists(entry.path, removeError))
      total -= entry.size;
  }
}

} // namespace quarbel
