#pragma once

#include <filesystem>
#include <string>

namespace quarbel {

// Why writing into `folder` fails or fell short, when the cause can be seen from outside the
// write: a disk with (almost) no free space left, or a limit on the size of files (ulimit -f)
// this process and its children have. Windows-1251, as the teacher reads it; empty when
// neither is the case.
std::string WriteFailureCause(const std::filesystem::path& folder);

} // namespace quarbel
