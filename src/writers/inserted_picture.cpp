/*
 * Makes a picture inserted into a textbook page part of that textbook. TextbookOfPage finds the
 * textbook folder by looking for its file list in the page's folder and up to two folders above.
 * PutPictureInTextbook resolves the page folder, the textbook root and the picture to canonical
 * paths. It links a picture already under the root in place; any other picture it copies into
 * root/img under a name from SafePictureName, numbering the name until one is free or holds the
 * same bytes. LinkOf joins the relative parts into an escaped link.
 */
#include "writers/inserted_picture.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/percent_encoding.h"
#include "text/safe_file_name.h"
#include "writers/textbook_folder.h"

#include <cerrno>

namespace quarbel {

namespace fs = std::filesystem;

namespace {

// The safe name of a picture: only letters of the Latin alphabet, digits, "_", "-" and the
// extension's dot, so the name reads the same in every link, package and file system.
std::string SafePictureName(const fs::path& picture) {
  // A file name that has no text form becomes "picture.png". After MakeSafeFileName, every byte
  // outside a–z, 0–9, "_", "-" and "." becomes "_".
  const std::string text = TryPathText(picture.filename()).value_or("picture.png");
  std::string name = MakeSafeFileName(text);
  for (char& c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain)
      c = '_';
  }
  // A name made only of an extension, such as ".png", becomes "picture.png".
  if (name.empty() || name.front() == '.')
    name = "picture" + name;
  return name;
}

// `path` inside `folder` (both as the file system has them), as a relative link's parts.
std::optional<fs::path> Inside(const fs::path& folder, const fs::path& path) {
  const fs::path relative = path.lexically_relative(folder);
  // lexically_relative gives an empty path when no relative form exists, for example across drive
  // roots, and a path starting with ".." when `path` lies outside `folder`.
  if (relative.empty() || *relative.begin() == "..")
    return std::nullopt;
  return relative;
}

std::string LinkOf(const fs::path& relative) {
  std::string link;
  for (const fs::path& part : relative) {
    if (!link.empty())
      link += '/';
    // Each part is escaped on its own and joined with "/", whatever separator the platform uses.
    link += LinkPathEscaped(part.string());
  }
  return link;
}

} // namespace

std::optional<fs::path> TextbookOfPage(const fs::path& page) {
  std::error_code error;
  fs::path folder = fs::absolute(page, error).parent_path();
  // The loop also stops at the file system root, where parent_path returns the same folder.
  for (int up = 0; up < 3 && !folder.empty(); ++up) {
    if (fs::is_regular_file(folder / kTextbookFileList, error))
      return folder;
    if (folder == folder.parent_path())
      break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

std::optional<std::string> PutPictureInTextbook(const fs::path& page, const fs::path& picture) {
  const std::optional<fs::path> textbook = TextbookOfPage(page);
  if (!textbook)
    return std::nullopt;
  std::error_code error;
  const fs::path pageFolder = fs::weakly_canonical(fs::absolute(page, error).parent_path(), error);
  const fs::path root = fs::weakly_canonical(*textbook, error);
  const fs::path source = fs::weakly_canonical(fs::absolute(picture, error), error);
  // The link is relative to the page's folder, so it can begin with ".." parts when the picture
  // sits beside the page's folder.
  if (Inside(root, source))
    return LinkOf(source.lexically_relative(pageFolder));

  // The bytes are read once and compared with every taken candidate name below.
  const std::string bytes = ReadFileBytes(picture);
  const fs::path img = root / "img";
  fs::create_directories(img, error);
  if (!fs::is_directory(img))
    throw Error(Cp1251FromUtf8("Не вдалося створити теку \"") + PathForMessage(img) +
                "\": " + SystemErrorText(error ? error.value() : ENOTDIR));
  const std::string safe = SafePictureName(picture);
  // Tries number 1, 2, 3 and so on. symlink_status makes a broken link count as taken. The loop
  // ends only on a free name or on an identical file.
  for (int number = 1;; ++number) {
    const fs::path target = img / NumberedFileName(safe, number);
    const bool free = !fs::exists(fs::symlink_status(target, error));
    if (free)
      CopyFileBytes(picture, target);
    // The same picture inserted again: one copy serves both.
    const bool same = !free && fs::is_regular_file(target, error) &&
                      fs::file_size(target, error) == bytes.size() &&
                      ReadFileBytes(target) == bytes;
    if (free || same)
      return LinkOf(target.lexically_relative(pageFolder));
  }
}

} // namespace quarbel
