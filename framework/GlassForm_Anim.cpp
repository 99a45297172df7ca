// The vector form's animations: the glow while sized, the focus fade and the show sweep, all in
// one step on the shared animation timer.

#include <algorithm>
#include <cmath>

#include "framework/GlassForm.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"

namespace {

// A level rising toward 1 or falling toward 0 by the tick's decay, snapping within 1/4096.
float Approach(float Level, bool Up, double RiseMs, double FallMs) {
  if (Up) {
    const double h = (Level - 1.0) * TickDecay(RiseMs) + 1.0;
    return h >= 4095.0 / 4096.0 ? 1.0f : static_cast<float>(h);
  }
  const double h = Level * TickDecay(FallMs);
  return h <= 1.0 / 4096.0 ? 0.0f : static_cast<float>(h);
}

}  // namespace

void TVectorForm::SetSizingFlag(bool Value) {
  if (InState(csLoading) || Value == FSizingFlag || AnimationLevel < 2) return;
  FSizingFlag = Value;
  StartAnimation();
}

void TVectorForm::StartAnimation() {
  if (FAnimating) return;
  FAnimating = RegisterAnim(MakeEvent<&TVectorForm::AnimStep>(this), false);
}

void TVectorForm::StartSweep() {
  if (FShowProgress != 1 || NCBorder().Top <= 0) return;
  FShowProgress = 0;
  StartAnimation();
}

bool TVectorForm::SetActiveLevel(float Value) {
  if (Value == FActiveLevel) return false;
  FActiveLevel = Value;
  // The whole form, its caption and its children change colour with the level.
  Invalidate();
  TellCaptionLevel(FActiveLevel);
  const TColor back = GetBackColor();
  for (int32_t i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCOLORCHANGED, 1, back);
  OnFocusFX(this);
  return true;
}

void TVectorForm::AnimStep() {
  if (FSizingLevel != (FSizingFlag ? 1.0f : 0.0f)) FSizingLevel = Approach(FSizingLevel, FSizingFlag, 200, 300);
  const float target = FNcActive ? 1.0f : 0.0f;
  const float active = (Options() & wpNoFocusAnim) || FActiveLevel == target
                           ? target
                           : Approach(FActiveLevel, FNcActive, 300, 600);
  if (FShowProgress < 1) {
    const int32_t elapsed = AnimTimer() ? AnimTimer()->ElapsedMs() : AnimInterval;
    FShowProgress = std::min(1.0f, FShowProgress + static_cast<float>(elapsed) / 900.0f);
  }
  if (!SetActiveLevel(active)) InvalidateFrameStrips();

  const bool settled = FSizingLevel == (FSizingFlag ? 1.0f : 0.0f) &&
                       FActiveLevel == (FNcActive ? 1.0f : 0.0f) && FShowProgress >= 1;
  if (settled) {
    UnregisterAnim(MakeEvent<&TVectorForm::AnimStep>(this));
    FAnimating = false;
  }
}

void TVectorForm::InvalidateFrameStrips() {
  const int32_t b = Metrics()->ThinLineWidth, w = Width(), h = Height();
  const TBorderWidths& nc = NCBorder();
  // The grip lies in the bottom-right border: that side repaints as wide as the border.
  const int32_t far = Sizable() ? std::max({nc.Right, nc.Bottom, b}) : b;
  InvalidateRect({0, 0, w, b});
  InvalidateRect({0, 0, b, h});
  InvalidateRect({0, h - far, w, h});
  InvalidateRect({w - far, 0, w, h});
}
