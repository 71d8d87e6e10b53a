#pragma once

#include <string_view>

namespace quarbel {

// Whether a file name (UTF-8) is a word processor's owner or lock file or a hidden file, never
// a document of a course: Word's "~$Лекція.docx", LibreOffice's ".~lock.Лекція.docx#", and any
// name that begins with a dot.
inline bool IsOwnerLockOrHiddenFile(std::string_view name) {
  return name.starts_with("~$") || name.starts_with(".");
}

} // namespace quarbel
