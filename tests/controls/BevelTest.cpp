// The bevel: what each style paints where, and that only the plain fill makes it opaque.

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_Bevel.h"

namespace {

constexpr uint32_t Background = 0xFF202020;
// TColor keeps red in its low byte, so 0x0080FF is red FF, green 80 and blue 00, which reads back
// from the surface as the 0xAARRGGBB pixel OrangePixel below.
constexpr TColor Orange = 0x0080FF;  // 0x00BBGGRR
constexpr uint32_t OrangePixel = 0xFFFF8000;

TEST(Bevel, OnlyThePlainFillIsOpaque) {
  TVectorBevel bevel(nullptr);
  bevel.SetBounds(0, 0, 40, 30);
  // The bevel starts transparent before any SetStyle call, so the default style is not the opaque
  // one.
  EXPECT_TRUE(bevel.Transparent()) << "by construction";
  EXPECT_FALSE(bevel.Solid());
  const struct {
    TVectorBevelStyle Style;
    bool Opaque;
  } cases[] = {{VB_Plain, true}, {VB_PlainRounded, false}, {VB_Plain, true}, {VB_OpaqueSingle, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Style));
    bevel.SetStyle(c.Style);
    EXPECT_EQ(bevel.Transparent(), !c.Opaque);
    // An opaque style reports its whole 40 × 30 bounds as the opaque area; every other style
    // reports an empty rectangle.
    EXPECT_EQ(bevel.GetRect_Opacity(), (c.Opaque ? TRect{0, 0, 40, 30} : TRect{}));
  }
}

// For example, VB_OpaqueSingle strokes a single outline, so the corner at (0, 0) changes but
// column 1 does not; VB_OpaqueDouble adds a second ring that reaches column 1; rounded styles
// leave the corner pixel at the background colour.
TEST(Bevel, EachStylePaintsItsShape) {
  // Probes on a 40 × 30 bevel at one line width: a corner pixel, one in the second column from the
  // left edge, and the middle.
  const struct {
    TVectorBevelStyle Style;
    bool Corner, SecondColumn, Middle;
  } cases[] = {
      {VB_Single, false, false, false},
      {VB_OpaqueSingle, true, false, false},
      {VB_OpaqueDouble, true, true, false},
      {VB_Plain, true, true, true},
      {VB_PlainRounded, false, true, true},
      {VB_PlainRoundedTop, false, true, true},
      {VB_PlainRoundedGradient, false, true, true},
      {VB_OpaqueSingleRounded, false, false, false},
      {VB_OpaqueDoubleRounded, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Style));
    TVectorBevel bevel(nullptr);
    bevel.SetBounds(0, 0, 40, 30);
    bevel.SetColor(Orange);
    bevel.SetStyle(c.Style);
    // Each case paints onto a fresh surface filled with Background, so a probe that differs from
    // Background was painted by this style alone.
    TDIB surface(40, 30);
    FillSurface(surface, Background);
    PaintControlTo(bevel, surface, 0, 0);
    EXPECT_EQ(Pixel(surface, 0, 0) != Background, c.Corner);
    EXPECT_EQ(Pixel(surface, 1, 15) != Background, c.SecondColumn);
    EXPECT_EQ(Pixel(surface, 20, 15) != Background, c.Middle);
    // The gradient style's middle pixel is not a flat fill of the set colour, so only the other
    // filled styles are checked for exact orange.
    if (c.Middle && c.Style != VB_PlainRoundedGradient) {
      EXPECT_EQ(Pixel(surface, 20, 15), OrangePixel);
    }
  }
}

TEST(Bevel, RoundedTopAndBottomRoundOnlyTheirCorners) {
  for (auto [style, roundTop] : {std::pair{VB_PlainRoundedTop, true}, std::pair{VB_PlainRoundedBottom, false}}) {
    SCOPED_TRACE(int(style));
    TVectorBevel bevel(nullptr);
    bevel.SetBounds(0, 0, 40, 30);
    bevel.SetColor(Orange);
    bevel.SetStyle(style);
    TDIB surface(40, 30);
    FillSurface(surface, Background);
    PaintControlTo(bevel, surface, 0, 0);
    // RoundedTop leaves the top-left pixel at the background and fills the bottom-left one with
    // orange; RoundedBottom does the reverse.
    EXPECT_EQ(Pixel(surface, 0, 0) == OrangePixel, !roundTop);
    EXPECT_EQ(Pixel(surface, 0, 29) == OrangePixel, roundTop);
  }
}

TEST(Bevel, TheSplitLightsSitOnTheirRow) {
  // Each tuple holds the style, the row its light sits on and the opposite row: VB_ShadowSplit_Up
  // lights row 29 and fades toward row 0, and the midway probe is row (29 + 0) / 2 = 14.
  for (auto [style, row, far] : {std::tuple{VB_ShadowSplit_Up, 29, 0}, std::tuple{VB_ShadowSplit_Down, 0, 29}}) {
    SCOPED_TRACE(int(style));
    TVectorBevel bevel(nullptr);
    bevel.SetBounds(0, 0, 40, 30);
    bevel.SetColor(0xFFFFFF);
    bevel.SetStyle(style);
    TDIB surface(40, 30);
    FillSurface(surface, Background);
    PaintControlTo(bevel, surface, 0, 0);
    // The colour is white, so channel 1 alone shows the light; the background has 0x20 in every
    // channel.
    const int32_t onRow = ChannelOf(Pixel(surface, 20, row), 1), beside = ChannelOf(Pixel(surface, 20, (row + far) / 2), 1);
    EXPECT_GT(onRow, beside) << "brightest along its own row";
    // Greater than 0x20 means the midway row is brighter than the background itself.
    EXPECT_GT(beside, 0x20) << "it spreads into the control";
    // At most 0x22 allows the far edge to be within 2 of the background's 0x20.
    EXPECT_LE(ChannelOf(Pixel(surface, 20, far), 1), 0x22) << "and fades out before the far edge";
  }
}

}  // namespace
