// The shared animation values and FramePeriod over screen configurations.

#include <gtest/gtest.h>

#include <cmath>

#include "FrameworkTestSupport.h"
#include "framework/QuickTimers.h"

namespace {

// Each expected value is 1 - 0.01^(Interval / T), with T = 137.5 for factor 128 and 68.75 for
// factor 64, so halving the factor halves T. A factor of zero or below expects exactly 1.
// EXPECT_EQ compares the floats bit for bit, so the cast of the double must equal
// SmoothingCoefficient exactly.
TEST(TimingValues, SmoothingCoefficientTable) {
  struct TCase {
    int32_t Interval, Factor;
    float Coefficient;
  } cases[] = {
      {16, 128, static_cast<float>(1 - std::pow(0.01, 16 / 137.5))},
      {8, 128, static_cast<float>(1 - std::pow(0.01, 8 / 137.5))},
      {16, 64, static_cast<float>(1 - std::pow(0.01, 16 / 68.75))},
      {16, 0, 1.0f},
      {16, -5, 1.0f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Interval << " ms, factor " << c.Factor);
    SetSmoothingFactor(c.Factor);
    SetAnimInterval(c.Interval);
    EXPECT_EQ(SmoothingCoefficient, c.Coefficient);
  }
  // Worked number: 16 / 137.5 = 0.1164, and 0.01 raised to that is 0.585, so the coefficient is
  // about 0.415. This pair also leaves the factor at 128 and the interval at 16 after the negative
  // case.
  SetSmoothingFactor(128);
  SetAnimInterval(16);
  EXPECT_NEAR(SmoothingCoefficient, 0.415, 0.001);
}

TEST(TimingValues, TickDecayWithoutADelivery) {
  EXPECT_EQ(TickDecay(0.5), 0.0);
  EXPECT_EQ(TickDecay(0), 0.0);
  EXPECT_EQ(TickDecay(600), 1.0);
}

// A compositor rate, when set, wins over the mode's refreshHz: 59.94 (60000 / 1001) behaves like
// 60. The 30 Hz compositor is passed over for the 75 Hz mode. Every case without a usable
// compositor expects negative periods.
TEST(TimingValues, FramePeriodOverScreenConfigurations) {
  WinSysSelectBackend(WsBackendHeadless);
  struct TCase {
    const char* Name;
    uint32_t Numerator, Denominator, RefreshHz;
    int32_t One, Two;
  } cases[] = {
      {"compositor 60", 60, 1, 60, 16, 33},
      {"compositor 144", 144, 1, 144, 12, 26},
      {"compositor 240", 240, 1, 240, 8, 16},
      {"compositor 59.94", 60000, 1001, 60, 16, 33},
      {"compositor 165", 165, 1, 165, 12, 24},
      {"compositor 30 falls through", 30, 1, 75, -13, -26},
      {"mode 144", 0, 0, 144, -13, -27},
      {"mode 120", 0, 0, 120, -16, -33},
      {"mode 75", 0, 0, 75, -13, -26},
      {"mode 50", 0, 0, 50, -20, -40},
      {"mode 48", 0, 0, 48, -16, -33},
      {"none", 0, 0, 0, -16, -33},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    THeadlessScreen screen;
    screen.Screen.refreshHz = c.RefreshHz;
    // Only cases with a numerator install a compositor; the others leave the screen's refreshHz
    // alone to decide.
    if (c.Numerator) WinSysHeadlessSetCompositor(&screen.Screen, c.Numerator, c.Denominator);
    screen.Apply();
    EXPECT_EQ(FramePeriod(0), c.One);
    EXPECT_EQ(FramePeriod(1), c.Two);
  }
}

}  // namespace
