// Animation values of a menu level per tick: hover glow, arrow bounce, opening slide and flash.

#include <gtest/gtest.h>

#include <cmath>

#include "menus/MenuAnimation.h"

namespace {

TEST(MenuAnimation, HoverAndArrowBounce) {
  // An interval equal to the decay time leaves 1 % of the distance.
  EXPECT_NEAR(MenuDecayFactor(750, 750), 0.01, 1e-12);
  constexpr double interval = 15;  // 50 ticks make 750 ms, 20 ticks 300 ms
  TMenuItemMotion oneByOne, atOnce;
  oneByOne.ArrowBounce = atOnce.ArrowBounce = 1;
  // Fifty single ticks and one step of 50 ticks must land on the same values, checked in the loop
  // below.
  for (int tick = 0; tick < 50; ++tick) EXPECT_TRUE(StepItemMotion(oneByOne, true, 1, interval, 1));
  EXPECT_TRUE(StepItemMotion(atOnce, true, 1, interval, 50));
  for (const TMenuItemMotion* motion : {&oneByOne, &atOnce}) {
    // At scale 1 the hover level heads for 1.75. The arrow bounce starts at 1 and falls to 1 %
    // over the same 750 ms.
    EXPECT_NEAR(motion->HoverLevel, 1.75 * 0.99, 1e-9) << "99 % of the way in 750 ms";
    EXPECT_NEAR(motion->ArrowBounce, 0.01, 1e-9);
  }

  // Start and Expected are written as {ArrowBounce, HoverLevel}, and Moving is what StepItemMotion
  // is expected to return.
  struct TCase {
    const char* Name;
    TMenuItemMotion Start;
    bool Hot;
    float Scale;
    int32_t Ticks;
    TMenuItemMotion Expected;
    bool Moving;
  };
  // 1.75 − 0.0009 is within 1/1024 (about 0.00098) of 1.75, so the glow lands on 1.75 and
  // StepItemMotion reports no motion. A cold glow of 1.75 over 20 ticks of 15 ms loses 99 %,
  // leaving 0.0175.
  const TCase cases[] = {
      {"the glow snaps to its full height", {0, 1.75 - 0.0009}, true, 1, 1, {0, 1.75}, false},
      {"at scale 2 the glow goes twice as high", {0, 0}, true, 2, 50, {0, 3.5 * 0.99}, true},
      {"a cold item falls to 1 % in 300 ms", {0, 1.75}, false, 1, 20, {0, 0.0175}, true},
      {"and to 0 below 1/1024", {0, 0.001}, false, 1, 1, {0, 0}, false},
      {"the bounce ends below 1/1024 while the glow stays full", {0.001, 1.75}, true, 1, 1, {0, 1.75}, false},
      {"a bounce keeps a full glow moving", {0.5, 1.75}, true, 1, 50, {0.005, 1.75}, true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TMenuItemMotion motion = test.Start;
    EXPECT_EQ(StepItemMotion(motion, test.Hot, test.Scale, interval, test.Ticks), test.Moving);
    EXPECT_NEAR(motion.ArrowBounce, test.Expected.ArrowBounce, 1e-9);
    EXPECT_NEAR(motion.HoverLevel, test.Expected.HoverLevel, 1e-9);
  }
}

TEST(MenuAnimation, OpeningSlide) {
  // Only the level count differs: 3 starts the slide at 1, and 2 starts it settled at 0.
  EXPECT_EQ(InitialOpenAnim(3), 1);
  EXPECT_EQ(InitialOpenAnim(2), 0);
  // 10 ticks of 20 ms take 1 down to 0.01. One tick multiplies 1/60000 (just above 2^−16) by
  // 0.01^0.1 ≈ 0.63, which lands below 2^−16, so 0 is expected.
  EXPECT_NEAR(StepOpenAnim(1, 20, 10), 0.01, 1e-12) << "1 % after 200 ms";
  EXPECT_EQ(StepOpenAnim(1.0 / 60000, 20, 1), 0) << "gone below 2^-16";

  struct TCase {
    const char* Name;
    double OpenAnim;
    int32_t Bottom, WindowHeight;
    float Scale;
    double Hover;
    TMenuSlide Expected;
  };
  // Expected is {T, XOffset, IconOpacity, CaptionOpacity}. In the sliding rows XOffset is −√T × 5
  // × Scale, and T at 1 gives both opacities 0. Once settled, XOffset equals the hover level.
  const TCase cases[] = {
      {"a quarter down a short window", 1, 64, 100, 1, 0, {0.4, -std::sqrt(0.4) * 5, 81, 98}},
      {"half down: all the way out", 1, 128, 100, 1, 0, {1, -5, 0, 0}},
      {"a tall window slides by its own height", 1, 250, 1000, 1, 0, {0.4, -std::sqrt(0.4) * 5, 81, 98}},
      {"at scale 2 the floor height doubles", 1, 128, 100, 2, 0, {0.4, -std::sqrt(0.4) * 10, 81, 98}},
      {"settled: only the glow moves it", 0, 128, 100, 1, 1.5, {0, 1.5, 226, 272}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const TMenuSlide slide = MenuItemSlide(test.OpenAnim, test.Bottom, test.WindowHeight, test.Scale, test.Hover);
    EXPECT_NEAR(slide.T, test.Expected.T, 1e-9);
    EXPECT_NEAR(slide.XOffset, test.Expected.XOffset, 1e-9);
    EXPECT_EQ(slide.IconOpacity, test.Expected.IconOpacity);
    EXPECT_EQ(slide.CaptionOpacity, test.Expected.CaptionOpacity);
  }
}

TEST(MenuAnimation, FlashGlowAndArrow) {
  struct TCase {
    int32_t Ticks;
    double Interval;
    int32_t Alpha;
  };
  // Rows are Ticks, Interval and the expected alpha from 255. Only ticks × interval matters here:
  // 576 ms leaves 4, and 1152 ms leaves 0, however it is split.
  const TCase flash[] = {{0, 16, 255}, {36, 16, 4}, {72, 16, 0}, {1, 1152, 0}, {2, 576, 0}, {1, 576, 4}};
  for (const TCase& test : flash) {
    SCOPED_TRACE(::testing::Message() << test.Ticks << " × " << test.Interval);
    EXPECT_EQ(FlashAlpha(test.Ticks, test.Interval, 255), test.Alpha);
  }
  EXPECT_EQ(FlashAlpha(0, 16, 200), 200) << "starts at the window's own alpha";
  // Among these values, 0 and 4 apply the flash alpha, and 3 does not.
  EXPECT_TRUE(FlashAlphaApplies(0));
  EXPECT_FALSE(FlashAlphaApplies(3));
  EXPECT_TRUE(FlashAlphaApplies(4));

  // The weight runs from 176 with no glow to 256 at full glow. At scale 2 full glow is 3.5, so
  // 1.75 is half-way: (176 + 256) / 2 = 216.
  EXPECT_EQ(HotGlowWeight(0, 1), 176);
  EXPECT_EQ(HotGlowWeight(1.75, 1), 256);
  EXPECT_EQ(HotGlowWeight(1.75, 2), 216) << "half-way at scale 2";
  // At scale 2 the offset is 0 at bounce 0.5 and 6 at bounce 1. At scale 1 it is 3 at bounce 0.
  EXPECT_DOUBLE_EQ(ArrowBounceOffset(0, 1), 3);
  EXPECT_DOUBLE_EQ(ArrowBounceOffset(0.5, 2), 0);
  EXPECT_DOUBLE_EQ(ArrowBounceOffset(1, 2), 6);
}

}  // namespace
