// Level translucency: the mode from the settings and the compositor, the alphas of the open
// levels against the level under the mouse, and the fade's steps.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "menus/MenuAlpha.h"

namespace {

TEST(MenuAlpha, TransparencyMode) {
  struct TCase {
    int32_t Setting, Level;
    bool Available, Composing;
    int32_t Mode;
  };
  // Each row is Setting, Level, Available, Composing and the expected mode. Among these rows, only
  // Setting 1 with Level 2 and neither flag gives 1, and only Level 1 with both flags gives 2.
  const TCase cases[] = {
      {0, 2, true, true, 0},   {1, 0, true, true, 0},  {1, -1, false, false, 0},
      {1, 2, false, false, 1}, {1, 2, true, false, 0}, {1, 1, true, true, 2},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.Setting << " " << test.Level << " " << test.Available << " "
                                      << test.Composing);
    EXPECT_EQ(MenuTransparencyMode(test.Setting, test.Level, test.Available, test.Composing), test.Mode);
  }
}

TEST(MenuAlpha, LevelsAgainstTheLevelUnderTheMouse) {
  struct TCase {
    const char* Name;
    int32_t Levels, Under, Mode;
    bool Multi;
    std::vector<int32_t> Alphas;
  };
  // Rows give levels, the level under the mouse, mode, multi blend and the expected alphas, with
  // Alpha 251 and step 40 passed below. In "the deepest under the mouse", level 2 keeps 251 and
  // each parent loses 40 more: 211, then 171. In "never below the step", 51 − 40 would give 11, so
  // 40 is expected instead.
  const TCase cases[] = {
      {"opaque mode", 3, 2, 0, true, {255, 255, 255}},
      {"translucent, no multi blend", 3, 2, 2, false, {251, 251, 251}},
      {"the deepest under the mouse: its parents fade by steps", 3, 2, 2, true, {171, 211, 251}},
      {"the middle under the mouse: the deeper level keeps Alpha", 3, 1, 1, true, {211, 251, 251}},
      {"the top under the mouse", 3, 0, 2, true, {251, 251, 251}},
      {"no level under the mouse", 3, -1, 2, true, {251, 251, 251}},
      {"never below the step", 8, 7, 2, true, {40, 40, 51, 91, 131, 171, 211, 251}},
      {"no levels", 0, -1, 2, true, {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_EQ(LevelAlphas(test.Levels, test.Under, test.Mode, test.Multi, 251, 40), test.Alphas);
  }
}

TEST(MenuAlpha, FadeSteps) {
  // Both expectations are 0.01 raised to the interval over a time of 400 ms (when true) or 1800 ms
  // (when false). So 16 ms gives 0.01^(16/400) = 0.01^0.04, and 100 ms gives 0.01^0.25.
  EXPECT_NEAR(AlphaFadeFactor(400, true), 0.01, 1e-12);
  EXPECT_NEAR(AlphaFadeFactor(1800, false), 0.01, 1e-12);
  const double frame = AlphaFadeFactor(16, true), slow = AlphaFadeFactor(100, true);
  EXPECT_NEAR(frame, std::pow(0.01, 0.04), 1e-12);
  EXPECT_NEAR(slow, std::pow(0.01, 0.25), 1e-12);
  struct TCase {
    const char* Name;
    double Current, Target, Factor;
    int32_t Ticks;
    double Expected;
  };
  // The expected value is Target − (Target − Current) × (1 − Ticks × (1 − Factor)). For 0.9 over 2
  // ticks that is 151 × 0.8, not 151 × 0.81. With frame ≈ 0.83, 100 ticks make Ticks × (1 − frame)
  // exceed 1, and the target itself is expected.
  const TCase cases[] = {
      {"one tick", 100, 251, frame, 1, 251 - 151 * frame},
      {"falling", 251, 211, frame, 1, 211 + 40 * frame},
      {"the step times the ticks, not raised to them", 100, 251, 0.9, 2, 251 - 151 * 0.8},
      {"a late frame moves on in proportion", 100, 251, frame, 2, 251 - 151 * (1 - 2 * (1 - frame))},
      {"a very late frame arrives", 100, 251, frame, 100, 251},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_NEAR(StepAlpha(test.Current, test.Target, test.Factor, test.Ticks), test.Expected, 1e-9);
  }
}

}  // namespace
