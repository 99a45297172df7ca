#pragma once
// Helpers the quick control classes share; not for other code.

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"

// The flags that change what a paint list holds.
constexpr uint32_t PaintListFlags = qcTransparent | qcPaintRoot | qcSkipPaintList | qcOverlay;
// Not loading, with a visible parent window, itself visible: a fade can run.
bool CanAnimate(const TControl& Control);
// Stores a paint opacity: invalidates the outside rectangle in the root and, when the opacity
// crosses 256 or 0 on an opaque or container control, the paint list.
void StorePaintAlpha(TControl& Control, int32_t& Field, int32_t Value);
// csOpaque and csQuickTransparent in step with qcTransparent.
uint32_t StyleForFlags(uint32_t Style, uint32_t Flags);
// A solid control has the standard mouse events; one that is not stays silent.
uint32_t StyleForSolid(uint32_t Style, bool Solid);
uint32_t WithFlag(uint32_t Flags, uint32_t Bit, bool Value);
// Clears the process-wide slots that remember Control (it is being destroyed).
void ForgetControl(TControl* Control);
// A control joining a quick parent scales by the parent's metrics.
void AdoptParentMetrics(TQuickControlCanvasEx& Canvas, TWinControl* Parent);
// The cursor property of Control changed: shown at once while the pointer is over it, unless
// another control holds the mouse capture.
void ShowNewCursor(TControl& Control);
// A right press: remembered for the context menu unless it came from touch on a csTouch control.
void RememberRightPress(TControl& Control);
// After the parent's tablet options changed: a control whose flicks fall back to keys takes no
// interactive gesture and passes none to its parent.
void DropGesturesForFlickKeys(TControl& Control);

// Runs the disabled-look fade of Control (a quick control with FadeStep and SetPaintAlpha).
template <typename TQuick>
void SetFadeShown(TQuick& Control, TFadeState& Fade, bool Value) {
  if (Value == Fade.ShowsDisabled()) return;
  Fade.On = Value;
  auto step = MakeEvent<&TQuick::FadeStep>(&Control);
  if (!CanAnimate(Control)) {
    Fade.S = Value ? 1.0f : 0.0f;
    Control.SetPaintAlpha(Fade.Alpha());
    UnregisterAnim(step);
    return;
  }
  RegisterAnim(step, true);
}

// One fade tick: unregisters at the end, then shows the new opacity.
template <typename TQuick>
void StepFade(TQuick& Control, TFadeState& Fade) {
  if (Fade.Step()) UnregisterAnim(MakeEvent<&TQuick::FadeStep>(&Control));
  Control.SetPaintAlpha(Fade.Alpha());
}

// Surface and context shifted together by (Dx, Dy) for as long as the guard lives.
class TShiftedOrigin {
 public:
  TShiftedOrigin(WsHDC DC, TDIB* Surface, int32_t Dx, int32_t Dy)
      : FDC(DC), FSurface(Surface), FDx(Dx), FDy(Dy) {
    if (FDC) WsOffsetViewportOrgEx(FDC, Dx, Dy, nullptr);
    if (FSurface) FSurface->MoveOrigin(Dx, Dy);
  }
  ~TShiftedOrigin() {
    if (FDC) WsOffsetViewportOrgEx(FDC, -FDx, -FDy, nullptr);
    if (FSurface) FSurface->MoveOrigin(-FDx, -FDy);
  }
  TShiftedOrigin(const TShiftedOrigin&) = delete;
  TShiftedOrigin& operator=(const TShiftedOrigin&) = delete;

 private:
  WsHDC FDC;
  TDIB* FSurface;
  int32_t FDx, FDy;
};

// The rectangles of Region within Bounds (Region is cut to Bounds).
std::vector<TRect> RegionRects(WsHRGN Region, const TRect& Bounds);
// The clip box of DC in its logical coordinates.
TRect ClipBox(WsHDC DC);
// A pooled section of P's size whose origin maps P's coordinates onto it.
TDIB* AcquireScratchFor(const TRect& P);
