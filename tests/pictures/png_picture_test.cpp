// PNG pictures with transparency, and a picture drawn on white turned into one drawn on glass.
#include "pictures/png_picture.h"
#include "wordproc/formula_picture.h"

#include <gtest/gtest.h>

namespace quarbel {
namespace {

// The image is 3 by 2 pixels in RGBA, so 6 pixels of 4 bytes each. Red runs 0, 40 … 200 and alpha
// runs 255 down to 250, so a lost or reordered channel fails the comparison.
TEST(PngPicture, WhatIsWrittenReadsBackAndDamageIsRefused) {
  RgbaImage image{3, 2, {}};
  for (int i = 0; i < 6; ++i)
    image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(i * 40), 7, 200,
                                             static_cast<std::uint8_t>(255 - i)});
  const std::string png = EncodePng(image);
  const std::optional<RgbaImage> back = DecodePng(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, image.pixels);
  // Half of a valid PNG, a GIF signature and an empty string must each decode to no image, not to
  // a partial one.
  EXPECT_FALSE(DecodePng(png.substr(0, png.size() / 2)));
  EXPECT_FALSE(DecodePng("GIF89a"));
  EXPECT_FALSE(DecodePng(""));
}

TEST(PngPicture, WhiteBecomesTransparentAndInkKeepsItsLookOverWhite) {
  RgbaImage image{4,
                  1,
                  {
                      255, 255, 255, 255, // paper
                      0, 0, 0, 255,       // black ink
                      128, 128, 128, 255, // a black edge, half covered
                      255, 127, 127, 255, // red ink, half covered
                  }};
  WhiteToAlpha(image);
  // Each expected pixel, drawn over white, gives back the input pixel. For example, black at alpha
  // 127 over white gives 255 − 127 = 128 grey, and pure red at alpha 128 gives 255 in red and 127
  // in green and blue. Paper becomes fully transparent.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 0,   0,   0, 0, 255,
                                              0, 0, 0, 127, 255, 0, 0, 128};
  EXPECT_EQ(image.pixels, expected);
}

TEST(FormulaPicture, APageOfExactlyTheFormulaAtTwiceItsSize) {
  DocumentObject formula;
  formula.kind = ObjectKind::Formula;
  formula.formula = {"<mi>x</mi>", "x", "x"};
  formula.widthInches = 0.5;
  formula.heightInches = 0.25;
  // A 0.5 by 0.25 inch formula must give a page and a frame of 1.0 by 0.5 inches, written with
  // four decimals, and the MathML is placed in block display.
  const std::string document = FormulaPictureDocument(formula);
  EXPECT_NE(document.find("fo:page-width=\"1.0000in\" fo:page-height=\"0.5000in\""),
            std::string::npos);
  EXPECT_NE(document.find("svg:width=\"1.0000in\" svg:height=\"0.5000in\"><draw:object><math "
                          "xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\""),
            std::string::npos);
  // Nothing to draw without the formula's size or its MathML.
  DocumentObject sizeless = formula;
  // A zero width alone is enough to give an empty document.
  sizeless.widthInches = 0;
  EXPECT_EQ(FormulaPictureDocument(sizeless), "");
  // This object keeps the default kind and has no formula text. Even with a size of 1 by 1 inch,
  // it gives an empty document.
  DocumentObject picture;
  picture.widthInches = picture.heightInches = 1;
  EXPECT_EQ(FormulaPictureDocument(picture), "");
}

} // namespace
} // namespace quarbel
