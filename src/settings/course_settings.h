#pragma once

// A course's own title page, author page, look and style choices, kept beside its structure
// file ("Курс.QCT.ini", in the settings file's format, its pictures in "Курс.QCT.img/"), so
// that two courses keep two title pages and a course copied elsewhere takes them along.

#include "settings/program_settings.h"

#include <filesystem>
#include <optional>

namespace quarbel {

std::filesystem::path CourseSettingsFile(const std::filesystem::path& structureFile);

// Writes the course's parts of `settings`; throws Error naming the file when it cannot.
void StoreCourseSettings(const std::filesystem::path& structureFile,
                         const ProgramSettings& settings);

// `program` with the course's parts taken from the course's own file; nothing when the course
// has none.
std::optional<ProgramSettings> RestoreCourseSettings(const std::filesystem::path& structureFile,
                                                     const ProgramSettings& program);

// Copies the course's parts (pages, look, encoding, layout) from `from` into `to`.
void TakeCourseParts(const ProgramSettings& from, ProgramSettings& to);

} // namespace quarbel
