/*
 * Builds a course outline from a folder tree or from dropped files. Read lists a folder, sorts it
 * naturally and passes each entry to Add. Add pushes a heading for a subfolder before reading into
 * it, and erases that heading again if nothing was added under it. For a file, it either pushes a
 * document node or records in course.skipped why it was left out. Both entry functions move the
 * reader's course out at the end.
 */
#include "book/folder_course.h"

#include "book/page_kind.h"
#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/hidden_files.h"
#include "text/natural_order.h"
#include "text/paths.h"

#include <algorithm>

namespace quarbel {
namespace fs = std::filesystem;

namespace {

std::string Utf8Name(const fs::path& path) {
  return path.filename().string();
}

// A title as the course file keeps it: Windows-1251, a character it lacks as a reference, and
// brackets that would be taken for the path's as round ones.
std::string NodeTitle(std::string title) {
  // Square brackets become round ones before the text is encoded; "Тема [1]" becomes "Тема (1)".
  std::replace(title.begin(), title.end(), '[', '(');
  std::replace(title.begin(), title.end(), ']', ')');
  return Cp1251FromUtf8WithReferences(title);
}

class FolderReader {
public:
  explicit FolderReader(const DocumentTitleReader& titleOf) : titleOf_(titleOf) {}

  FolderCourse course;

  // Adds what `folder` holds at `depth`; whether it held any document.
  bool Read(const fs::path& folder, int depth) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // An error from opening or advancing ends the loop and throws, so a partly read listing is
    // never used.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      entries.push_back(*it);
    if (error)
      throw Error(Cp1251FromUtf8Lossy("Не вдалося прочитати папку \"" + folder.string() +
                                      "\": " + error.message()));
    // Natural order puts "Лекція 2" before "Лекція 10".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return NaturalLess(Utf8Name(a.path()), Utf8Name(b.path()));
    });
    bool any = false;
    for (const fs::directory_entry& entry : entries)
      any = Add(entry.path(), depth) || any;
    return any;
  }

  // Adds a folder (a heading with what it holds) or a document at `depth`; whether it added
  // any document.
  bool Add(const fs::path& file, int depth) {
    std::error_code error;
    const std::string name = Utf8Name(file);
    const std::string path = file.string();
    if (fs::is_directory(file, error)) {
      if (name.starts_with("."))
        return false; // a hidden folder is no chapter
      // The heading's position is remembered, so it can be erased if the folder turns out to hold
      // no document.
      const size_t at = course.outline.size();
      course.outline.push_back({depth, NodeTitle(name)});
      if (Read(file, depth + 1))
        return true;
      // Any empty subfolders beneath have already erased their own headings, so only this heading
      // is left to remove.
      course.outline.erase(course.outline.begin() + static_cast<long>(at));
      return false;
    }
    if (IsOwnerLockOrHiddenFile(name))
      return Skip(path, "службовий або прихований файл");
    if (!fs::is_regular_file(file, error))
      return Skip(path, "не звичайний файл");
    // An error while reading the size counts as empty too.
    if (fs::file_size(file, error) == 0 || error)
      return Skip(path, "порожній файл");
    if (PageKindOf(path) == PageKind::Unlisted)
      return Skip(path, "посібник не показує файлів цього типу");
    const std::optional<std::string> path1251 = TryPathText(file);
    if (!path1251)
      return Skip(path, "у шляху є байти, які не є текстом UTF-8");
    // A path's brackets cannot be replaced the way a title's are, so such a file is skipped
    // instead.
    if (path1251->find_first_of("[]") != std::string::npos)
      return Skip(path, "квадратні дужки в шляху до файлу");
    // Without a title reader, or when the reader returns an empty title, the title comes from the
    // path.
    const std::string title = titleOf_ ? titleOf_(file) : std::string();
    const std::string text = title.empty() ? TitleFromPath(*path1251) : NodeTitle(title);
    course.outline.push_back({depth, ComposeDocumentText(text, *path1251)});
    return true;
  }

private:
  const DocumentTitleReader& titleOf_;

  // Always returns false, so that Add can return it directly as "no document added".
  bool Skip(const std::string& path, const char* why) {
    course.skipped.push_back(path + ": " + why);
    return false;
  }
};

} // namespace

std::string FolderHeadingText(const fs::path& folder) {
  return NodeTitle(folder.filename().string());
}

FolderCourse CourseFromFiles(const std::vector<fs::path>& files,
                             const DocumentTitleReader& titleOf) {
  FolderReader reader(titleOf);
  // Dropped items keep their order and are not sorted; each one goes in at depth 0.
  for (const fs::path& file : files)
    reader.Add(file, 0);
  return std::move(reader.course);
}

FolderCourse CourseFromFolder(const fs::path& folder, const DocumentTitleReader& titleOf,
                              int depth) {
  FolderReader reader(titleOf);
  // The folder's own entries go in at `depth`, and each level of subfolder one level deeper.
  reader.Read(folder, depth);
  return std::move(reader.course);
}

} // namespace quarbel
