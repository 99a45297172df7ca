/*
 * Completes mouse shift states with Alt from the key state and a touch or pen mark read from the
 * message, and implements the shared value model's non-virtual parts: whether animations may run,
 * range writes, the default, and reset to that default.
 */
#include "controls/CommonQuickControls_Selector.h"

#include "platform/toolkit/WinControl.h"

namespace {

// The mark the window system puts into the extra information of pen and touch input; the
// touch bit tells the two apart.
constexpr uintptr_t PointerSignature = 0xFF515700;
constexpr uintptr_t PointerSignatureMask = 0xFFFFFF00;

}  // namespace

TShiftState PointerKindOfMessage() {
  const uintptr_t extra = WsGetMessageExtraInfo();
  if (IsTouchSignature(extra)) return ssTouch;
  // Touch is tested first, so a message carrying the touch mark never reports ssPen.
  return (extra & PointerSignatureMask) == PointerSignature ? ssPen : 0;
}

TShiftState FullShift(TShiftState MessageShift) {
  return MessageShift | (WsGetKeyState(WsVK_MENU) < 0 ? ssAlt : 0) | PointerKindOfMessage();
}

TCustomSelector::TCustomSelector(TComponent* AOwner) : TQuickGraphicControl(AOwner) {}

bool TCustomSelector::MayAnimate() const {
  TWinControl* parent = Parent();
  return !InState(csLoading) && parent && Visible() && parent->HandleAllocated() &&
         WsIsWindowVisible(parent->Handle());
}

void TCustomSelector::SetDefaultValue(int32_t Value) { FDefaultValue = Value; }

// Writes one bound without touching the other or the value; Max − Min may come out negative when
// the bounds cross.
int32_t TCustomSelector::SetRange(int32_t Index, int32_t Value) {
  (Index == 0 ? FMin : FMax) = Value;
  return FMax - FMin;
}

void TCustomSelector::SetHighVisibility(THighVisibilityMode Value) { FHighVisibility = Value; }

void TCustomSelector::ResetToDefault() {
  if (!HasDefault()) return;
  // Notify is true, so OnChange fires only if the value actually moved, while Release below fires
  // either way.
  SetValueEx(FDefaultValue, true);
  Release();
}
