#include "text/safe_file_name.h"

#include "text/paths.h"
#include "text/text_case.h"
#include "text/transliterate.h"

namespace quarbel {

std::string MakeSafeFileName(std::string_view path) {
  std::string name = LowerCaseText(FileNameOf(path));
  const size_t dot = name.rfind('.');
  const size_t baseEnd = dot == std::string::npos ? name.size() : dot;
  for (size_t i = 0; i < baseEnd; ++i) {
    if (name[i] == ' ' || name[i] == ',' || name[i] == '.')
      name[i] = '_';
  }
  // A control character (a line break above all) has no place in a file name of the
  // textbook, nor in the list of its files.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = '_';
  return Transliterate(name);
}

std::string NumberedFileName(const std::string& safe, int number) {
  constexpr size_t kLongestName = 255;
  const size_t dot = safe.rfind('.');
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : safe.substr(dot);
  std::string base = safe.substr(0, safe.size() - extension.size());
  const std::string suffix = number <= 1 ? "" : "_" + std::to_string(number);
  while (!base.empty() && FsPath(base + suffix + extension).native().size() > kLongestName)
    base.pop_back();
  return base + suffix + extension;
}

} // namespace quarbel
