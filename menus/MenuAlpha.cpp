#include "menus/MenuAlpha.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickTimers.h"

int32_t MenuTransparencyMode(int32_t MenuTransparencySetting, int32_t AnimationLevel, bool CompositorAvailable,
                             bool Composing) {
  if (MenuTransparencySetting == 0 || AnimationLevel <= 0) return 0;
  if (!CompositorAvailable) return 1;
  return Composing ? 2 : 0;
}

std::vector<int32_t> LevelAlphas(int32_t Levels, int32_t Under, int32_t Mode, bool MultiAlphaBlend, int32_t Alpha,
                                 int32_t AlphaStep) {
  std::vector<int32_t> alphas(static_cast<size_t>(std::max(Levels, 0)));
  int32_t a = 255;
  bool passed = false;
  for (int32_t level = Levels - 1; level >= 0; --level) {
    if (Mode > 0 && !passed)
      a = Alpha;
    else if (passed)
      a = std::max(a - AlphaStep, AlphaStep);
    alphas[static_cast<size_t>(level)] = a;
    if (Mode > 0 && MultiAlphaBlend && level == Under) passed = true;
  }
  return alphas;
}

double AlphaFadeFactor(double IntervalMs, bool Rising) { return DecayFactor(IntervalMs, Rising ? 400 : 1800); }

double StepAlpha(double Current, double Target, double Factor, int32_t Ticks) {
  // One tick keeps Factor of the distance; each tick more covers one more step of 1 - Factor, so a
  // late frame catches up in proportion and a very late one arrives.
  return Target + (Current - Target) * std::max(0.0, 1 - (1 - Factor) * Ticks);
}
