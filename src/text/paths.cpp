/*
 * Converts between the Windows-1251 path texts the program keeps and file-system paths, and cuts
 * names and extensions out of such texts. A character the code page lacks travels as "&#N;", and a
 * literal "&#" of a name as "&#38;#", so the two stay apart and FsPath and TryPathText undo each
 * other. PathText and PathForMessage serve errors and messages.
 */
#include "text/paths.h"

#include "text/cp1251.h"
#include "text/error.h"

namespace quarbel {

std::string_view FileNameOf(std::string_view path) {
  const size_t at = path.rfind(kPathSeparator);
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string ExtensionOf(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  // Only the file name is searched, so "dir.v2/file" gives "" rather than ".v2/file".
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

namespace {

// A name that itself holds "&#" is kept apart from a reference by writing its "&" as "&#38;".
constexpr std::string_view kLiteralMark = "&#";
constexpr std::string_view kEscapedMark = "&#38;#";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so "&#" replaced by "&#38;#" is not found again
  // inside its own replacement.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

} // namespace

// References are decoded before "&#38;#" goes back to "&#", so a name that itself reads "&#916;"
// keeps those characters instead of becoming a letter.
std::filesystem::path FsPath(std::string_view path1251) {
  return std::filesystem::path(
      ReplaceAll(Utf8FromCp1251WithReferences(path1251), kEscapedMark, kLiteralMark));
}

std::optional<std::string> TryPathText(const std::filesystem::path& path) {
  return TryCp1251FromUtf8WithReferences(ReplaceAll(path.native(), kLiteralMark, kEscapedMark));
}

std::string PathText(const std::filesystem::path& path) {
  if (auto text = TryPathText(path))
    return std::move(*text);
  throw Error(Cp1251FromUtf8("Шлях \"") + PathForMessage(path) +
              Cp1251FromUtf8("\" містить байти, які не є текстом UTF-8.\r\n"
                             "Перейменуйте файл або папку і спробуйте ще раз."));
}

std::string PathForMessage(const std::filesystem::path& path) {
  std::string text = Cp1251FromUtf8Lossy(path.native());
  // A path longer than any message should hold keeps its start and its file name's end.
  constexpr size_t kLongest = 400, kKept = 180;
  if (text.size() > kLongest)
    text = text.substr(0, kKept) + "..." + text.substr(text.size() - kKept);
  return text;
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

} // namespace quarbel
