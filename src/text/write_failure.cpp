#include "text/write_failure.h"

#include "text/cp1251.h"
#include "text/file_bytes.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace quarbel {

// Guesses, from the folder's free disk space and the process's file size limit, why a write
// failed, in text for the user.
std::string WriteFailureCause(const std::filesystem::path& folder) {
  // Below this, a page with its pictures may well not fit.
  constexpr unsigned long long kAlmostFull = 4ull << 20;
  struct statvfs disk;
  // f_bavail counts blocks free to unprivileged processes; times f_frsize it is bytes, tested
  // against 4 MiB. A failed statvfs skips the test.
  if (::statvfs(folder.c_str(), &disk) == 0 &&
      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kAlmostFull)
    return SystemErrorText(ENOSPC);
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return Cp1251FromUtf8("розмір файлів обмежено (ulimit -f) до ") +
           std::to_string(static_cast<unsigned long long>(limit.rlim_cur) / 1024) +
           Cp1251FromUtf8(" КБ");
  return {};
}

} // namespace quarbel
