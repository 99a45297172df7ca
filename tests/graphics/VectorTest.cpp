// Rasterizer-backed surface operations: ramps, bevel rings, scaling about a point, shaped
// outlines, hit tests and chevrons.

#include <gtest/gtest.h>

#include <cmath>

#include "SurfaceTestSupport.h"
#include "graphics/NativeRasterizer.h"

namespace {

// Each ramp entry holds one channel per index, times 128. For every flag and profile combination,
// entry 0 must be exactly the first colour and entry 255 exactly the second.
TEST(Ramps, TwoColourRampHitsBothEndsExactly) {
  TDIB surface(4, 4);
  for (int32_t flags : {0, 1, 2}) {
    for (double profile : {0.0, 0.5, -0.5}) {
      SCOPED_TRACE(testing::Message() << "flags " << flags << " profile " << profile);
      // Entry indexes follow the colour's bytes from the low end. For example, 0xFF102030 gives
      // [0] = 0x30 × 128 and [3] = 0xFF × 128.
      surface.SetRamp2(0xFF102030, 0x80F0E0D0, profile, flags, AggTargetFill);
      TAggRampEntry* ramp = surface.Rasterizer().GradientRamp(AggTargetFill);
      EXPECT_EQ(ramp[0][0], 0x30 * 128);
      EXPECT_EQ(ramp[0][3], 0xFF * 128);
      EXPECT_EQ(ramp[255][0], 0xD0 * 128);
      EXPECT_EQ(ramp[255][2], 0xF0 * 128);
      EXPECT_EQ(ramp[255][3], 0x80 * 128);
    }
  }
  // With profile 0 and flags 0 the low channel rises evenly. Entry 51 of a ramp from 0 to 0xFF is
  // 51 × 255 × 128 / 255 = 6528, rounded to the nearest integer.
  surface.SetRamp2(0xFF000000, 0xFF0000FF, 0, 0, AggTargetLine);
  EXPECT_EQ(surface.Rasterizer().GradientRamp(AggTargetLine)[51][0],
            static_cast<int16_t>(std::nearbyint(51 * 255 * 128 / 255.0)));
}

TEST(Ramps, ThreeColourAndLightRamps) {
  TDIB surface(4, 4);
  // The middle colour sits at 100. The checks expect the first segment to reach 0x80 by entry 99,
  // entry 100 to hold it as well, and entry 255 to hold the end colour.
  surface.SetRamp3(0xFF000000, 0xFF000080, 0xFF0000FF, 100, 0, 0, 0, AggTargetFill);
  TAggRampEntry* ramp = surface.Rasterizer().GradientRamp(AggTargetFill);
  EXPECT_EQ(ramp[0][0], 0);
  EXPECT_EQ(ramp[99][0], 0x80 * 128);
  EXPECT_EQ(ramp[100][0], 0x80 * 128);
  EXPECT_EQ(ramp[255][0], 0xFF * 128);
  // The pointer taken above still reads the new values, so the ramp is rewritten in place. With a
  // base of 0x40, +20 gives 0x54 at the start and −20 gives 0x2C at the end.
  surface.SetLightRamp(0xC0404040, 20, -20, 0, 0, AggTargetFill);
  EXPECT_EQ(ramp[0][1], 0x54 * 128);
  EXPECT_EQ(ramp[255][1], 0x2C * 128);
  EXPECT_EQ(ramp[128][3], 0xC0 * 128);  // alpha unchanged
  // The checks expect entry 0 to equal entry 64 and entry 63 to hold the base 0x40. Entry 255
  // reaches 0x40 + 40 = 0x68.
  surface.SetLightRampFrom(0xFF404040, 0, 40, 64, 1.5, AggTargetFill);
  EXPECT_EQ(ramp[0][0], ramp[64][0]);
  EXPECT_EQ(ramp[63][0], 0x40 * 128);
  EXPECT_EQ(ramp[255][0], 0x68 * 128);
}

TEST(BevelRing, LinePaintOnTheRingFillPaintInside) {
  TDIB surface(41, 41);
  TRasterizer& r = surface.Rasterizer();
  r.SetLineColor(0xFFFF0000);
  r.SetFillColor(0xFF0000FF);
  // The 20.5 coordinates put the centre in the middle of pixel (20, 20), so the samples sit at
  // whole-pixel distances. Twelve out lies in the band painted with the line colour, sixteen out
  // stays zero, and the centre gets the fill colour.
  surface.DrawBevelRing(20.5, 20.5, 10, 4);
  EXPECT_EQ(PixelAt(surface, 20, 20), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(surface, 20 + 12, 20), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(surface, 20 + 16, 20), 0u);
}

TEST(ScaleAbout, ScalesAroundThePointInOriginCoordinates) {
  TDIB surface(40, 40);
  // Coordinates given after this call are in origin space: bitmap pixel = point + 10.
  surface.MoveOrigin(10, 10, 1);
  TRasterizer& r = surface.Rasterizer();
  r.NoLine();
  r.SetFillColor(0xFFFFFFFF);
  // A point p maps to 5 + 2 × (p − 5), so 5 … 7 becomes 5 … 9, and the origin adds 10.
  surface.ScaleAbout(5, 5, 2, 2, 0, 0);
  r.Rectangle(5, 5, 7, 7);  // becomes 5 … 9 about (5, 5), then moved by the origin
  // 15 and 18 are painted but 19 is not, so the rectangle covers the half-open span 15 … 19.
  EXPECT_EQ(PixelAt(surface, 15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 18, 18), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 19, 19), 0u);
  // The doubling no longer applies: 0 … 1 plus 10 covers pixel 10 only, where a doubled rectangle
  // would also reach pixel 11.
  surface.MoveOrigin(0, 0, 1);  // the origin transform comes back
  r.Rectangle(0, 0, 1, 1);
  EXPECT_EQ(PixelAt(surface, 10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 11, 11), 0u);
}

// Builds a 40 × 30 shape at (0, 0) whose four corners are equal. Each corner takes Radius twice,
// then Curvature and Kind in that field order.
TCornerShape Shape(uint8_t Kind, double Radius, double Curvature) {
  TCornerShape shape;
  shape.Left = 0;
  shape.Top = 0;
  shape.Right = 40;
  shape.Bottom = 30;
  for (auto& corner : shape.Corners) corner = {Radius, Radius, Curvature, Kind};
  return shape;
}

TEST(CornerPaths, HitTestsFollowTheCornerKinds) {
  struct TCase {
    const char* Name;
    TCornerShape Shape;
    bool Corner, Centre, EdgeMiddle;
  };
  // Corner samples (1, 1) and (38, 28) sit near opposite corners. A chamfer or round corner of
  // radius 10 cuts them away, while the pad corner of curvature 0.92 still covers them.
  const TCase cases[] = {
      {"square", Shape(0, 0, 1), true, true, true},
      {"chamfer", Shape(0, 10, 1), false, true, true},
      {"round", Shape(1, 10, 1), false, true, true},
      {"pad: nearly square two-curve corners", Shape(12, 10, 0.92), true, true, true},
  };
  TDIB surface(50, 50);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(surface.HitTestShape(c.Shape, 1, 1), c.Corner);
    EXPECT_EQ(surface.HitTestShape(c.Shape, 38, 28), c.Corner);
    EXPECT_EQ(surface.HitTestShape(c.Shape, 20, 15), c.Centre);
    EXPECT_EQ(surface.HitTestShape(c.Shape, 20, 1), c.EdgeMiddle);
    // x = 45 is beyond Right = 40, so every kind must miss.
    EXPECT_FALSE(surface.HitTestShape(c.Shape, 45, 15));
  }
}

TEST(CornerPaths, RoundCornersOfCurvatureOneAreQuarterCircles) {
  TDIB surface(50, 50);
  const TCornerShape shape = Shape(1, 10, 1);
  // Points well inside and outside the circle of radius 10 about (10, 10): the hit test asks
  // about the whole pixel cell at the point.
  for (int i = 0; i < 8; ++i) {
    // Angles run from π to π × 23/16. The points therefore sweep from straight left of (10, 10)
    // toward smaller y, across the arc of the corner at (0, 0).
    const double a = 3.141592653589793 * (1 + i / 16.0);
    SCOPED_TRACE(i);
    EXPECT_TRUE(surface.HitTestShape(shape, 10 + 8 * std::cos(a), 10 + 8 * std::sin(a)));
    EXPECT_FALSE(surface.HitTestShape(shape, 10 + 12 * std::cos(a), 10 + 12 * std::sin(a)));
  }
}

TEST(Chevron, FillsAroundItsPointAndStaysSmall) {
  TDIB surface(40, 40);
  // Only bounds are checked: between 10 and 200 painted pixels, with the far corner (0, 0) left
  // empty.
  surface.DrawChevron(20, 20, 10, 1, 0.5, 3 * 3.141592653589793 / 2, 0xFF0000FF, 0);
  const int32_t drawn = CountNot(surface, 0);
  EXPECT_GT(drawn, 10);
  EXPECT_LT(drawn, 200);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
  // TColor order: red in the low byte shows as red in the pixel.
  bool red = false;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) red |= PixelAt(surface, x, y) == 0xFFFF0000u;
  EXPECT_TRUE(red);
}

}  // namespace

#include "graphics/CornerStyles.h"

namespace {

// Every style is put on all four corners of a 100 × 40 rectangle at scale 2. Each corner must then
// give the row's radii, curvature and kind, and outward styles leave Left and Right at the
// rectangle's sides.
TEST(CornerStyles, MapToKindRadiiAndCurvature) {
  struct TCase {
    TBtnCornerStyle Style;
    double Rx, Ry, Curvature;
    uint8_t Kind;
  };
  // A 100 × 40 rectangle at scale 2: a = 50, c = 20, m = 20.
  const TCase cases[] = {
      {BC_Square, 0, 0, 1, 0},
      {BC_Rounded_Medium, 7, 7, 1, 1},
      {BC_Rounded_Full, 20, 20, 1, 1},
      {BC_Balloon_Full, 50, 20, 0.5, 1},
      {BC_Pad_Medium, 18, 18, 0.84, 13},
      {BC_Bulge_H, 8, 20, 2.0 / 3, 1},
      {BC_Drop_H, 40.0 / 3, 20, 1, 1},
      {BC_Arrow_Out_H, 16, 20, 0.225, 2},
      {BC_Skew_H, 40 * 0.6590990320875273, 40, 0.3, 8},
      {BC_SharpSkew_V, 100, 50, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    const TBtnCornerStyle styles[4] = {c.Style, c.Style, c.Style, c.Style};
    const TCornerShape shape = CornerShapeFromStyles(0, 0, 100, 40, styles, 2);
    for (const auto& corner : shape.Corners) {
      EXPECT_DOUBLE_EQ(corner.Rx, c.Rx);
      EXPECT_DOUBLE_EQ(corner.Ry, c.Ry);
      EXPECT_DOUBLE_EQ(corner.Curvature, c.Curvature);
      EXPECT_EQ(corner.Kind, c.Kind);
    }
    EXPECT_EQ(shape.Left, 0);
    EXPECT_EQ(shape.Right, 100);
  }
}

TEST(CornerStyles, InwardStylesMoveTheirSide) {
  // Corners 0 and 3 carry the inward drop. The checks expect Left to move in by 40 / 3, corner 0
  // to get an Rx of −40 / 3, and Right to stay.
  const TBtnCornerStyle dropLeft[4] = {BC_Drop_In_H, BC_Square, BC_Square, BC_Drop_In_H};
  const TCornerShape drop = CornerShapeFromStyles(0, 0, 100, 40, dropLeft, 1);
  EXPECT_DOUBLE_EQ(drop.Left, 40.0 / 3);
  EXPECT_DOUBLE_EQ(drop.Corners[0].Rx, -40.0 / 3);
  EXPECT_EQ(drop.Right, 100);
  const TBtnCornerStyle arrowRight[4] = {BC_Square, BC_Arrow_In_H, BC_Arrow_In_H, BC_Square};
  const TCornerShape arrow = CornerShapeFromStyles(0, 0, 100, 40, arrowRight, 1);
  EXPECT_DOUBLE_EQ(arrow.Corners[1].Rx, -7 + 0.15);  // Round(−0.3709 × 20) + 0.15
  // Right moves in by the size of the corner's Rx: 7 − 0.15 = 6.85.
  EXPECT_DOUBLE_EQ(arrow.Right, 100 - 6.85);
  EXPECT_EQ(arrow.Left, 0);
}

}  // namespace
