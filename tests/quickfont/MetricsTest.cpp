// Metrics and measuring: the reference height, the line height rule, and the boxes MeasureText
// and MeasureTextRounded report.

#include <gtest/gtest.h>

#include <cmath>

#include "QuickFontTestSupport.h"

namespace {

// The expected 68.8 is 100 × 1409/2048, with 1.5 pixels of slack. The second check asks only that
// GlyphHeight grow in step with Height: doubling Height to 200 must give twice the first result,
// within 2 pixels.
TEST(QuickFontMetrics, GlyphHeightIsTheCapitalHeightAndScales) {
  UsePresets();
  TQuickFont font;
  font.SetName("Arial");
  font.SetHeight(100);
  const float height = font.GlyphHeight();
  // Liberation Sans: capitals stand 1409/2048 em tall.
  EXPECT_NEAR(height, 68.8, 1.5);
  font.SetHeight(200);
  EXPECT_NEAR(font.GlyphHeight(), 2 * height, 2);
}

TEST(QuickFontMetrics, LineHeightAddsAnOddSpacing) {
  UsePresets();
  // Each of the four presets is combined with each of the four factors, and the font is rebuilt
  // from the preset every time. Worked case: metric 8 and factor 1 give scaled = 20, which is a
  // spacing of 12. That spacing is even, so the line must be 21, a spacing of 13.
  for (const char* preset : {"P_Small", "P_Normal", "P_Large", "P_DigitWheel"})
    for (float factor : {0.5f, 0.8f, 1.0f, 1.3f}) {
      SCOPED_TRACE(std::string(preset) + " × " + std::to_string(factor));
      TQuickFont font;
      font.SetName(preset);
      const double metric = font.GlyphHeight();
      // A metric of 0 would mean no font cache was loaded, and every check after it would be
      // meaningless, so the loop stops here.
      ASSERT_GT(metric, 3);
      const int32_t line = font.LineHeight(factor);
      // Spacing is what LineHeight adds above the glyph height, rounded to the nearest whole
      // pixel.
      const int32_t spacing = line - static_cast<int32_t>(std::nearbyint(metric));
      EXPECT_EQ(spacing % 2, 1);
      // The odd spacing is the scaled height's spacing or one more.
      const int32_t scaled = static_cast<int32_t>(std::nearbyint(metric * 2.5 * factor));
      EXPECT_TRUE(line == scaled || line == scaled + 1) << line << " vs " << scaled;
    }
}

TEST(QuickFontMeasure, WidthsAddUpAndLayoutFlagsAreIgnored) {
  UsePresets();
  TQuickFont font;
  font.SetName("P_Normal");
  double width = -1, height = -1;
  // Width and height start at -1, so the checks show that both are written even for empty text.
  // The return value is the height that was written.
  EXPECT_EQ(font.MeasureText(u"", width, height, 0, 0), height);
  EXPECT_EQ(width, 0);

  double single = 0, twice = 0;
  const double returned = font.MeasureText(u"Stereo", single, height, 0, 0);
  EXPECT_EQ(returned, height);
  EXPECT_GT(height, 8);
  EXPECT_LT(height, 30);
  font.MeasureText(u"StereoStereo", twice, height, 0, 0);
  // Doubling the text must double the width, within 1.5 pixels for advance rounding.
  EXPECT_NEAR(twice, 2 * single, 1.5);

  // Placement, ellipses and wrapping mean nothing in an unbounded box.
  const std::u16string text = u"A caption long enough to be cut or wrapped anywhere";
  double plain = 0, laidOut = 0, plainHeight = 0, laidOutHeight = 0;
  font.MeasureText(text, plain, plainHeight, 0, 0);
  font.MeasureText(text, laidOut, laidOutHeight,
                   QTF_Center | QTF_VCenter | QTF_EndEllipsis | QTF_WordWrap | QTF_FillWidth, 0);
  EXPECT_EQ(plain, laidOut);
  EXPECT_EQ(plainHeight, laidOutHeight);

  // Options bit 0 reports the right edge instead of the width.
  double rightEdge = 0;
  // Options bit 1 gives the right edge and options 0 gives the width. Only ≥ is required because
  // the two may be equal.
  font.MeasureText(u"j", rightEdge, height, 0, 1);
  font.MeasureText(u"j", width, height, 0, 0);
  EXPECT_GE(rightEdge, width);
}

TEST(QuickFontMeasure, LetterSpacingWidens) {
  UsePresets();
  TQuickFont font;
  font.SetName("P_Normal");
  double narrow = 0, wide = 0, height = 0;
  font.MeasureText(u"abcdef", narrow, height, 0, 0);
  font.XSpacing = 2;
  font.MeasureText(u"abcdef", wide, height, 0, 0);
  // Five or six gaps of 2 pixels.
  EXPECT_GE(wide - narrow, 9.5);
  EXPECT_LE(wide - narrow, 12.5);
}

TEST(QuickFontMeasure, RoundedWidthRoundsUp) {
  UsePresets();
  for (const char* preset : {"P_Small", "P_NormalBold", "P_DigitWheel"})
    for (const char16_t* text : {u"PAN", u"STEREO SEP", u"Phase offset 180°"}) {
      SCOPED_TRACE(preset);
      TQuickFont font;
      font.SetName(preset);
      double rightEdge = 0, height = 0;
      // The right edge (options bit 1) is the value that MeasureTextRounded rounds up.
      font.MeasureText(text, rightEdge, height, 0, 1);
      int32_t width = 0, roundedHeight = 0;
      font.MeasureTextRounded(text, width, roundedHeight, 0);
      // The width is the ceiling of the right edge, for example 37.2 becomes 38. The rounded
      // height may differ from the exact height by at most one pixel.
      EXPECT_EQ(width, static_cast<int32_t>(std::ceil(rightEdge)));
      EXPECT_NEAR(roundedHeight, height, 1.0);
    }
}

}  // namespace
