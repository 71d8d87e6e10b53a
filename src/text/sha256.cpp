/*
 * Produces SHA-256 digests as 64 lower-case hex characters, of bytes in memory or of a file
 * streamed in 64 KiB pieces, with Nettle doing the hashing. A file that cannot be opened or read
 * becomes an Error naming its path for the user.
 */
#include "text/sha256.h"

#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"

#include <nettle/sha2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace quarbel {
namespace {

// Each of the 32 digest bytes gives two characters, high nibble first, so 0x0a gives "0a".
std::string Hex(const uint8_t (&digest)[SHA256_DIGEST_SIZE]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * SHA256_DIGEST_SIZE);
  for (uint8_t byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

} // namespace

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  return Hex(digest);
}

std::string Sha256OfFile(const std::filesystem::path& file) {
  // Opened without waiting (a named pipe would wait for a writer for ever) and read only when
  // it is a file: a device or a pipe never ends.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw Error(Cp1251FromUtf8("Не вдалося прочитати файл \"") + PathForMessage(file) +
                "\": " + SystemErrorText(errno));
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Error(Cp1251FromUtf8("Не вдалося прочитати файл \"") + PathForMessage(file) +
                Cp1251FromUtf8("\": це не звичайний файл"));
  }
  // From here the FILE owns the descriptor and fclose closes it; only when fdopen fails must the
  // descriptor be closed by hand.
  std::unique_ptr<FILE, int (*)(FILE*)> in(::fdopen(fd, "rb"), &std::fclose);
  if (!in) {
    ::close(fd);
    throw Error(Cp1251FromUtf8("Не вдалося прочитати файл \"") + PathForMessage(file) +
                "\": " + SystemErrorText(errno));
  }
  sha256_ctx context;
  sha256_init(&context);
  char buffer[1 << 16];
  size_t n;
  // fread returns 0 both at the end of the file and on an error, so ferror below tells the two
  // apart.
  while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
    sha256_update(&context, n, reinterpret_cast<const uint8_t*>(buffer));
  // EIO is given because the C standard does not require fread to set errno.
  if (std::ferror(in.get()))
    throw Error(Cp1251FromUtf8("Не вдалося прочитати файл \"") + PathForMessage(file) +
                "\": " + SystemErrorText(EIO));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  return Hex(digest);
}

} // namespace quarbel
