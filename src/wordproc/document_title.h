#pragma once

// The title a document gives itself, for a course made from a folder: the title in its
// properties (.docx and its kin, .odt, .fodt, .rtf, a PDF's Title), else its first heading
// (.docx, .odt, .fodt). Read from the file alone, without the word processor.

#include <filesystem>
#include <string>

namespace quarbel {

// UTF-8, blanks run together; empty when the document names none or cannot be read.
std::string DocumentTitle(const std::filesystem::path& document);

} // namespace quarbel
