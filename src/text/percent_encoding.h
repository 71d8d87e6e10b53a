#pragma once

#include <string>
#include <string_view>

namespace quarbel {

// Bytes from "%XX" escapes; a "%" not followed by two hex digits stands for itself.
std::string PercentDecoded(std::string_view text);

// The bytes with every one outside the unreserved set (letters, digits, "-._~") and
// `keep` written as "%XX", upper-case hex.
std::string PercentEncoded(std::string_view bytes, std::string_view keep = "");

// A file name of the textbook as a link's path: "%", "#" and "?" escaped, so that they name the
// file and do not start an escape, a fragment or a query; every other byte as it is.
std::string LinkPathEscaped(std::string_view name);

} // namespace quarbel
