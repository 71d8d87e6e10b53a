#pragma once

#include <string>
#include <string_view>

namespace quarbel {

// Bytes from "%XX" escapes; a "%" not followed by two hex digits stands for itself.
std::string PercentDecoded(std::string_view text);

// The bytes with every one outside the unreserved set (letters, digits, "-._~") and
// `keep` written as "%XX", upper-case hex.
std::string PercentEncoded(std::string_view bytes, std::string_view keep = "");

} // namespace quarbel
