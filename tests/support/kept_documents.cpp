/*
 * Keeps generated documents in a folder across test runs. Write rewrites a file only when its
 * bytes changed, and Convert calls LibreOffice only for a changed source or a missing target. An
 * exclusive flock on the folder's .lock file, held for the object's lifetime, serializes processes
 * sharing the folder.
 */
#include "support/kept_documents.h"

#include "support/test_support.h"
#include "text/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quarbel::testing {

namespace fs = std::filesystem;

KeptDocuments::KeptDocuments(fs::path folder, fs::path profiles)
    : folder_(std::move(folder)), profiles_(std::move(profiles)) {
  fs::create_directories(folder_);
  // The folder is created first so that .lock can be opened in it. flock blocks until any other
  // holder releases the lock.
  lock_ = ::open((folder_ / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  EXPECT_GE(lock_, 0);
  if (lock_ >= 0)
    ::flock(lock_, LOCK_EX);
}

KeptDocuments::~KeptDocuments() {
  if (lock_ >= 0) {
    ::flock(lock_, LOCK_UN);
    ::close(lock_);
  }
}

bool KeptDocuments::Write(const std::string& name, const std::string& bytes) {
  // Returns true only when the file was written, which is the changed flag Convert expects.
  const bool same = fs::exists(folder_ / name) && ReadFileBytes(folder_ / name) == bytes;
  if (!same)
    WriteBytes(folder_ / name, bytes);
  return !same;
}

void KeptDocuments::Convert(const std::string& name, bool changed, const std::string& format) {
  const fs::path target = (folder_ / name).replace_extension(format);
  if (!changed && fs::exists(target))
    return;
  // The profiles folder gives soffice a user installation of its own. Output is discarded, and the
  // command is printed only when its exit status is nonzero.
  const std::string command = "soffice --headless -env:UserInstallation=file://" +
                              profiles_.string() + "/soffice --convert-to " + format +
                              " --outdir '" + folder_.string() + "' '" + (folder_ / name).string() +
                              "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace quarbel::testing
