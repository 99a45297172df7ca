/*
 * Turns ticks of the shared animation timer into a menu's animation values. Each moving value is
 * multiplied by a decay factor raised to the number of ticks, so several ticks taken at once move
 * it as far as the same ticks taken one by one. A value that comes within Settled of its rest is
 * snapped there, which lets StepItemMotion report when an item has stopped. The remaining
 * functions map the current values to offsets, opacities and weights for painting.
 */
#include "menus/MenuAnimation.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickTimers.h"
#include "graphics/QuickFont.h"

namespace {

// A geometric decay never reaches its end on its own; below this distance a value snaps to it, so
// the exact comparisons with 0 and full can end the animation.
constexpr double Settled = 1.0 / 1024;

}  // namespace

double MenuDecayFactor(double IntervalMs, double T) { return DecayFactor(IntervalMs, T); }

bool StepItemMotion(TMenuItemMotion& Motion, bool HotAndEnabled, float Scale, double IntervalMs, int32_t Ticks) {
  // Raising to Ticks lets a late frame with Ticks 3 apply the factor three times in one call.
  const double slow = std::pow(MenuDecayFactor(IntervalMs, 750), Ticks);
  const double fast = std::pow(MenuDecayFactor(IntervalMs, 300), Ticks);
  Motion.ArrowBounce *= slow;
  if (Motion.ArrowBounce < Settled) Motion.ArrowBounce = 0;
  const double full = 1.75 * Scale;
  if (HotAndEnabled) {
    // Keeps slow of the remaining distance to full: with Scale 1 (full 1.75), HoverLevel 0 and
    // slow 0.9, the level becomes 0.175.
    Motion.HoverLevel = full + (Motion.HoverLevel - full) * slow;
    if (std::abs(full - Motion.HoverLevel) < Settled) Motion.HoverLevel = full;
  } else {
    Motion.HoverLevel *= fast;
    if (Motion.HoverLevel < Settled) Motion.HoverLevel = 0;
  }
  // StepItemMotion returns true while either the bounce or the hover level has not reached its
  // rest.
  const bool hoverSettled = Motion.HoverLevel == 0 || Motion.HoverLevel == full;
  return !(Motion.ArrowBounce == 0 && hoverSettled);
}

double InitialOpenAnim(int32_t AnimationLevel) { return AnimationLevel >= 3 ? 1 : 0; }

double StepOpenAnim(double OpenAnim, double IntervalMs, int32_t Ticks) {
  const double next = OpenAnim * std::pow(MenuDecayFactor(IntervalMs, 200), Ticks);
  // The cut at 2^-16 ends the slide instead of decaying for ever.
  return next < 1.0 / 65536 ? 0 : next;
}

TMenuSlide MenuItemSlide(double OpenAnim, int32_t ItemBottom, int32_t WindowHeight, float Scale, double HoverLevel) {
  // The height is at least 256 × Scale, so the items of a short window slide less.
  const double h = std::max<double>(WindowHeight, Scale * 256.0);
  // An item ending at the window's bottom gets depth 4, and one ending at a quarter of it gets
  // depth 1; with OpenAnim 1 these give T 6.4, clamped to 1, and T 0.4.
  const double depth = 4.0 * ItemBottom / h;
  TMenuSlide slide;
  slide.T = std::clamp(OpenAnim * 0.4 * depth * depth, 0.0, 1.0);
  slide.XOffset = HoverLevel - std::sqrt(slide.T) * 5 * Scale;
  // Opacity falls with the square of the remaining slide: T 0.4 leaves 0.36, giving icon 81 and
  // caption 98.
  const double left = (1 - slide.T) * (1 - slide.T);
  slide.IconOpacity = RoundToInt32(left * 226);
  slide.CaptionOpacity = RoundToInt32(left * 272);
  return slide;
}

int32_t FlashAlpha(int32_t Ticks, double IntervalMs, int32_t A0) {
  // c is 1 at tick 0 and reaches 0 after 1152 ms; (5001^c − 1) / 5000 maps it from 1 to 0, so the
  // alpha starts at A0 and turns negative once c is below 0.
  const double c = 1 - Ticks * IntervalMs / 1152;
  return RoundToInt32((std::pow(5001.0, c) - 1) * A0 / 5000);
}

// HoverLevel 0 gives 176; the full level 1.75 × Scale gives 256.
int32_t HotGlowWeight(double HoverLevel, float Scale) { return 176 + RoundToInt32(HoverLevel * 80 / (1.75 * Scale)); }

// With Scale 1, bounce 1 gives 3 pixels, 0.5 gives 0 and 0 gives 3 again, so the arrow swings out
// and back as the bounce decays.
double ArrowBounceOffset(double ArrowBounce, float Scale) { return std::abs(6 * ArrowBounce - 3) * Scale; }
