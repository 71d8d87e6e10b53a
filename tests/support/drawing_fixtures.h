#pragma once

#include <string>

// A lecture full of charts, diagrams and drawings, as a physics teacher makes them in Word.
namespace quarbel::testing {

// The descriptions (Alt text) the fixture's author gave its chart and its EMF picture.
inline constexpr const char* kChartDescription = "Графік швидкості візка";
inline constexpr const char* kEmfDescription = "Динамометр";
// The words in the shapes of its diagram and of its WordArt, in order.
inline constexpr const char* kDiagramWords = "Сила Прискорення Рух";
inline constexpr const char* kWordArtWords = "Закони руху";

// A .docx in Word's own shape: a column chart with its data, a diagram of three rounded boxes
// with words in them (a group, as a SmartArt's drawing reads), a group of shapes without
// words, a WordArt title, an EMF picture with a description and a picture (`png`) without one.
std::string MakeDrawingsDocx(const std::string& png);

// A small EMF picture: a rectangle with a circle inside, 160 × 80 pixels.
std::string MakeEmfPicture();

} // namespace quarbel::testing
