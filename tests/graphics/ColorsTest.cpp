/*
 * Exact-value checks on small hand-worked inputs for the colour helpers and for the rectangle and
 * integer helpers. Colours are packed 32-bit values, and the fourth byte is handled apart from the
 * channels.
 */
#include "graphics/Colors.h"
#include "graphics/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Red() takes the low byte of the colour.
uint32_t Red(TColor C) { return C & 0xFF; }

// Subtracting 64 from 0x3F, 0x20 and 0x10 clamps each channel to 0, and adding 32 to 0xF0 clamps
// at 0xFF.
TEST(Colors, OffsetColorClampsEachChannelAndKeepsTheFourthByte) {
  EXPECT_EQ(OffsetColor(0xAA3F2010u, -64), 0xAA000000u);
  EXPECT_EQ(OffsetColor(0x55F0F0F0u, 32), 0x55FFFFFFu);
  EXPECT_EQ(OffsetColor(0x00102030u, 5), 0x00152535u);
}

// The weight goes to a and the rest to b: (255 × 128 + 0 × 128) / 256 = 127.5, which floors to 127
// in either order.
TEST(Colors, MixColorFloorsTowardMinusInfinity) {
  EXPECT_EQ(Red(MixColor(0x000000FF, 0x00000000, 128)), 127u);
  EXPECT_EQ(Red(MixColor(0x00000000, 0x000000FF, 128)), 127u);
  EXPECT_EQ(MixColor(0x11223344, 0xAA556677, 256), 0xAA223344u);  // the fourth byte is b's
  EXPECT_EQ(MixColor(0x11223344, 0xAA556677, 0), 0xAA556677u);
}

TEST(Colors, LumaWeights) {
  EXPECT_EQ(Luma(0x00FFFFFF), 255);
  EXPECT_EQ(Luma(0x0000FF00), 149);
  EXPECT_EQ(Luma(0), 0);
}

// Each channel moves by the level: 0x80 − 20 = 0x6C and 0x80 + 20 = 0x94.
TEST(Colors, ContrastPairOffsetsByTheScaledLuma) {
  const TContrastPair pair = ContrastPair(0x00808080, 40);
  // luma fraction 128/256 × 40 = 20 (to float32 precision)
  EXPECT_NEAR(pair.Level, 20.0f, 0.1f);
  EXPECT_EQ(pair.Dark, 0x006C6C6Cu);
  EXPECT_EQ(pair.Light, 0x00949494u);
}

TEST(Colors, DarkenAgainstReachesTheLowerReducedLuma) {
  // Against black with amountX 0 the target luma is 0: a grey darkens to black.
  EXPECT_EQ(DarkenAgainst(0x00808080, 0x00000000, 0, 0), 0xFF000000u);
  // Against itself with no reduction nothing changes but the fourth byte.
  EXPECT_EQ(DarkenAgainst(0x00406080, 0x00406080, 0, 0), 0xFF406080u);
}

// HSLToColor takes hue, then lightness, then saturation. Greys come out with both hue and
// saturation at 0.
TEST(Colors, HslRoundTripsPrimariesAndGreys) {
  const TColor colours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00808080, 0x00FFFFFF, 0x00000000, 0x00336699};
  for (TColor c : colours) {
    SCOPED_TRACE(testing::Message() << std::hex << c);
    const THsl hsl = ColorToHSL(c);
    EXPECT_EQ(HSLToColor(hsl.H, hsl.L, hsl.S), c);
  }
  const THsl grey = ColorToHSL(0x00808080);
  EXPECT_EQ(grey.S, 0.0f);
  EXPECT_EQ(grey.H, 0.0f);
  const THsl blue = ColorToHSL(0x00FF0000);
  EXPECT_NEAR(blue.H, 2.0f / 3, 1e-6);
}

// The grey's lightness is (0x33 + 0x99) / 2 = 102.
TEST(Colors, TintWithZeroSaturationGivesAGreyOfTheLightness) {
  const TColor tinted = TintColor(0x00336699, 0x000000FF, 0);
  const uint32_t r = tinted & 0xFF, g = (tinted >> 8) & 0xFF, b = (tinted >> 16) & 0xFF;
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
  EXPECT_NEAR(static_cast<double>(r), (0x33 + 0x99) / 2.0, 1.0);
}

// SwapRB exchanges the low and third bytes. SaturationTable is offset by 256, so index 256 + v
// gives v, with clamping to 0 below and to 255 at index 768.
TEST(Colors, SwapRBAndSaturationTable) {
  EXPECT_EQ(SwapRB(0x11223344u), 0x11443322u);
  EXPECT_EQ(SaturationTable[0], 0);
  EXPECT_EQ(SaturationTable[256 + 100], 100);
  EXPECT_EQ(SaturationTable[768], 255);
}

// InflateRect(1, −1) widens both sides by 1 and narrows the top and bottom by 1. MulDiv64 must
// give an exact result even when A × B exceeds 64 bits.
TEST(Geometry, RectHelpers) {
  TRect r = {0, 0, 10, 10};
  EXPECT_TRUE(RectsIntersect(r, {9, 9, 20, 20}));
  EXPECT_FALSE(RectsIntersect(r, {10, 0, 20, 10}));  // right is exclusive
  OffsetRect(r, 2, 3);
  EXPECT_EQ(r, (TRect{2, 3, 12, 13}));
  InflateRect(r, 1, -1);
  EXPECT_EQ(r, (TRect{1, 4, 13, 12}));
  EXPECT_EQ(MulDiv64(INT64_MAX / 2, 4, 8), INT64_MAX / 4);
  EXPECT_EQ(MulDiv64(-7, 1, 2), -3);  // toward zero
  EXPECT_EQ(Clamp(-5, 0, 9), 0);
  EXPECT_EQ(Min3(3, 1, 2), 1);
  EXPECT_EQ(Max3(3, 1, 2), 3);
}

}  // namespace
