// The knob under fingers: its first finger drags it (twice the mouse rate, a sideways finger
// counting less), a second does nothing; zoom and rotate turn it, a pan drags it like the mouse,
// a two-finger tap resets it.
#include <cmath>

#include "controls/CommonQuickControls_Wheel.h"
#include "controls/CommonQuickControls_WheelRelocation.h"
#include "framework/TouchTools.h"

namespace {

// A finger's travel counts twice a mouse's.
constexpr double TouchRate = 2;
// Zoom travel per pixel of spread, rotate travel per radian.
constexpr double ZoomRate = 0.5, RotateRate = 64;

// The knob keeps a finger's last position in its first two User slots, in hundredths.
void KeepPosition(TTouchContact& Contact) {
  Contact.User[0] = static_cast<int32_t>(std::lround(Contact.X * 100));
  Contact.User[1] = static_cast<int32_t>(std::lround(Contact.Y * 100));
}

}  // namespace

void TCustomWheel::DoTouch() {
  TTouchEngine& engine = TouchEngine();
  const TShiftState shift = FullShift(0) | ssTouch;
  for (int32_t index = 0; index < engine.Count(); ++index) {
    TTouchContact& contact = engine.Contact(index);
    if (!contact.IsFirst()) continue;  // only the first finger drags
    if (contact.IsDown()) {
      KeepPosition(contact);
      if (FDragState != 0) continue;
      if ((shift & ssAlt) && HasDefault()) {
        ResetToDefault();
        continue;
      }
      SetPressed(true);
      FDragState = -1;
      FCrossSum = 0;
      BeginWheelDrag();
      if (FLinkedWheel) FLinkedWheel->BeginWheelDrag();
      if (FFXWhen == FX_OnOver) SetFx(true);
      continue;
    }
    if (FDragState != -1) continue;
    const double scale = DisplayScale();
    double main = (contact.User[1] - contact.Y * 100) / 100 * TouchRate / scale;   // up is positive
    double cross = (contact.X * 100 - contact.User[0]) / 100 * TouchRate / scale;  // right is positive
    KeepPosition(contact);
    if (FOptions & wwFlipOrientation) std::swap(main, cross);
    if (!FLinkedWheel) {
      // A finger that wanders sideways counts less: half per 200 pixels beyond 12.
      FCrossSum += cross;
      const double sideways = std::fabs(FCrossSum / TouchRate);
      if (sideways > 12) main *= std::pow(2.0, -(sideways - 12) / 200);
    }
    if (main != 0) MoveBy(main, shift);
    if (FLinkedWheel && cross != 0) FLinkedWheel->MoveBy(cross, shift);
    if (contact.IsUp()) {
      if (FValue != FStartValue || (FOptions & wwNeedRelease)) Release();
      SetPressed(false);
      FDragState = 0;
      if (FFXWhen == FX_OnOver) SetFx(false);
    }
  }
  TCustomSelector::DoTouch();
}

void TCustomWheel::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  TCustomSelector::DoGesture(EventInfo, Handled);
  if (Handled) return;
  Handled = true;
  const bool begin = EventInfo.Flags & gfBegin, end = EventInfo.Flags & gfEnd;
  const TShiftState shift = FullShift(0) | ssTouch;
  switch (EventInfo.GestureID) {
    case igiZoom:
    case igiRotate: {
      const double at = EventInfo.GestureID == igiZoom ? EventInfo.Distance : EventInfo.Angle;
      if (begin) {
        SetPressed(true);
        BeginWheelDrag();
        FGestureLast = at;
      } else if (!FPressed) {
        return;
      }
      const double travel = EventInfo.GestureID == igiZoom ? (at - FGestureLast) * ZoomRate
                                                           : (FGestureLast - at) * RotateRate;
      FGestureLast = at;
      if (travel != 0) MoveBy(travel, shift);
      if (end) {
        if (FValue != FStartValue || (FOptions & wwNeedRelease)) Release();
        SetPressed(false);
      }
      return;
    }
    case igiPan: {
      if (begin) {
        if (FDragState != 0) return;
        const TPoint start = ClientToScreen(EventInfo.Location);
        if (!StartRelocation(TopLevelWindow(*this), WsPOINT{start.X, start.Y}, shift)) return;
        SetPressed(true);
        FDragState = 1;
        BeginWheelDrag();
        FGestureLast = EventInfo.Location.Y;
      } else if (FDragState != 1) {
        return;
      }
      const double travel = -(EventInfo.Location.Y - FGestureLast) / DisplayScale();
      FGestureLast = EventInfo.Location.Y;
      if (travel != 0) MoveBy(travel, shift);
      if (end) {
        SetPressed(false);
        FDragState = 0;
        EndRelocation();
      }
      return;
    }
    case igiTwoFingerTap:
      ResetToDefault();
      return;
    default:
      Handled = false;
      return;
  }
}
