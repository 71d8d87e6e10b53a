#pragma once

#include "structure/outline.h"

#include <filesystem>
#include <string>
#include <string_view>

// The structure file (.QCT): one line per node in display order, each line a TAB for every
// level of depth, the node text as Windows-1251 bytes and CR LF.
namespace quarbel {

std::string FormatStructure(const Outline& outline);

// Reads structure file bytes: Windows-1251, or UTF-8 when they start with its byte order mark
// or are valid UTF-8 throughout (a letter Windows-1251 lacks becomes "&#N;"). Lines end at CR,
// LF or CR LF; every line, empty ones included, is a node; each leading TAB or blank is one
// level, except in a file indented with blanks alone, four to a level, where four make one;
// the first line is always at the top. A line more than one level deeper than the one before
// it, a NUL byte and UTF-16 stop the reading with an Error that begins "Рядок N: ", and
// nothing is returned.
Outline ParseStructure(std::string_view bytes);

// A course travels with its folder: in the file, a document under the structure file's folder
// is named relative to it ("Лекції/Лекція 1.docx"); a document elsewhere keeps its whole path,
// as older versions wrote every one. In memory every path is whole.
Outline WithPathsRelativeTo(const Outline& outline, const std::filesystem::path& folder);
Outline WithPathsFrom(const Outline& outline, const std::filesystem::path& folder);

// Writes through a temporary file renamed over the target, with the paths relative to its
// folder where they can be.
void WriteStructureFile(const std::filesystem::path& path, const Outline& outline);

// Reads a whole structure file, relative paths made whole from its folder; on any error the
// caller's structure stays as it was, since nothing is returned.
Outline ReadStructureFile(const std::filesystem::path& path);

} // namespace quarbel
