// Texts and sizes nobody should pass: nothing may crash or write outside the surface (the
// sanitizer build watches the writes).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QuickFontTestSupport.h"

namespace {

// Letters cycle from a to z, with a space as every ninth character, so word wrap has breaks to
// use.
std::u16string LongText() {
  std::u16string text;
  text.reserve(100000);
  for (int32_t index = 0; text.size() < 100000; ++index)
    text += (index % 9 == 8) ? u' ' : static_cast<char16_t>(u'a' + index % 26);
  return text;
}

TEST(HostileText, TextsDrawAndMeasureSafely) {
  UsePresets();
  // A lone high surrogate, a lone low one, a valid pair followed by a stray low surrogate, and a
  // high surrogate at the very end.
  const std::u16string unpaired = {u'A', 0xD800, u'B', 0xDC00, 0xDBFF, 0xDFFF, 0xDFFF, u'C', 0xD83D};
  const struct {
    const char* Name;
    std::u16string Text;
  } texts[] = {
      {"empty", u""},
      {"100000 characters", LongText()},
      {"unpaired surrogates", unpaired},
      {"controls and prefixes", u"\t\r\n&&&\u0001\uFFFF\uFFFE&"},
  };
  // Each flag set is tried with every preset and every text: alignment, wrapping, each ellipsis,
  // fill and keep-inside, with and without clipping and box reports.
  const int32_t flagSets[] = {0, QTF_Center | QTF_VCenter | QTF_Clip, QTF_WordWrap | QTF_ReportBox,
                              QTF_EndEllipsis | QTF_StartEllipsis | QTF_ReportInkBox, QTF_MidEllipsis | QTF_Clip,
                              QTF_FillWidth | QTF_KeepInside | QTF_ReportBox};
  for (const char* preset : {"P_Normal", "P_ZRGlyphs"})
    for (const auto& text : texts)
      for (int32_t flags : flagSets) {
        SCOPED_TRACE(std::string(preset) + ", " + text.Name + ", flags " + std::to_string(flags));
        TQuickFont font;
        font.SetName(preset);
        TDIB surface(120, 40);
        // The box reaches past every edge of the 120 by 40 surface, and opacity 272 is above the
        // 256 used for full strength elsewhere.
        TRect box{-10, -5, 130, 45};
        surface.DrawTextI(font, text.Text, box, flags, 0xFFFFFFFF, 272);
        double width = 0, height = 0;
        font.MeasureText(text.Text, width, height, flags, 0);
        EXPECT_TRUE(std::isfinite(width));
        EXPECT_GE(width, 0);
        int32_t roundedWidth = 0, roundedHeight = 0;
        font.MeasureTextRounded(text.Text, roundedWidth, roundedHeight, flags);
        EXPECT_GE(roundedWidth, 0);
      }
}

TEST(HostileText, HugeFontsAndRectangles) {
  UsePresets();
  TQuickFont font;
  font.SetName("P_NormalBold");
  font.SetHeight(1000);
  font.SetFilter(QFF_OutGlow);
  // Huge spacings together with a glow filter and a 1000-pixel height push the layout sums toward
  // overflow.
  font.XSpacing = 1e6;
  font.MaxXSpacing = 1e9;
  font.YSpacing = 1e6;
  TDIB surface(64, 64);
  const struct {
    const char* Name;
    TDIB::TTextRect Rect;
  } rects[] = {
      {"ordinary", {0, 0, 64, 64}},
      {"far away", {-1e12, -1e12, 1e12, 1e12}},
      {"inside out", {64, 64, 0, 0}},
      {"not a number", {std::nan(""), 0, std::nan(""), 64}},
  };
  for (const auto& testCase : rects) {
    SCOPED_TRACE(testCase.Name);
    for (int32_t flags : {0, QTF_Clip | QTF_ReportBox, QTF_WordWrap | QTF_Center | QTF_VCenter | QTF_ReportInkBox}) {
      TDIB::TTextRect rect = testCase.Rect;
      surface.DrawTextF(font, u"Wide\nlines W", rect, flags, 0xFF00FF00, 256);
      // An integer box near the limits of int32_t, to test the integer path as well as the float
      // one.
      TRect box{-2000000000, -2000000000, 2000000000, 2000000000};
      surface.DrawTextI(font, u"Wide", box, flags, 0xFF00FF00, 256);
    }
  }
  EXPECT_GT(font.GlyphHeight(), 600);
  const int32_t line = font.LineHeight(std::numeric_limits<float>::max());
  // A float line spacing too large for int32_t saturates at its maximum instead of wrapping.
  EXPECT_EQ(line, std::numeric_limits<int32_t>::max());
}

}  // namespace
