#pragma once
// The translucency of menu levels: the mode the settings and the compositor allow, the alpha of
// every open level against the level under the mouse, and one step of a level's fade towards
// its target alpha.

#include <cstdint>
#include <vector>

// 0: opaque; 1: translucent windows without a compositor; 2: translucent and animated, composed.
int32_t MenuTransparencyMode(int32_t MenuTransparencySetting, int32_t AnimationLevel, bool CompositorAvailable,
                             bool Composing);

// The alphas of Levels open levels (index 0 the top level); Under is the level under the mouse
// (-1: none). In a mode above 0 the levels take Alpha; with MultiAlphaBlend the levels above the
// one under the mouse take AlphaStep less each, never below AlphaStep.
std::vector<int32_t> LevelAlphas(int32_t Levels, int32_t Under, int32_t Mode, bool MultiAlphaBlend, int32_t Alpha,
                                 int32_t AlphaStep);

// The per-tick factor of a fade: 0.01 ^ (Interval / T), T = 400 ms rising and 1800 ms falling.
double AlphaFadeFactor(double IntervalMs, bool Rising);
// After Ticks ticks: Target + (Current - Target) * max(0, 1 - (1 - Factor) * Ticks). One tick
// keeps Factor of the distance; the step (1 - Factor) multiplies the ticks: a late frame catches
// up in proportion, not exponentially, and never stands still.
double StepAlpha(double Current, double Target, double Factor, int32_t Ticks);
