#pragma once

#include "text/output_encoding.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarbel {

// The name of the list of a textbook's own files, inside the textbook (see StagedTextbook).
inline constexpr const char* kTextbookFileList = ".quarbel-vorizareda-files";

// The folder a textbook's files are written into. Names inside it are Windows-1251 text, as
// every text of the program, and reach the file system through the same conversion as every
// other path. A conversion writes into a staging folder (see StagedTextbook) that becomes
// the textbook only when it is complete.
class TextbookFolder {
public:
  explicit TextbookFolder(std::filesystem::path folder);

  const std::filesystem::path& path() const { return folder_; }
  // The file system path of a name inside the folder ("other/Ґанок.pdf" in Windows-1251).
  std::filesystem::path operator/(std::string_view relative1251) const;

  // Creates the folder itself and its subfolder "img".
  void Prepare();
  void CreateFolder(std::string_view relative);

  // Writes a text file (replacing it) in the chosen encoding, from Windows-1251 text. While
  // the folder holds its texts (HoldTexts), the encoded text stays in memory, where ReadText
  // finds it, until Flush writes it.
  void WriteText(std::string_view relative, std::string_view text1251,
                 OutputEncoding encoding) const;
  std::string ReadText(std::string_view relative, OutputEncoding encoding) const;

  // From now on text files stay in memory while the writers shape them (a page gets its
  // menu entries taken out and its navigation added), and each is written once by Flush.
  void HoldTexts() { hold_ = true; }
  // Writes every held text, in the order each was first written, and forgets them. A file
  // that cannot be written throws Error naming it, and its name goes to `failing`.
  void Flush(std::string* failing = nullptr) const;
  void WriteBytes(std::string_view relative, std::string_view bytes) const;
  // Takes a file of the staged textbook away again (a picture the page no longer shows).
  void Remove(std::string_view relative) const;
  // Copies a file in unless the target exists. A source that does not exist is no error (the
  // course may name a document that is gone); a copy that fails or comes out short is.
  void CopyIfAbsent(const std::filesystem::path& source, std::string_view relative);

  // The files that are copies of the teacher's files (relative file system paths): they never
  // replace a file of the teacher's when the textbook is put in place.
  const std::set<std::filesystem::path>& copies() const { return copies_; }

private:
  std::filesystem::path folder_;
  std::set<std::filesystem::path> copies_;
  bool hold_ = false;
  mutable std::vector<std::pair<std::string, std::string>> held_; // name, encoded text
  mutable std::map<std::string, size_t> heldIndex_;
};

} // namespace quarbel
