#pragma once

// A course made from a folder in one step: its subfolders become headings and its documents
// pages, in natural order ("Лекція 2" before "Лекція 10"), each titled by the document's own
// title or first heading (what `titleOf` reads, DocumentTitle in the program), else by its
// file name. Left out, and listed with
// the reason: Word's and LibreOffice's owner and lock files ("~$…", ".~lock.…#"), hidden and
// empty files, files of kinds the textbook cannot show, and names the course file cannot
// hold. Subfolders with no document in them are left out.

#include "structure/outline.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarbel {

struct FolderCourse {
  Outline outline;                  // the subtree, its top nodes at the depth asked for
  std::vector<std::string> skipped; // UTF-8: "path: why", in the order met
};

// The title a document gives itself (UTF-8), or empty.
using DocumentTitleReader = std::function<std::string(const std::filesystem::path&)>;

// Throws Error naming the folder when it cannot be read.
FolderCourse CourseFromFolder(const std::filesystem::path& folder,
                              const DocumentTitleReader& titleOf, int depth = 0);

// The same for files and folders dropped on the tree, in their order: each folder a heading
// with what it holds, each document a page, at the top of the subtree.
FolderCourse CourseFromFiles(const std::vector<std::filesystem::path>& files,
                             const DocumentTitleReader& titleOf);

// The text of the heading a folder becomes: its name, with a character Windows-1251 lacks as a
// reference and square brackets as round ones.
std::string FolderHeadingText(const std::filesystem::path& folder);

} // namespace quarbel
