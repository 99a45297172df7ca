#pragma once
// The animation values of a menu level, per tick of the shared animation timer: an item's hover
// glow and sub-menu arrow bounce, the opening slide, and the fading flash of the chosen item.

#include <cstdint>

// The per-tick factor that leaves 1 % after T ms: 0.01 ^ (Interval / T).
double MenuDecayFactor(double IntervalMs, double T);

struct TMenuItemMotion {
  double ArrowBounce = 0;  // 1 when a sub-menu opens, decaying to 0
  double HoverLevel = 0;   // rises to 1.75 × Scale while hot, falls back to 0
};
// Advances an item by Ticks ticks of IntervalMs. Answers whether it still moves (it leaves the
// animation list otherwise).
bool StepItemMotion(TMenuItemMotion& Motion, bool HotAndEnabled, float Scale, double IntervalMs, int32_t Ticks);

// The opening slide: starts at 1 with an animation level of 3 or more, else 0.
double InitialOpenAnim(int32_t AnimationLevel);
// Decays with the 200 ms factor; 0 below 2^-16.
double StepOpenAnim(double OpenAnim, double IntervalMs, int32_t Ticks);

struct TMenuSlide {
  double T = 0;            // 0 … 1: how far the item still has to come
  double XOffset = 0;      // of the item's content
  int32_t IconOpacity = 0;
  int32_t CaptionOpacity = 0;
};
// An item ending at ItemBottom in a window of WindowHeight: items further down slide further.
TMenuSlide MenuItemSlide(double OpenAnim, int32_t ItemBottom, int32_t WindowHeight, float Scale, double HoverLevel);

// The flash window's alpha after Ticks ticks, from A0; 0 or below ends it. Only even tick counts
// are applied to the window.
int32_t FlashAlpha(int32_t Ticks, double IntervalMs, int32_t A0);
inline bool FlashAlphaApplies(int32_t Ticks) { return Ticks % 2 == 0; }

// The weight of the hot background over the menu background while the glow rises (animation
// level above 2): 176 plus up to 80.
int32_t HotGlowWeight(double HoverLevel, float Scale);
// How far the sub-menu arrow stands out from its place, in pixels.
double ArrowBounceOffset(double ArrowBounce, float Scale);
