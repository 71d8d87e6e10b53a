#pragma once

#include "writers/textbook_folder.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quarbel {

// A conversion as a transaction. The textbook is written into a staging folder beside the
// chosen folder and moved into place only when it is complete, so a failed or killed
// conversion leaves the chosen folder exactly as it was.
//
// A new folder, or one that holds nothing but an earlier textbook, is exchanged for the
// staging folder in one step. Otherwise the files move one by one, and the staging folder
// keeps a plan of the move: a conversion stopped midway has its move finished by the next
// conversion into the same folder, before anything else.
//
// Moving into place keeps the teacher's files: a copy of a teacher's document never replaces
// a file of the same name that an earlier conversion did not make. What an earlier conversion
// made is known from the list it left in the textbook (kFileList), each file with the size and
// time it had then; those files are replaced, and the ones the new textbook no longer has are
// removed while they are still the files that conversion made. Files are moved by rename,
// which replaces a symbolic link at a textbook name and never writes through it; a link where
// a folder of the textbook belongs is replaced by a folder.
class StagedTextbook {
public:
  // The name of the list of a textbook's own files, inside the textbook.
  static constexpr const char* kFileList = kTextbookFileList;

  // Makes the staging folder (and takes away staging folders that killed conversions left).
  explicit StagedTextbook(std::filesystem::path target);
  // Removes the staging folder unless Commit succeeded.
  ~StagedTextbook();
  StagedTextbook(const StagedTextbook&) = delete;
  StagedTextbook& operator=(const StagedTextbook&) = delete;

  const std::filesystem::path& path() const { return staging_; }
  const std::filesystem::path& target() const { return target_; }

  // The pages of the textbook in `target` that were changed since the conversion that made
  // them (by the visual editor or by hand), relative, in name order. A textbook without a
  // list of hashes (older conversions) has none. A move into `target` that a killed conversion
  // began is finished first.
  static std::vector<std::filesystem::path> EditedPages(const std::filesystem::path& target);

  // The staged files (relative, in name order) that would replace files of the chosen folder
  // that no conversion made: the teacher's own index.html, page1.html, img/logo.jpg. Copies of
  // the teacher's documents (`copies`) are not among them: those never replace a file.
  std::vector<std::filesystem::path>
  ForeignFiles(const std::set<std::filesystem::path>& copies) const;

  // Moves the textbook into the chosen folder. `copies` are the staged files (relative) that
  // copy a teacher's file; `keep` the edited pages to leave as they are. Throws Error; what was
  // already moved stays, the rest is discarded.
  void Commit(const std::set<std::filesystem::path>& copies,
              const std::set<std::filesystem::path>& keep = {});

  // Removes the staging folder; the chosen folder is not touched.
  void Discard();

private:
  std::filesystem::path target_;
  std::filesystem::path staging_;
};

} // namespace quarbel
