/*
 * Wraps one output folder: names inside it go through FsPath to file system paths, and texts pass
 * through EncodeForTextbook before they reach disk. After HoldTexts, WriteText keeps encoded texts
 * in held_, with heldIndex_ mapping each name to its slot. ReadText therefore sees the latest
 * version, and Flush writes each held text once in first-write order and then empties both
 * containers. CopyIfAbsent records the relative paths it copied in copies_.
 */
#include "writers/textbook_folder.h"

#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "writers/textbook_text.h"

namespace quarbel {
namespace fs = std::filesystem;

TextbookFolder::TextbookFolder(fs::path folder) : folder_(std::move(folder)) {}

fs::path TextbookFolder::operator/(std::string_view relative) const {
  return folder_ / FsPath(relative);
}

void TextbookFolder::Prepare() {
  fs::create_directories(folder_ / "img");
}

void TextbookFolder::CreateFolder(std::string_view relative) {
  fs::create_directories(*this / relative);
}

void TextbookFolder::WriteText(std::string_view relative, std::string_view text,
                               OutputEncoding encoding) const {
  if (!hold_) {
    WriteFileBytes(*this / relative, EncodeForTextbook(text, encoding));
    return;
  }
  const std::string name(relative);
  // emplace leaves an existing entry alone, so writing a name again replaces its bytes in place
  // and keeps the file's first position. For example, writes of "a", "b", "a" flush as "a" then
  // "b", with a's last text.
  const auto [at, added] = heldIndex_.emplace(name, held_.size());
  if (added)
    held_.emplace_back(name, EncodeForTextbook(text, encoding));
  else
    held_[at->second].second = EncodeForTextbook(text, encoding);
}

std::string TextbookFolder::ReadText(std::string_view relative, OutputEncoding encoding) const {
  // Held texts come before the disk, so a page read back before Flush gets its last written
  // version. Without hold_ both containers stay empty and the file is read.
  if (const auto at = heldIndex_.find(std::string(relative)); at != heldIndex_.end())
    return DecodeFromTextbook(held_[at->second].second, encoding);
  return DecodeFromTextbook(ReadFileBytes(*this / relative), encoding);
}

void TextbookFolder::Flush(std::string* failing) const {
  // held_ and heldIndex_ are cleared only after the whole loop, so after a throw every entry,
  // including those already written, is still held.
  for (const auto& [name, bytes] : held_) {
    try {
      WriteFileBytes(*this / name, bytes);
    } catch (const Error&) {
      if (failing)
        *failing = name;
      throw;
    }
  }
  held_.clear();
  heldIndex_.clear();
}

void TextbookFolder::WriteBytes(std::string_view relative, std::string_view bytes) const {
  WriteFileBytes(*this / relative, bytes);
}

void TextbookFolder::Remove(std::string_view relative) const {
  // The error_code overload keeps failures, such as an absent file, from throwing.
  std::error_code ignored;
  fs::remove(*this / relative, ignored);
}

void TextbookFolder::CopyIfAbsent(const fs::path& source, std::string_view relative) {
  const fs::path target = *this / relative;
  std::error_code error;
  // symlink_status looks at the target itself, so even a dangling link counts as present and is
  // left alone. A source that is missing or not a regular file returns with no error.
  if (!fs::is_regular_file(source, error) || fs::exists(fs::symlink_status(target, error)))
    return;
  try {
    CopyFileBytes(source, target);
  } catch (const Error&) {
    fs::remove(target, error); // no copy cut short stays behind
    throw;
  }
  // The path is recorded only after a complete copy, in the same FsPath form that operator/ uses.
  copies_.insert(fs::path(FsPath(relative)));
}

} // namespace quarbel
