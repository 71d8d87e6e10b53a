#pragma once

// The course as it stood after its last change, kept beside the settings until it is saved or
// given up, so that a crash, a kill or a session that ended without a word loses nothing. It is
// a structure file, with the name of the course's own file beside it (FILE.source).

#include "structure/outline.h"

#include <filesystem>
#include <optional>

namespace quarbel {

struct Recovery {
  Outline outline;
  std::filesystem::path structureFile; // the course's own file; empty for a new course
};

// Each file through a temporary one renamed into place.
void WriteRecovery(const std::filesystem::path& file, const Outline& outline,
                   const std::filesystem::path& structureFile);
// Nothing when there is none, or when it cannot be read.
std::optional<Recovery> ReadRecovery(const std::filesystem::path& file);
void RemoveRecovery(const std::filesystem::path& file);

} // namespace quarbel
