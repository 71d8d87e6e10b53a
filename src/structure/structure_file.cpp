#include "structure/structure_file.h"

#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"

#include <algorithm>

#include <functional>
#include <optional>

namespace quarbel {

namespace {

std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

// The line (from 1) that the byte at `at` is on; lines end at CR, LF or CR LF.
size_t LineOf(std::string_view bytes, size_t at) {
  size_t line = 1;
  for (size_t i = 0; i < at && i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++line;
  }
  return line;
}

bool HasHighBytes(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80)
      return true;
  return false;
}

// How many blanks make one level: 4 in a file indented with blanks alone, four to a level (as
// an editor writes it), else 1, as every TAB or blank has always been one level.
size_t BlanksPerLevel(std::string_view bytes) {
  bool any = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    const std::string_view line = bytes.substr(pos, end - pos);
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    if (line.substr(0, line.find_first_not_of("\t ")).find('\t') != std::string_view::npos ||
        indent % 4 != 0)
      return 1;
    any = any || indent > 0;
    pos = end + 1;
  }
  return any ? 4 : 1;
}

} // namespace

std::string FormatStructure(const Outline& outline) {
  size_t size = 0;
  for (const OutlineNode& node : outline)
    size += static_cast<size_t>(node.depth) + node.text.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const OutlineNode& node : outline) {
    bytes.append(static_cast<size_t>(node.depth), '\t');
    bytes += node.text;
    bytes += "\r\n";
  }
  // Windows-1251 bytes that happen to be valid UTF-8 would be read back as UTF-8: such a file
  // is written as UTF-8 with its byte order mark instead, and reads back as it was.
  if (HasHighBytes(bytes) && TryCp1251FromUtf8WithReferences(bytes))
    return "\xEF\xBB\xBF" + Utf8FromCp1251(bytes);
  return bytes;
}

Outline ParseStructure(std::string_view bytes) {
  // What is not a structure file of Windows-1251 or UTF-8 text is refused by line.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    throw Error(T("Рядок 1: файл структури записано в кодуванні UTF-16. Збережіть його в "
                  "кодуванні UTF-8 або Windows-1251."));
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    throw Error(T("Рядок ") + std::to_string(LineOf(bytes, nul)) +
                T(": нульовий байт. Це не текстовий файл структури, або його пошкоджено."));
  // UTF-8 (with its byte order mark, or valid throughout) is read as UTF-8: a letter
  // Windows-1251 lacks is kept as a character reference, as titles keep it.
  std::string converted;
  const bool marked = bytes.starts_with("\xEF\xBB\xBF");
  if (marked)
    bytes.remove_prefix(3);
  if (marked || HasHighBytes(bytes)) {
    if (std::optional<std::string> text = TryCp1251FromUtf8WithReferences(bytes)) {
      converted = std::move(*text);
      bytes = converted;
    } else if (marked) {
      throw Error(T("Рядок 1: файл структури позначено як UTF-8, але його текст не є UTF-8."));
    }
  }
  const size_t blanksPerLevel = BlanksPerLevel(bytes);

  Outline outline;
  size_t pos = 0;
  size_t lineNumber = 0;
  while (pos < bytes.size()) {
    ++lineNumber;
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
      end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    if (pos < bytes.size()) {
      pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
    }

    const size_t level = line.find_first_not_of("\t ");
    const size_t blanks = level == std::string_view::npos ? line.size() : level;
    const size_t indent = blanks / blanksPerLevel;
    const std::string_view text = line.substr(blanks);

    int depth = 0;
    if (!outline.empty()) {
      const size_t previous = static_cast<size_t>(outline.back().depth);
      if (indent > previous + 1) {
        throw Error(T("Рядок ") + std::to_string(lineNumber) + T(": елемент \"") +
                    std::string(text) + T("\" має рівень вкладеності ") + std::to_string(indent) +
                    T(", а попередній — ") + std::to_string(previous) +
                    T(". Рівень може бути глибшим за попередній лише на один."));
      }
      depth = static_cast<int>(indent);
    }
    outline.push_back(OutlineNode{depth, std::string(text)});
  }
  return outline;
}

namespace {

// The folder as the course's texts write paths (Windows-1251), without a closing "/"; nothing
// when it cannot be written so.
std::optional<std::string> FolderText(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path whole = folder.empty() ? std::filesystem::current_path(error)
                                                     : std::filesystem::absolute(folder, error);
  if (error)
    return std::nullopt;
  std::string text = whole.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return TryCp1251FromUtf8(text);
}

// A path written whole: from the root, or a Windows drive or share of an older course.
bool IsWholePath(std::string_view path) {
  return path.starts_with("/") || path.starts_with("\\") || (path.size() > 1 && path[1] == ':');
}

Outline WithPaths(const Outline& outline, const std::function<std::string(std::string)>& change) {
  Outline changed = outline;
  for (OutlineNode& node : changed) {
    if (!IsDocumentText(node.text))
      continue;
    const std::string path = PathFromNodeText(node.text);
    const std::string now = change(path);
    if (now != path)
      node.text = ComposeDocumentText(TitleFromNodeText(node.text), now);
  }
  return changed;
}

} // namespace

Outline WithPathsRelativeTo(const Outline& outline, const std::filesystem::path& folder) {
  const std::optional<std::string> base = FolderText(folder);
  if (!base || *base == "/")
    return outline;
  return WithPaths(outline, [&](std::string path) {
    if (path.size() > base->size() + 1 && path.starts_with(*base) && path[base->size()] == '/')
      return path.substr(base->size() + 1);
    return path;
  });
}

Outline WithPathsFrom(const Outline& outline, const std::filesystem::path& folder) {
  const std::optional<std::string> base = FolderText(folder);
  if (!base)
    return outline;
  return WithPaths(outline, [&](std::string path) {
    if (path.empty() || IsWholePath(path))
      return path;
    return (*base == "/" ? "" : *base) + "/" + path;
  });
}

void WriteStructureFile(const std::filesystem::path& path, const Outline& outline) {
  ReplaceFileBytes(path, FormatStructure(WithPathsRelativeTo(outline, path.parent_path())));
}

Outline ReadStructureFile(const std::filesystem::path& path) {
  const std::string bytes = ReadFileBytes(path);
  Outline outline;
  try {
    outline = ParseStructure(bytes);
  } catch (const Error& error) {
    throw Error(T("Не вдалося прочитати файл структури \"") + PathForMessage(path) + "\".\r\n" +
                error.text());
  }
  return WithPathsFrom(outline, path.parent_path());
}

} // namespace quarbel
