// Coverage of the anti-aliased software primitives: inside full, outside untouched, edges partial
// and symmetric.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SurfaceTestSupport.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFF;

// The blue channel at (x, y) of a surface drawn white on transparent black: the weight written.
int32_t Weight(const TDIB& Surface, int32_t X, int32_t Y) { return Channel(PixelAt(Surface, X, Y), 0); }

// Checks the mirror symmetry of a drawing about the centre (C, C) in both axes and the diagonal.
void ExpectSymmetric(const TDIB& Surface, int32_t C) {
  for (int32_t y = 0; y <= 2 * C; ++y)
    for (int32_t x = 0; x <= 2 * C; ++x) {
      ASSERT_EQ(PixelAt(Surface, x, y), PixelAt(Surface, 2 * C - x, y)) << x << "," << y;
      ASSERT_EQ(PixelAt(Surface, x, y), PixelAt(Surface, x, 2 * C - y)) << x << "," << y;
      ASSERT_EQ(PixelAt(Surface, x, y), PixelAt(Surface, y, x)) << x << "," << y;
    }
}

TEST(DrawDisc, RadiusTenIsFullInsideNineAndEmptyAtTen) {
  TDIB surface(32, 32);
  surface.DrawDisc(15, 15, 0, 10, White, 1.0);
  for (int32_t d = 0; d <= 9; ++d) EXPECT_EQ(PixelAt(surface, 15 + d, 15), White) << d;
  EXPECT_EQ(PixelAt(surface, 25, 15), 0u);
  EXPECT_EQ(PixelAt(surface, 5, 15), 0u);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
  const int32_t edge = Weight(surface, 15 + 7, 15 + 7);  // distance 9.9: partial
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  ExpectSymmetric(surface, 15);
}

TEST(DrawDisc, RingsLeaveTheirHoleBothWays) {
  struct TCase {
    int32_t Inner, Outer;
  };
  for (const TCase c : {TCase{11, 13}, TCase{4, 10}}) {  // span form (thin ring) and box form
    SCOPED_TRACE(c.Inner);
    TDIB surface(32, 32);
    surface.DrawDisc(15, 15, c.Inner, c.Outer, White, 1.0);
    EXPECT_EQ(PixelAt(surface, 15, 15), 0u);
    EXPECT_EQ(PixelAt(surface, 15 + c.Inner - 2, 15), 0u);
    EXPECT_GT(Weight(surface, 15 + (c.Inner + c.Outer) / 2, 15), 200);
    EXPECT_EQ(PixelAt(surface, 15 + c.Outer + 1, 15), 0u);
    ExpectSymmetric(surface, 15);
  }
}

TEST(DrawDisc, StaysInsideTheClipAndFollowsTheOrigin) {
  TDIB surface(32, 32);
  surface.MoveOrigin(10, 10);
  surface.SetClip({-10, -10, 0, 22});  // the left half of the disc
  surface.DrawDisc(5, 5, 0, 8, White, 1.0);
  EXPECT_EQ(PixelAt(surface, 15, 15), 0u);  // centre: right of the clip
  EXPECT_EQ(PixelAt(surface, 9, 15), White);
  EXPECT_EQ(CountNot(surface, 0) > 0, true);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 10; x < 32; ++x) ASSERT_EQ(PixelAt(surface, x, y), 0u);
}

TEST(DrawLineAA, EqualEndsDrawARoundDot) {
  TDIB surface(21, 21);
  surface.DrawLineAA(10, 10, 10, 10, 4, White, 0, 1.0);
  EXPECT_EQ(PixelAt(surface, 10, 10), White);
  EXPECT_EQ(PixelAt(surface, 13, 10), White);
  EXPECT_EQ(PixelAt(surface, 15, 10), 0u);
  EXPECT_EQ(PixelAt(surface, 13, 13), 0u);  // distance 4.24: outside the dot
  ExpectSymmetric(surface, 10);
}

TEST(DrawLineAA, HalfWidthBandAndTrimmedEnds) {
  TDIB surface(40, 20);
  surface.DrawLineAA(5, 10, 35, 10, 1, White, 0, 1.0);
  EXPECT_EQ(PixelAt(surface, 20, 10), White);
  EXPECT_EQ(PixelAt(surface, 20, 12), 0u);
  EXPECT_EQ(PixelAt(surface, 5, 10), White);
  TDIB trimmed(40, 20);
  trimmed.DrawLineAA(5, 10, 35, 10, 4, White, 0xFF00FF00u, 1.0);  // both ends shortened by 4
  EXPECT_EQ(PixelAt(trimmed, 9, 10), White);
  EXPECT_EQ(PixelAt(trimmed, 3, 10), 0u);
  EXPECT_EQ(PixelAt(trimmed, 36, 10), 0u);
  TDIB diagonal(30, 30);
  diagonal.DrawLineAA(5, 5, 25, 25, 1.5, White, 0, 0.5);
  EXPECT_NEAR(Weight(diagonal, 15, 15), 128, 1);  // opacity halves the weight
  EXPECT_EQ(PixelAt(diagonal, 15, 20), 0u);
  EXPECT_EQ(PixelAt(diagonal, 20, 15), PixelAt(diagonal, 15, 20));
}

TEST(GlowAndFade, ProfilesRiseAndFallWhereTheyShould) {
  TDIB glow(41, 41);
  glow.DrawGlowRing(20, 20, 10, 20, White, 1.0, 4);
  EXPECT_EQ(PixelAt(glow, 20, 20), 0u);  // inside the inner radius
  EXPECT_GT(Weight(glow, 31, 20), Weight(glow, 36, 20));  // fading outward
  EXPECT_EQ(PixelAt(glow, 20, 41 - 1), 0u);
  ExpectSymmetric(glow, 20);
  TDIB fade(41, 41);
  fade.DrawRadialFade(20, 20, 5, 15, White, 1.0, false);
  EXPECT_EQ(PixelAt(fade, 20, 20), 0u);
  EXPECT_LT(Weight(fade, 26, 20), Weight(fade, 32, 20));  // rising outward
  EXPECT_EQ(PixelAt(fade, 36, 20), 0u);
  TDIB steep(41, 41);
  steep.DrawRadialFade(20, 20, 5, 15, White, 1.0, true);
  EXPECT_LT(Weight(steep, 30, 20), Weight(fade, 30, 20));
}

TEST(EllipseLight, AspectStretchesVerticallyAndAddsInAdditiveMode) {
  TDIB surface(41, 41);
  surface.DrawEllipseLight(20, 20, 10, 2, White, 1.0, 0);
  EXPECT_EQ(PixelAt(surface, 20, 20), White);
  EXPECT_EQ(PixelAt(surface, 31, 20), 0u);
  EXPECT_GT(Weight(surface, 20, 35), 0);  // 15 below: inside because of the aspect
  TDIB additive(41, 41);
  Fill(additive, 0x10101010);
  additive.SetPixelMode(pmAdd);
  additive.DrawEllipseLight(20, 20, 10, 1, 0x80808080, 1.0, 0);
  EXPECT_EQ(PixelAt(additive, 20, 20), 0x90909090u);  // 256 × 128 / 256 added to every channel
  EXPECT_EQ(PixelAt(additive, 0, 0), 0x10101010u);
}

TEST(EllipseLight, GradientModeMultipliesByTheAlphaByte) {
  // F = A + i × 256 with A the alpha byte: 0x40 outside the light quarters a channel
  // (the blue byte 0xFF must not count); at the centre (i = 1) it becomes (64 + 256) / 256.
  TDIB surface(41, 41);
  Fill(surface, 0xFF808080);
  surface.SetPixelMode(pmGradient);
  surface.DrawEllipseLight(20, 20, 10, 1, 0x400000FF, 1.0, 0);
  EXPECT_NEAR(Channel(PixelAt(surface, 0, 0), 1), 0x80 * 0x40 / 256, 1);
  EXPECT_NEAR(Channel(PixelAt(surface, 20, 20), 1), std::min(255, 0x80 * (0x40 + 256) / 256), 1);
}

TEST(AngularPattern, AdditiveGreyAddsTheWeightItselfToEveryChannel) {
  for (uint32_t grey : {0xFFFFFFFFu, 0x80808080u, 0x20202020u}) {
    SCOPED_TRACE(grey);
    TDIB surface(41, 41);
    Fill(surface, 0x10101010);
    surface.SetPixelMode(pmAdd);
    surface.DrawAngularPattern(20, 20, 0, 15, grey, 0.25, 0, 0, 0, 0, 0, 0);  // weight 64 inside
    EXPECT_EQ(PixelAt(surface, 20, 10), 0x50505050u);
    EXPECT_EQ(PixelAt(surface, 0, 0), 0x10101010u);
  }
}

TEST(AngularPattern, NoRepeatsGiveFullWeightAndRepeatsModulate) {
  TDIB flat(41, 41);
  flat.DrawAngularPattern(20, 20, 0, 15, White, 1.0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(PixelAt(flat, 20, 10), White);
  EXPECT_EQ(PixelAt(flat, 10, 20), White);
  TDIB striped(41, 41);
  striped.DrawAngularPattern(20, 20, 0, 15, White, 1.0, 4, 0, 0, 0, 0, 0);
  int32_t low = 255, high = 0;
  for (int32_t i = 0; i < 64; ++i) {
    const double a = i * 2 * 3.141592653589793 / 64;
    const int32_t w = Weight(striped, 20 + static_cast<int32_t>(std::lround(10 * std::cos(a))),
                             20 + static_cast<int32_t>(std::lround(10 * std::sin(a))));
    low = std::min(low, w);
    high = std::max(high, w);
  }
  EXPECT_LT(low, 30);
  EXPECT_GT(high, 220);
  EXPECT_EQ(PixelAt(striped, 20, 36), 0u);
}

TEST(ShadeVignette, IdentityAtTheCentreDarkeningOutward) {
  TDIB surface(41, 41);
  Fill(surface, 0xFFC0C0C0);
  // Alpha byte 0 and lightness 1: F = 256 (unchanged) at the centre, 0 at the radius.
  surface.ShadeVignette(surface.BoundsRect(), 20, 20, 20, 1, 0x00000000, 1.0);
  EXPECT_EQ(PixelAt(surface, 20, 20), 0xFFC0C0C0u);
  EXPECT_LT(Channel(PixelAt(surface, 30, 20), 0), 0xC0);
  EXPECT_GT(Channel(PixelAt(surface, 30, 20), 0), Channel(PixelAt(surface, 38, 20), 0));
  EXPECT_EQ(Channel(PixelAt(surface, 0, 0), 0), 0);
}

}  // namespace

// 24-bit surfaces are shaded a pixel at a time, 32-bit ones mostly four at a time: over the same
// colours both must give the same red, green and blue bytes, whatever the clip's start and width
// and also where the factor is too large for the four-pixel path.
TEST(ShadeVignette, FourPixelsAtATimeMatchOneAtATime) {
  const struct {
    const char* Name;
    TRect Area;
    double Lightness;
  } cases[] = {
      {"whole surface", {0, 0, 67, 23}, 0.6},
      {"odd start and width", {3, 2, 62, 21}, 0.6},
      {"factors beyond 16 bits", {1, 0, 66, 23}, 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDIB packed(67, 23, 32), wide(67, 23, 24);
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 67; ++x) {
        const uint8_t rgb[3] = {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(255 - x * 3),
                                static_cast<uint8_t>(y * 11 + x)};
        std::memcpy(packed.PixelAddress(x, y), rgb, 3);
        packed.PixelAddress(x, y)[3] = 0xFF;
        std::memcpy(wide.PixelAddress(x, y), rgb, 3);
      }
    for (TDIB* surface : {&packed, &wide}) surface->ShadeVignette(c.Area, 30.5, -4, 52, 0.7, 0xA0000000, c.Lightness);
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 67; ++x)
        ASSERT_EQ(std::memcmp(packed.PixelAddress(x, y), wide.PixelAddress(x, y), 3), 0) << x << "," << y;
  }
}
