#pragma once

#include <string>

// Lectures full of formulas and pictures, as a physics teacher writes them, made by the tests.
namespace quarbel::testing {

// The formulas of the fixtures, each as the page gives it as linear text (its alt text), in
// the order they stand in the document.
inline constexpr const char* kFormulaForce = "F = m a";          // display, alone in its line
inline constexpr const char* kFormulaEnergy = "E_k = m v^2 / 2"; // inline, in a sentence
inline constexpr int kFixtureFormulas = 8; // in the body, a table cell and a footnote

// The description (Alt text) of the fixtures' described picture; the other has none.
inline constexpr const char* kPictureDescription = "Схема досліду з візком";

// A .docx in Word's own shape: Word's equations (OMML) inline and on lines of their own (F = ma,
// E_k = mv²/2, a root, a sum with limits, a matrix, Cyrillic words inside a formula, one in a
// table cell and one in a footnote), and two pictures (`png`), one with a description.
// Without `formulas`, each formula is a word of plain text instead (the same lecture, for
// measuring what formulas cost).
std::string MakeFormulaDocx(const std::string& png, bool formulas = true);

// The same lecture as LibreOffice's flat ODF, its formulas as LibreOffice formula objects
// (MathML); LibreOffice turns it into .odt and .doc for the tests.
std::string MakeFormulaFlatOdt();

} // namespace quarbel::testing
