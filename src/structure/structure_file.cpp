#include "structure/structure_file.h"

#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"

#include <functional>
#include <optional>

namespace quarbel {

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
  return bytes;
}

Outline ParseStructure(std::string_view bytes) {
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    bytes = bytes.substr(0, nul);

  Outline outline;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
      end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    if (pos < bytes.size()) {
      pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
    }

    const size_t level = line.find_first_not_of("\t ");
    const size_t indent = level == std::string_view::npos ? line.size() : level;
    const std::string_view text = line.substr(indent);

    int depth = 0;
    if (!outline.empty()) {
      const size_t previous = static_cast<size_t>(outline.back().depth);
      if (indent > previous + 1) {
        throw Error("Invalid level (" + std::to_string(indent) + ") for item \"" +
                    std::string(text) + "\"");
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
  return WithPathsFrom(ParseStructure(ReadFileBytes(path)), path.parent_path());
}

} // namespace quarbel
