/*
 * Keeps a settings file as its list of lines, so reads and writes change only the lines they touch
 * and leave comments, order and unknown keys as they were. Parse splits text into lines.
 * FindSection and FindKey find a section header, then a key before the next header, both ignoring
 * letter case. Read, ReadString and ReadBool decode a value, Write and WriteBool replace or insert
 * a line, and Text and Save put the lines back with CR LF. JoinMemoLines and SplitMemoLines fold a
 * multi-line text into one value and back.
 */
#include "settings/ini_file.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <cstdlib>

namespace quarbel {
namespace {

constexpr size_t kNpos = std::string::npos;

// Only spaces and tabs count as blanks: "  a b " gives "a b", and all-blank text gives an empty
// string.
std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool SameName(std::string_view a, std::string_view b) {
  return LowerCaseText(a) == LowerCaseText(b);
}

// The section name of a "[Name]" line.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] != '[')
    return std::nullopt;
  // Anything after the first ']' is ignored, so "[ Pages ] x" gives "Pages". A line with no ']' is
  // not a header.
  const size_t close = trimmed.find(']');
  if (close == kNpos)
    return std::nullopt;
  return Trim(std::string_view(trimmed).substr(1, close - 1));
}

// The value as a key's line holds it. Reading takes the blanks and one pair of quotes off a
// value, so a value that would lose them gets quotes of its own; the Windows profile
// functions take those off in the same way.
std::string StoredValue(const std::string& value) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  // A value with a blank at either end, or one already wrapped in a matching pair of ' or " marks,
  // gets double quotes around it. So 'a' is stored as "'a'" and reads back as 'a'.
  const bool blankEnds = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                      value.back() == value.front();
  return blankEnds || quoted ? '"' + value + '"' : value;
}

} // namespace

// A file that cannot be read, such as a missing one, gives an empty IniFile, so every Read then
// falls back.
IniFile IniFile::Load(const std::filesystem::path& path) {
  try {
    return Parse(ReadFileBytes(path));
  } catch (const Error&) {
    return IniFile{};
  }
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  size_t start = 0;
  while (start < text.size()) {
    // Line ends may be CR LF, LF or a lone CR. A final line end adds no empty line: "a" followed
    // by CR LF gives one line, and Text writes it back the same.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
      end = text.size();
    file.lines_.emplace_back(text.substr(start, end - start));
    start = end;
    if (start < text.size())
      start += (text[start] == '\r' && start + 1 < text.size() && text[start + 1] == '\n') ? 2 : 1;
  }
  return file;
}

// The first header with the name wins; a repeated section is never searched.
size_t IniFile::FindSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i]);
    if (name && SameName(*name, section))
      return i;
  }
  return kNpos;
}

size_t IniFile::FindKey(size_t header, const std::string& key) const {
  // The scan stops at the next header and passes over lines without '='.
  for (size_t i = header + 1; i < lines_.size() && !SectionOf(lines_[i]); ++i) {
    const size_t eq = lines_[i].find('=');
    if (eq != kNpos && SameName(Trim(std::string_view(lines_[i]).substr(0, eq)), key))
      return i;
  }
  return kNpos;
}

std::optional<std::string> IniFile::Read(const std::string& section, const std::string& key) const {
  const size_t header = FindSection(section);
  if (header == kNpos)
    return std::nullopt;
  const size_t line = FindKey(header, key);
  if (line == kNpos)
    return std::nullopt;
  // The value is everything after the first '='. A key line with nothing after it gives an empty
  // string, not nothing.
  std::string value = Trim(std::string_view(lines_[line]).substr(lines_[line].find('=') + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (value.size() > 2047)
    value.resize(2047);
  return value;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key) const {
  return Read(section, key).value_or(std::string());
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  const std::string value = ReadString(section, key);
  if (value.empty())
    return fallback;
  std::string digits = value;
  int base = 10;
  // "0x1F" and "$1F" are read in base 16 and anything else in base 10. The whole rest must be a
  // number, so "yes" or "1a" give the fallback, while "-1" gives true.
  if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
    digits.erase(0, 2);
    base = 16;
  } else if (digits[0] == '$') {
    digits.erase(0, 1);
    base = 16;
  }
  if (digits.empty())
    return fallback;
  char* end = nullptr;
  const long long number = std::strtoll(digits.c_str(), &end, base);
  if (*end != '\0')
    return fallback;
  return number != 0;
}

void IniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + StoredValue(value);
  size_t header = FindSection(section);
  if (header == kNpos) {
    // A new section goes at the end, after one empty line unless the file is empty or already ends
    // with one.
    if (!lines_.empty() && !lines_.back().empty())
      lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return;
  }
  const size_t existing = FindKey(header, key);
  if (existing != kNpos) {
    // The key keeps its place, but its line is rewritten with the key as passed in.
    lines_[existing] = line;
    return;
  }
  // After the section's last line that is not empty.
  size_t last = header;
  // Trailing blank lines stay between this section and the next. For [A], x=1, an empty line, then
  // [B], the new key goes right after x=1.
  for (size_t i = header + 1; i < lines_.size() && !SectionOf(lines_[i]); ++i) {
    if (!Trim(lines_[i]).empty())
      last = i;
  }
  lines_.insert(lines_.begin() + static_cast<long>(last) + 1, line);
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  // 1 and 0 are what ReadBool reads back as true and false.
  Write(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const {
  std::string text;
  for (const std::string& line : lines_)
    text += line + "\r\n";
  return text;
}

void IniFile::Save(const std::filesystem::path& path) const {
  try {
    ReplaceFileBytes(path, Text());
  } catch (const Error&) {
    // The file error is replaced by a message that names the settings file.
    throw Error(Cp1251FromUtf8("Не вдалося записати файл налаштувань \"") + PathForMessage(path) +
                Cp1251FromUtf8("\". Налаштування цього сеансу не збережено."));
  }
}

std::string JoinMemoLines(const std::string& text) {
  // Text with no CR LF comes back unchanged. Otherwise each CR becomes '#' and each LF is dropped,
  // so a, CR LF, b gives "a#b".
  if (text.find("\r\n") == kNpos)
    return text;
  std::string out;
  for (const char c : text) {
    if (c == '\r')
      out += '#';
    else if (c != '\n')
      out += c;
  }
  return out;
}

std::string SplitMemoLines(const std::string& value) {
  // Each '#' becomes CR LF, so "a#b" gives a, CR LF, b. A '#' that was in the text before joining
  // comes back as a line break too.
  if (value.find('#') == kNpos)
    return value;
  std::string out;
  for (const char c : value) {
    if (c == '#')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

} // namespace quarbel
