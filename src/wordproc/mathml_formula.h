#pragma once

// A formula of a document as MathML: the markup a page shows and the formula as one line of
// plain text for those who cannot see it (alt texts, the search, screen readers).

#include <libxml/tree.h>

#include <string>

namespace quarbel {

struct MathFormula {
  std::string presentation; // the children of <math>, MathML markup without blanks between tags
  std::string linear;       // "E_k = m v^2 / 2"
  std::string source;       // the formula as its editor wrote it (StarMath), or empty
};

// The formula of a MathML <math> element (any namespace prefix); the <semantics> wrapper and
// its annotations are looked through. Texts are UTF-8.
MathFormula FormulaOf(xmlNode* math);

// The whole <math> element as HTML5 and XHTML both take it: the MathML namespace, `display`
// "block" or "inline", the linear text as `alttext`, and the source as an annotation.
std::string MathMarkup(const MathFormula& formula, bool block);

// The formula as one line: sub- and superscripts as "_" and "^" (grouped in parentheses when
// longer than one token), fractions as "a / b", roots as "sqrt(x)", matrices as "[a, b; c, d]".
std::string LinearTextOf(xmlNode* presentation);

} // namespace quarbel
