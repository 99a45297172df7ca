// The rasterizer object of the shared DSP library, driven through its operation table.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/NativeRasterizer.h"

namespace {

// Each test gets its own fixture, so every test starts from a fresh rasterizer on a zeroed 32 by
// 32 buffer of 32-bit pixels. At() reads that buffer row by row, so (5, 2) is element 2 × 32 + 5 =
// 69.
class Rasterizer : public testing::Test {
 protected:
  static constexpr int Size = 32;
  // The stride is given in bytes, not pixels: 32 pixels × 4 bytes = 128.
  void SetUp() override { R.Attach(Pixels.data(), Size, Size, Size * 4); }
  uint32_t At(int X, int Y) const { return Pixels[static_cast<size_t>(Y * Size + X)]; }
  std::vector<uint32_t> Pixels = std::vector<uint32_t>(Size * Size, 0);
  TRasterizer R;
};

// The rectangle runs from left and top up to, but not including, right and bottom. (4, 4, 8, 10)
// covers columns 4 to 7 and rows 4 to 9, which is 24 pixels. Every edge lies on a pixel border, so
// no pixel is partly covered. NoLine keeps a stroke from widening the shape.
TEST_F(Rasterizer, RectangleFillsWholePixelsExactlyAndNothingElse) {
  R.NoLine();
  R.SetFillColor(0xFF336699);
  R.Rectangle(4, 4, 8, 10);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      const bool inside = x >= 4 && x < 8 && y >= 4 && y < 10;
      ASSERT_EQ(At(x, y), inside ? 0xFF336699u : 0u) << x << "," << y;
    }
}

// The colour goes in with alpha 0x80 and 0xFF in bits 16 to 23, and comes out premultiplied: 0xFF
// × 0x80 / 255 is about 0x80. The tolerance of 1 allows for rounding, and the two lower bytes must
// stay zero.
TEST_F(Rasterizer, ColoursAreStraightAndStoredPremultiplied) {
  R.NoLine();
  R.SetFillColor(0x80FF0000);
  R.Rectangle(0, 0, 2, 2);
  const uint32_t p = At(0, 0);
  EXPECT_EQ(p >> 24, 0x80u);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x80, 1);
  EXPECT_EQ(p & 0xFFFF, 0u);
}

// Going by the assertion, the clip box also excludes its right and bottom edges, so only columns 2
// to 4 and rows 3 to 6 change.
TEST_F(Rasterizer, ClipBoxKeepsDrawingInside) {
  R.SetClipBox(2, 3, 5, 7);
  R.NoLine();
  R.SetFillColor(0xFFFFFFFF);
  R.Rectangle(0, 0, Size, Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) ASSERT_EQ(At(x, y) != 0, x >= 2 && x < 5 && y >= 3 && y < 7) << x << "," << y;
}

// A partial repaint draws the same shapes clipped to the area it renews: every pixel must come
// out as a whole paint makes it, wherever the clip cuts a shape.
TEST_F(Rasterizer, ShapesClippedInStripsEqualTheWholeDrawing) {
  // The shapes use fractional coordinates, so wherever a split falls, some pixel is cut partly by
  // the clip. The comparison is exact, with no tolerance.
  auto draw = [&] {
    R.NoLine();
    R.SetFillColor(0xC0E0A040);
    R.Ellipse(15.3, 16.7, 11.2, 7.9);
    R.SetFillColor(0xFF2050F0);
    R.ResetPath();
    R.MoveTo(3.37, 29.1);
    R.LineTo(28.71, 2.29);
    R.LineTo(30.2, 27.93);
    R.DrawPath(AggDrawFill);
  };
  draw();
  const std::vector<uint32_t> whole = Pixels;
  // The two clips at each split share no column, so every pixel is painted in exactly one pass.
  // The full clip is set back before comparing, so that the next split starts from a known state.
  for (int split = 1; split < Size; ++split) {
    SCOPED_TRACE(split);
    // The buffer is cleared because the ellipse's alpha is 0xC0 and so blends with what lies
    // beneath it. Each strip has to start from the same zero background as the whole drawing did.
    std::fill(Pixels.begin(), Pixels.end(), 0u);
    R.SetClipBox(0, 0, split, Size);
    draw();
    R.SetClipBox(split, 0, Size, Size);
    draw();
    R.SetClipBox(0, 0, Size, Size);
    ASSERT_TRUE(Pixels == whole);
  }
}

// Both ellipses go into one path, and the outer one always uses direction 1. An inner direction of
// 0 must leave the centre empty, while 1 must fill it. The ring between the two radii is filled in
// both cases.
TEST_F(Rasterizer, OppositeEllipseDirectionsCutAHole) {
  struct TCase {
    int InnerDirection;
    bool CentreFilled;
  };
  for (const TCase c : {TCase{0, false}, TCase{1, true}}) {
    SCOPED_TRACE(c.InnerDirection);
    std::fill(Pixels.begin(), Pixels.end(), 0u);
    R.SetFillColor(0xFFFFFFFF);
    R.ResetPath();
    R.AddEllipse(16, 16, 12, 12, 1);
    R.AddEllipse(16, 16, 6, 6, c.InnerDirection);
    R.DrawPath(AggDrawFill);
    EXPECT_EQ(At(16, 16) != 0, c.CentreFilled);
    // x = 25 is 9 pixels from the centre, between the radii 6 and 12.
    EXPECT_EQ(At(16 + 9, 16), 0xFFFFFFFFu);  // in the ring
    EXPECT_EQ(At(1, 1), 0u);
  }
}

// HitTest checks against the current path without drawing it. After Translate(20, 0) the same path
// is tested as the square from x 22 to 30, so (25, 5) hits and (5, 5) no longer does.
TEST_F(Rasterizer, HitTestFollowsThePathAndTransform) {
  R.ResetPath();
  R.MoveTo(2, 2);
  R.LineTo(10, 2);
  R.LineTo(10, 10);
  R.LineTo(2, 10);
  R.ClosePolygon();
  EXPECT_TRUE(R.HitTest(5, 5));
  EXPECT_FALSE(R.HitTest(12, 5));
  R.Translate(20, 0);
  EXPECT_TRUE(R.HitTest(25, 5));
  EXPECT_FALSE(R.HitTest(5, 5));
}

// With x' = 2 (x + 10), the rectangle's x range 0 to 2 becomes 20 to 24, while y stays 0 to 2. So
// column 23 is inside, and columns 24 and 19 are outside.
TEST_F(Rasterizer, TransformMovesAndScalesLaterDrawing) {
  R.NoLine();
  R.SetFillColor(0xFFFFFFFF);
  R.Translate(10, 0);
  R.Scale(2, 1);  // applies after the translation: x' = 2 (x + 10)
  R.Rectangle(0, 0, 2, 2);
  EXPECT_EQ(At(20, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(23, 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(24, 1), 0u);
  EXPECT_EQ(At(19, 0), 0u);
}

// Each ramp entry holds four int16 values scaled by 128. 255 × 128 = 32640 still fits in an int16.
// Entry 0 is blue and lands in the low byte. The gradient runs from x 0 to x 32, so the row must
// rise steadily from at most 8 to at least 240.
TEST_F(Rasterizer, LinearGradientRunsFromEntryZeroToEntry255) {
  TAggRampEntry* ramp = R.GradientRamp(AggTargetFill);
  for (int i = 0; i < 256; ++i) {
    ramp[i][0] = static_cast<int16_t>(i * 128);                 // blue rises
    ramp[i][1] = ramp[i][2] = 0;
    ramp[i][3] = 255 * 128;
  }
  R.SetLinearGradient(0, 0, Size, 0, AggTargetFill);
  R.NoLine();
  R.Rectangle(0, 0, Size, 1);
  EXPECT_LE(At(0, 0) & 0xFF, 8u);
  EXPECT_GE(At(Size - 1, 0) & 0xFF, 240u);
  for (int x = 1; x < Size; ++x) EXPECT_GE(At(x, 0) & 0xFF, At(x - 1, 0) & 0xFF);
}

// The ramp is opaque white, centred at (16, 16) with radius 8. (21, 16) lies 5 from the centre and
// stays fully white. (26, 16) lies 10 away, past the range's upper bound of about 8.71, and stays
// empty.
TEST_F(Rasterizer, RadialGradientWithRangeFadesOutsideTheRadius) {
  TAggRampEntry* ramp = R.GradientRamp(AggTargetFill);
  for (int i = 0; i < 256; ++i) {
    ramp[i][0] = ramp[i][1] = ramp[i][2] = 255 * 128;
    ramp[i][3] = 255 * 128;
  }
  R.SetRadialGradient(16, 16, 8, AggTargetFill);
  R.SetRadialRange(8, 8.70710678118);
  R.NoLine();
  R.Rectangle(0, 0, Size, Size);
  EXPECT_EQ(At(16, 16), 0xFFFFFFFFu);
  EXPECT_EQ(At(16 + 5, 16), 0xFFFFFFFFu);
  EXPECT_EQ(At(16 + 10, 16), 0u);
  EXPECT_EQ(At(0, 0), 0u);
}

// The background is opaque grey 0x40. Overlaying white on it gives a lighter colour, but not
// white. Once the blend mode is set back to normal, white simply replaces the grey.
TEST_F(Rasterizer, OverlayBlendDiffersFromPlainAndResets) {
  std::fill(Pixels.begin(), Pixels.end(), 0xFF404040u);
  R.NoLine();
  R.SetFillColor(0xFFFFFFFF);
  R.SetBlendMode(AggBlendOverlay);
  R.Rectangle(0, 0, 4, 4);
  const uint32_t overlay = At(1, 1);
  EXPECT_NE(overlay, 0xFFFFFFFFu);
  EXPECT_GT(overlay & 0xFF, 0x40u);  // overlay of white lightens
  R.SetBlendMode(AggBlendNormal);
  R.Rectangle(8, 8, 12, 12);
  EXPECT_EQ(At(9, 9), 0xFFFFFFFFu);
}

// x = 2.5 covers half of column 2, so the low byte there comes out near 128. After SetDensity(1.0)
// the same half-covered column comes out darker, but fully covered pixels still reach 0xFFFFFFFF.
TEST_F(Rasterizer, LowerDensityLightensPartlyCoveredPixels) {
  R.NoLine();
  R.SetFillColor(0xFFFFFFFF);
  R.Rectangle(2.5, 2, 6, 6);  // column 2 half covered
  const uint32_t plain = At(2, 3) & 0xFF;
  R.SetDensity(1.0);
  R.Rectangle(12.5, 2, 16, 6);
  const uint32_t dense = At(12, 3) & 0xFF;
  EXPECT_NEAR(static_cast<int>(plain), 128, 2);
  EXPECT_LT(dense, plain);
  EXPECT_EQ(At(14, 3), 0xFFFFFFFFu);  // full coverage stays full
}

// A line of width 2 centred on y = 5 spans y 4 to 6, which fills rows 4 and 5 and leaves row 7
// empty.
TEST_F(Rasterizer, StrokedLineAndDrawPathModes) {
  R.SetLineColor(0xFF00FF00);
  R.SetLineWidth(2);
  R.SetLineCap(1);
  R.Line(4, 5, 20, 5);
  EXPECT_EQ(At(10, 4), 0xFF00FF00u);
  EXPECT_EQ(At(10, 5), 0xFF00FF00u);
  EXPECT_EQ(At(10, 7), 0u);
  // Mode 3 fills with the line paint.
  R.ResetPath();
  R.AddEllipse(16, 20, 4, 4, 1);
  // AggDrawFillWithLine fills the ellipse with the line colour, green, rather than the fill
  // colour.
  R.DrawPath(AggDrawFillWithLine);
  EXPECT_EQ(At(16, 20), 0xFF00FF00u);
}

}  // namespace

// A gradient drawn again after a change must look as it does from a rasterizer that never drew
// before: nothing the colours depend on (ramp, shape, range, blending, kind) may be left stale.
TEST(RasterizerGradients, ADrawingAfterAChangeMatchesAFreshRasterizer) {
  constexpr int Size = 32;
  // Alpha 160 so that premultiplying matters; blue rises with the ramp position.
  auto setUp = [](TRasterizer& R) {
    TAggRampEntry* ramp = R.GradientRamp(AggTargetFill);
    for (int i = 0; i < 256; ++i) {
      ramp[i][0] = static_cast<int16_t>(i * 128);
      ramp[i][1] = ramp[i][2] = 64 * 128;
      ramp[i][3] = 160 * 128;
    }
    R.SetRadialRange(4, 14);
    R.SetRadialGradient(16, 16, 12, AggTargetFill);
    R.NoLine();
  };
  // The buffer is attached again on every draw. It is first refilled with opaque 0x202020, so that
  // alpha 160 has something to blend over.
  auto draw = [](TRasterizer& R, std::vector<uint32_t>& Pixels) {
    std::fill(Pixels.begin(), Pixels.end(), 0xFF202020u);
    R.Attach(Pixels.data(), Size, Size, Size * 4);
    R.Rectangle(0, 0, Size, Size);
  };
  const struct {
    const char* Name;
    void (*Change)(TRasterizer&);
  } cases[] = {
      {"ramp edited in place",
       [](TRasterizer& R) {
         // The change is made only through the pointer to the ramp, with no setter call. The
         // rasterizer still has to pick up the new green values in entries 80 to 119.
         for (int i = 80; i < 120; ++i) R.GradientRamp(AggTargetFill)[i][1] = 250 * 128;
       }},
      {"radius", [](TRasterizer& R) { R.SetRadialGradient(16, 16, 6, AggTargetFill); }},
      {"range", [](TRasterizer& R) { R.SetRadialRange(2, 9); }},
      {"power", [](TRasterizer& R) { R.SetRadialGradientEx(16, 16, 12, 0.1, 2, AggTargetFill); }},
      {"blending", [](TRasterizer& R) { R.SetBlendMode(AggBlendOverlay); }},
      {"linear", [](TRasterizer& R) { R.SetLinearGradient(0, 0, Size, Size, AggTargetFill); }},
  };
  // "first" is drawn before the change, "again" after it on the same rasterizer, and "fresh" on a
  // new rasterizer that has the same setup and the change. NE shows the change is visible, and EQ
  // shows that nothing stale is left over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint32_t> first(Size * Size), again(Size * Size), fresh(Size * Size);
    TRasterizer used, unused;
    setUp(used);
    draw(used, first);
    c.Change(used);
    draw(used, again);
    setUp(unused);
    c.Change(unused);
    draw(unused, fresh);
    EXPECT_NE(again, first) << "the change shows";
    EXPECT_EQ(again, fresh);
  }
}

// The rasterizer keeps the tables of several gradients: drawing gradients one after another, more
// of them than it keeps and then again, each picture equals a fresh rasterizer's.
TEST(RasterizerGradients, GradientsDrawnInTurnMatchAFreshRasterizer) {
  constexpr int Size = 24;
  // k sets the gradient: the green level is (k % 3) × 100, the radius is 4 + k, and the power is 1
  // + (k % 4) × 0.25. So no two k values give the same picture.
  auto draw = [](TRasterizer& R, int Kind, std::vector<uint32_t>& Pixels) {
    std::fill(Pixels.begin(), Pixels.end(), 0xFF000000u);
    R.Attach(Pixels.data(), Size, Size, Size * 4);
    TAggRampEntry* ramp = R.GradientRamp(AggTargetFill);
    for (int i = 0; i < 256; ++i) {
      ramp[i][0] = static_cast<int16_t>(i * 128);
      ramp[i][1] = static_cast<int16_t>((Kind % 3) * 100 * 128);
      ramp[i][2] = static_cast<int16_t>((255 - i) * 128);
      ramp[i][3] = 255 * 128;
    }
    R.SetRadialGradientEx(12, 12, 4.0 + Kind, 0, 1 + (Kind % 4) * 0.25, AggTargetFill);
    R.NoLine();
    R.Rectangle(0, 0, Size, Size);
  };
  constexpr int Kinds = 20;
  TRasterizer used;
  std::vector<uint32_t> pixels(Size * Size), fresh(Size * Size);
  for (int round = 0; round < 2; ++round)
    for (int kind : {0, 1, 2, 0, 3, 1}) {
      // Kind 1, for example, draws k = 1, 5, 9, 13, 17. Kinds repeat in the list and both rounds
      // run, so gradients come back after many others have been drawn.
      for (int k = kind; k < Kinds; k += 4) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", gradient " << k);
        draw(used, k, pixels);
        TRasterizer unused;
        draw(unused, k, fresh);
        ASSERT_EQ(pixels, fresh);
      }
    }
}

