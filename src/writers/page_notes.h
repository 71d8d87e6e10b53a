#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace quarbel {

// What a Word page could not carry as its document had it, for the teacher to check: formulas
// left as pictures, pictures without a description, objects shown only as their preview,
// video and sound left out. One line per matter, naming the document (Windows-1251, as the
// page and the path are).
std::vector<std::string> PageNotes(const std::string& page1251, const std::string& documentPath);
// The same, from the page as the walk parsed it (null for a page that could not be read).
std::vector<std::string> PageNotes(xmlDoc* page, const std::string& documentPath);

// The notes as the success message shows them: "Зауваження:" and the first ten lines, then
// "… та ще N"; empty without notes.
std::string NotesText(const std::vector<std::string>& notes);

} // namespace quarbel
