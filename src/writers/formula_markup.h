#pragma once

#include <string>

namespace quarbel {

// A Word page's body with every formula picture (an <img> with "data-mathml") replaced by
// the MathML it carries, for the looks that draw formulas themselves. Windows-1251 in and out;
// characters outside the code page stay "&#N;" references.
std::string WithMathMl(const std::string& body1251);

} // namespace quarbel
