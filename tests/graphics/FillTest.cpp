// Rectangle fills, frames, gradients, sub-pixel rectangles and rounded rectangles.

#include <gtest/gtest.h>

#include "SurfaceTestSupport.h"

namespace {

// Each case fills the centre 2 × 2 square of a 4 × 4 surface, then checks one pixel inside it and
// two corners outside it, so the rectangle's right and bottom edges are exclusive. Replace blends
// each byte as destination + (source − destination) × opacity / 256. For half opacity, red is 0x20
// + (0xDF × 128 >> 8) = 0x20 + 111 = 0x8F, and alpha is 0x40 + 0x20 = 0x60.
TEST(FillRect, ModesAndOpacities) {
  struct TCase {
    const char* Name;
    uint8_t Mode;
    int32_t Opacity;
    uint32_t Expected;
  };
  // Colour 0x80FF4000 over 0x40204080.
  const TCase cases[] = {
      {"opaque writes all four bytes", pmReplace, 256, 0x80FF4000},
      {"above 256 is opaque", pmReplace, 300, 0x80FF4000},
      {"opacity zero leaves", pmReplace, 0, 0x40204080},
      {"half", pmReplace, 128, 0x608F4040},
      {"add", pmAdd, 128, 0x809F6080},
      {"subtract", pmSubtract, 256, 0x00000080},
      {"gradient mode draws nothing", pmGradient, 256, 0x40204080},
  };
  // Add scales the source by opacity and adds it, so red is 0x20 + 255 × 128 / 256 = 0x9F.
  // Subtract takes away the whole source and stops at zero, so only blue 0x80 survives, because
  // the source's blue byte is 0.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh surface for each case keeps the pixel mode and pixels of one case out of the next.
    TDIB surface(4, 4);
    Fill(surface, 0x40204080);
    surface.SetPixelMode(c.Mode);
    surface.FillRect({1, 1, 3, 3}, 0x80FF4000, c.Opacity);
    EXPECT_EQ(PixelAt(surface, 2, 2), c.Expected) << std::hex << PixelAt(surface, 2, 2);
    EXPECT_EQ(PixelAt(surface, 0, 0), 0x40204080u);
    EXPECT_EQ(PixelAt(surface, 3, 3), 0x40204080u);
  }
}

TEST(FillRect, ChannelModeAndTwentyFourBits) {
  TDIB surface(2, 2);
  Fill(surface, 0x40404040);
  // With pmChannel and index 1, only bits 8–15 are blended: 0x40 + (0xBF × 128 >> 8) = 0x9F, while
  // the other three bytes keep 0x40.
  surface.SetPixelMode(pmChannel, 1);
  surface.FillRect(surface.BoundsRect(), 0xFFFFFFFF, 128);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0x40409F40u);
  // A 24-bit surface keeps no alpha, so the fill's top byte is dropped, and the pixel at x = 2
  // lies past the exclusive right edge and stays 0.
  TDIB rgb(3, 1, 24);
  rgb.FillRect({1, 0, 2, 1}, 0xFF010203);
  EXPECT_EQ(PixelAt(rgb, 1, 0), 0x010203u);
  EXPECT_EQ(PixelAt(rgb, 2, 0), 0u);
}

// The 2-pixel bands lie inside {1, 1, 9, 9}. That 8 × 8 rectangle has 64 pixels and an untouched 4
// × 4 centre of 16, so 48 are painted, and (9, 9) lies past the exclusive corner.
TEST(FrameRect, BandsStayInsideTheRectangle) {
  TDIB surface(10, 10);
  surface.FrameRect({1, 1, 9, 9}, 0xFFFFFFFF, 256, 2);
  EXPECT_EQ(PixelAt(surface, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 8, 8), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 2, 5), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 3, 3), 0u);
  EXPECT_EQ(PixelAt(surface, 9, 9), 0u);
  EXPECT_EQ(CountNot(surface, 0), 64 - 16);
  // Half-opacity bands never overlap: each band pixel is blended once.
  TDIB thin(6, 6);
  // On a 6 × 6 rectangle, a width of 4 makes the bands cover every pixel. White blended once at
  // 128 gives 255 × 128 >> 8 = 0x7F in each byte, while a second pass would give 0xBF.
  thin.FrameRect(thin.BoundsRect(), 0xFFFFFFFF, 128, 4);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(PixelAt(thin, x, y), 0x7F7F7F7Fu) << x << "," << y;
}

// Rows 0 and 9 take the two end colours exactly, so the ramp spans height − 1 = 9 steps, which
// puts row 5 at 5/9 of the way.
TEST(FillGradientV, EndRowsAreExactAndTheDitherStaysWithinOneStep) {
  TDIB surface(16, 10);
  surface.FillGradientV(surface.BoundsRect(), 0xFF000000, 0xFF0000F0, 256, 0);
  for (int32_t x = 0; x < 16; ++x) {
    EXPECT_EQ(PixelAt(surface, x, 0), 0xFF000000u);
    EXPECT_EQ(PixelAt(surface, x, 9), 0xFF0000F0u);
  }
  // Row 5: 240 × 5/9 = 133.3; ordered dither spreads it over 133 and 134 only.
  int sum = 0;
  for (int32_t x = 0; x < 16; ++x) {
    // Channel 0 is the low byte, which holds the 0xF0 of the end colour.
    const int32_t blue = Channel(PixelAt(surface, x, 5), 0);
    EXPECT_TRUE(blue == 133 || blue == 134) << blue;
    sum += blue;
  }
  // The row average must stay within half a step of the exact value, so the dither cannot lean to
  // one side.
  EXPECT_NEAR(sum / 16.0, 133.33, 0.5);
}

// The clip keeps only rows 4 and 5. Their colours must equal those of an unclipped fill, so the
// ramp is laid over the whole given rectangle, not over the clipped part. Row 3, outside the clip,
// stays 0.
TEST(FillGradientV, ClippedRowsKeepTheirPositions) {
  TDIB whole(1, 10), clipped(1, 10);
  whole.FillGradientV(whole.BoundsRect(), 0xFF000000, 0xFFFFFFFF, 256, 1);
  clipped.SetClip({0, 4, 1, 6});
  clipped.FillGradientV(clipped.BoundsRect(), 0xFF000000, 0xFFFFFFFF, 256, 1);
  EXPECT_EQ(PixelAt(clipped, 0, 4), PixelAt(whole, 0, 4));
  EXPECT_EQ(PixelAt(clipped, 0, 5), PixelAt(whole, 0, 5));
  EXPECT_EQ(PixelAt(clipped, 0, 3), 0u);
}

// FillRectF takes left, top, right and bottom as fractional coordinates; on whole numbers it must
// match FillRect over the same rectangle within 2 per channel.
TEST(FillRectF, WholePixelEdgesNearlyMatchFillRectAndHalvesBlend) {
  TDIB exact(8, 8), reference(8, 8);
  exact.FillRectF(2, 2, 6, 5, 0xFFFFFFFF, 256, 0);
  reference.FillRect({2, 2, 6, 5}, 0xFFFFFFFF);
  // A leading edge on a pixel boundary covers 255/256 of it (254/256 in its corner).
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      for (int k = 0; k < 4; ++k)
        ASSERT_NEAR(Channel(PixelAt(exact, x, y), k), Channel(PixelAt(reference, x, y), k), 2) << x << "," << y;
  // An interior pixel, away from every edge, is fully covered and exact.
  EXPECT_EQ(PixelAt(exact, 3, 3), 0xFFFFFFFFu);
  TDIB half(8, 8);
  // Moving both horizontal edges by half a pixel leaves columns 2 and 6 half covered, near 128 of
  // 255, while columns 3 to 5 are full and column 7 is empty.
  half.FillRectF(2.5, 2, 6.5, 5, 0xFFFFFFFF, 256, 0);
  EXPECT_NEAR(Channel(PixelAt(half, 2, 3), 0), 128, 2);
  EXPECT_EQ(PixelAt(half, 4, 3), 0xFFFFFFFFu);
  EXPECT_NEAR(Channel(PixelAt(half, 6, 3), 0), 128, 2);
  EXPECT_EQ(PixelAt(half, 7, 3), 0u);
}

// Half the shorter side of a 20 × 10 surface is 5, so radius 100 must draw exactly what radius 5
// draws.
TEST(RoundRect, RadiusIsClampedToHalfTheShorterSide) {
  TDIB big(20, 10), clamped(20, 10);
  big.FillRoundRect(big.BoundsRect(), 100, 0xFFFFFFFF, 256, true, true, true, true);
  clamped.FillRoundRect(clamped.BoundsRect(), 5, 0xFFFFFFFF, 256, true, true, true, true);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(PixelAt(big, x, y), PixelAt(clamped, x, y));
}

// The fourth corner flag is false and (19, 19) stays painted, so that flag is the bottom-right
// corner. The loop compares row 2 of the top-left corner with its mirror images: x becomes 19 − i
// for top-right, x and y swap along the diagonal, and y becomes 17 for bottom-left.
TEST(RoundRect, CornersAreRoundOnlyWhereAskedAndSymmetric) {
  TDIB surface(20, 20);
  surface.FillRoundRect(surface.BoundsRect(), 6, 0xFFFFFFFF, 256, true, true, true, false);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
  EXPECT_EQ(PixelAt(surface, 19, 19), 0xFFFFFFFFu);  // square corner
  EXPECT_EQ(PixelAt(surface, 10, 10), 0xFFFFFFFFu);
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PixelAt(surface, i, 2), PixelAt(surface, 19 - i, 2));  // left-right
    EXPECT_EQ(PixelAt(surface, i, 2), PixelAt(surface, 2, i));       // diagonal
    EXPECT_EQ(PixelAt(surface, i, 2), PixelAt(surface, i, 17));      // top-bottom
  }
}

// A frame 2 wide with radius 6 paints rows 0 and 1 at mid-edge and leaves row 2 and the centre
// clear. The outer corner pixel is cut off, while (2, 2) falls on the curved ring and gets some
// alpha (channel 3, the top byte).
TEST(RoundRect, FrameLeavesTheInsideAndRingsTheCorners) {
  TDIB surface(20, 20);
  surface.FrameRoundRect(surface.BoundsRect(), 6, 2, 0xFFFFFFFF, 256, true, true, true, true);
  EXPECT_EQ(PixelAt(surface, 10, 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 10, 1), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 10, 2), 0u);
  EXPECT_EQ(PixelAt(surface, 10, 10), 0u);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
  EXPECT_GT(Channel(PixelAt(surface, 2, 2), 3), 0);  // on the corner ring
}

TEST(RoundRect, FramesWiderThanTheRadiusHaveFullSideBandsPaintedOnce) {
  // Half opacity on black shows both a hole (0) and a pixel painted twice (0xBF).
  const TRect r = {2, 2, 30, 26};
  // Every frame is 5 wide, at least as wide as each radius tried. Corner squares are skipped only
  // when the corners are rounded, so square corners must also show each band pixel painted once,
  // as 0x7F7F7F7F in the band and 0 inside.
  for (int32_t radius : {0, 1, 3, 5}) {
    for (bool rounded : {true, false}) {
      SCOPED_TRACE(testing::Message() << "radius " << radius << (rounded ? " rounded" : " square"));
      TDIB surface(32, 28);
      surface.FrameRoundRect(r, radius, 5, 0xFFFFFFFF, 128, rounded, rounded, rounded, rounded);
      for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x) {
          // Each corner square is radius × radius; with radius 0 it is empty, and every pixel of
          // the rectangle is checked.
          const bool inCorner = (x < r.Left + radius || x >= r.Right - radius) &&
                                (y < r.Top + radius || y >= r.Bottom - radius);
          const bool inBand = x < r.Left + 5 || x >= r.Right - 5 || y < r.Top + 5 || y >= r.Bottom - 5;
          if (inCorner && rounded) continue;
          ASSERT_EQ(PixelAt(surface, x, y), inBand ? 0x7F7F7F7Fu : 0u) << x << "," << y;
        }
    }
  }
}

TEST(RoundRect, VerticalGradientRunsTopToBottom) {
  TDIB surface(12, 12);
  surface.FillRoundRectV(surface.BoundsRect(), 4, 0xFF000000, 0xFF0000FF, 256, true, true, true, true);
  // Channel 0 in column 6 must start under 40 and end above 215. It may drop by at most 1 between
  // rows, which allows one dither step while the trend stays upward; the rounded-off corner pixel
  // (0, 0) stays clear.
  EXPECT_LT(Channel(PixelAt(surface, 6, 0), 0), 40);
  EXPECT_GT(Channel(PixelAt(surface, 6, 11), 0), 215);
  for (int32_t y = 1; y < 12; ++y)
    EXPECT_GE(Channel(PixelAt(surface, 6, y), 0) + 1, Channel(PixelAt(surface, 6, y - 1), 0));
  EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
}

// The first two colours alternate along a row, starting with the first at (0, 0).
// SetDitherOrigin(1, 0) shifts the pattern by one column, so (0, 0) then gets the second colour.
// The third colour is not checked.
TEST(Patterns, CheckerboardFollowsTheDitherOrigin) {
  TDIB surface(4, 4);
  surface.FillPattern(surface.BoundsRect(), 0xFF111111, 0xFF222222, 0xFF333333, 0);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0xFF111111u);
  EXPECT_EQ(PixelAt(surface, 1, 0), 0xFF222222u);
  surface.SetDitherOrigin(1, 0);
  surface.FillPattern(surface.BoundsRect(), 0xFF111111, 0xFF222222, 0xFF333333, 0);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0xFF222222u);
}

}  // namespace
