/*
 * Sorts a file by its first bytes into three groups: refused, accepted as it is, or RTF that needs
 * mending; it also tells from a file's bytes whether it is locked with a password.
 * CheckWordDocumentFile reads at most 512 bytes and hands them to Classify. Classify first matches
 * the three signatures at byte zero and only then looks past a byte order mark and blanks.
 * IsPasswordProtected sends a ZIP package to the manifest check. It searches the first 8 MiB of a
 * compound file for the encrypted stream's name or for an encrypted Word header.
 */
#include "wordproc/word_document_check.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/text_case.h"

#include <cerrno>
#include <fstream>

#include <zip.h>

namespace quarbel {
namespace {

// Where the text starts after a byte order mark and blanks.
size_t TextStart(std::string_view bytes) {
  const size_t bom = std::string_view(bytes).starts_with("\xEF\xBB\xBF") ? 3 : 0;
  const size_t start = bytes.find_first_not_of(" \t\r\n", bom);
  // An input that is all blanks yields bytes.size(), so the caller's substr is empty and Classify
  // answers NotWord.
  return start == std::string_view::npos ? bytes.size() : start;
}

// An RTF group: "{\" and a control word.
bool IsRtfGroup(std::string_view text) {
  // Besides a lowercase letter, a "*" after the backslash is accepted, so "{\pard" and "{\*" count
  // while "{\Par" does not.
  return text.size() > 2 && text[0] == '{' && text[1] == '\\' &&
         ((text[2] >= 'a' && text[2] <= 'z') || text[2] == '*');
}

enum class Kind { NotWord, Word, RepairRtf };

Kind Classify(std::string_view head) {
  // Signatures count only at byte zero, so "{\rtf" after a byte order mark misses here and is
  // caught below as RepairRtf.
  if (std::string_view(head).starts_with("PK\x03\x04") ||
      std::string_view(head).starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
      std::string_view(head).starts_with("{\\rtf"))
    return Kind::Word;
  const std::string_view text = head.substr(TextStart(head));
  if (IsRtfGroup(text))
    return Kind::RepairRtf;
  // Fourteen characters is exactly the length of "<!doctype html"; lowering them lets "<HTML" or
  // "<!DOCTYPE HTML" match too.
  const std::string markup = LowerCaseText(text.substr(0, 14));
  return std::string_view(markup).starts_with("<?xml") ||
                 std::string_view(markup).starts_with("<html") ||
                 std::string_view(markup).starts_with("<!doctype html") ||
                 std::string_view(markup).starts_with("<!--")
             ? Kind::Word
             : Kind::NotWord;
}

// Follows each ASCII byte with a zero byte, giving little-endian UTF-16 as compound files store
// stream names: "EncryptedPackage" becomes 32 bytes. The view points into out, which must outlive
// its use.
std::string_view Wide(std::string_view ascii, std::string& out) {
  out.clear();
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A binary Word document's header (its FIB) begins a sector of the compound file with 0xA5EC;
// bit 8 of its flags word marks the document encrypted.
bool EncryptedWordHeader(std::string_view bytes) {
  // Starts at 512 to skip sector zero, and at + 12 keeps the flag byte at at + 11 inside the
  // buffer. The first sector that begins with EC A5 decides; if no sector does, the document
  // counts as unencrypted.
  for (size_t at = 512; at + 12 <= bytes.size(); at += 512) {
    if (static_cast<unsigned char>(bytes[at]) == 0xEC &&
        static_cast<unsigned char>(bytes[at + 1]) == 0xA5)
      return (static_cast<unsigned char>(bytes[at + 11]) & 0x01) != 0;
  }
  return false;
}

bool EncryptedOpenDocument(const std::filesystem::path& path) {
  int code = 0;
  // An archive that cannot be opened, or that has no manifest, counts as not encrypted.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive)
    return false;
  bool encrypted = false;
  zip_stat_t stat;
  // A manifest of 16 MiB or more is not read, so the archive counts as not encrypted.
  if (zip_stat(archive, "META-INF/manifest.xml", 0, &stat) == 0 && stat.size < (16u << 20)) {
    if (zip_file_t* file = zip_fopen(archive, "META-INF/manifest.xml", 0)) {
      std::string manifest(static_cast<size_t>(stat.size), '\0');
      const zip_int64_t read = zip_fread(file, manifest.data(), manifest.size());
      zip_fclose(file);
      // A failed read returns -1 and leaves an empty manifest, which then holds no marker.
      manifest.resize(read > 0 ? static_cast<size_t>(read) : 0);
      encrypted = manifest.find("encryption-data") != std::string::npos;
    }
  }
  zip_discard(archive);
  return encrypted;
}

} // namespace

bool IsPasswordProtected(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(8, '\0');
  // A file shorter than eight bytes, or one that cannot be read, counts as unprotected.
  if (!in.read(head.data(), 8))
    return false;
  if (std::string_view(head).starts_with("PK\x03\x04"))
    return EncryptedOpenDocument(path);
  if (!std::string_view(head).starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    return false;
  // The compound file's directory and the Word header lie near its start; 8 MiB is enough.
  std::string bytes(8u << 20, '\0');
  // Reads again from the start, so the sector offsets that EncryptedWordHeader steps through are
  // file offsets.
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::string wide;
  return bytes.find(Wide("EncryptedPackage", wide)) != std::string::npos ||
         EncryptedWordHeader(bytes);
}

std::string RepairedRtf(std::string_view bytes) {
  const std::string_view text = bytes.substr(TextStart(bytes));
  if (std::string_view(text).starts_with("{\\rtf"))
    return std::string(text);
  return "{\\rtf1" + std::string(text) + "}";
}

WordDocumentShape CheckWordDocumentFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw DocumentError(Cp1251FromUtf8("Не вдалося знайти документ \"") + PathForMessage(path) +
                        "\"");
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open())
    throw DocumentError(Cp1251FromUtf8("Не вдалося прочитати документ \"") + PathForMessage(path) +
                        "\": " + SystemErrorText(errno));
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  // A file shorter than 512 bytes stops with eof set, which is expected; only another failure is
  // an error.
  if (!in.good() && !in.eof())
    throw DocumentError(Cp1251FromUtf8("Не вдалося прочитати документ \"") + PathForMessage(path) +
                        "\"");
  const Kind kind = Classify(head);
  // An empty file has neither a signature nor text, so it is refused here as well.
  if (kind == Kind::NotWord)
    throw DocumentError(Cp1251FromUtf8("Файл \"") + PathForMessage(path) +
                        Cp1251FromUtf8("\" не є документом Word"));
  return kind == Kind::RepairRtf ? WordDocumentShape::RepairRtf : WordDocumentShape::AsItIs;
}

} // namespace quarbel
