/*
 * Keeps a recovery copy as a structure file plus FILE.source holding the course's own path.
 * Reading yields a recovery only when the structure file reads and has nodes; a missing .source
 * leaves the path empty.
 */
#include "structure/recovery_file.h"

#include "structure/structure_file.h"
#include "text/file_bytes.h"

namespace quarbel {
namespace fs = std::filesystem;

namespace {

// Appends to the whole name, so "x.qct" gives "x.qct.source".
fs::path SourceOf(const fs::path& file) {
  fs::path source = file;
  source += ".source";
  return source;
}

} // namespace

void WriteRecovery(const fs::path& file, const Outline& outline, const fs::path& structureFile) {
  ReplaceFileBytes(SourceOf(file), structureFile.string());
  WriteStructureFile(file, outline);
}

std::optional<Recovery> ReadRecovery(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    return std::nullopt;
  try {
    Recovery recovery;
    recovery.outline = ReadStructureFile(file);
    if (fs::is_regular_file(SourceOf(file), error))
      recovery.structureFile = ReadFileBytes(SourceOf(file));
    if (recovery.outline.empty())
      return std::nullopt;
    return recovery;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void RemoveRecovery(const fs::path& file) {
  std::error_code error;
  // Errors are ignored, so removing a recovery that is not there does nothing.
  fs::remove(file, error);
  fs::remove(SourceOf(file), error);
}

} // namespace quarbel
