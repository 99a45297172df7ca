#pragma once
// TCustomSelector: the integer value model every value control of the editor shares (knobs, cell
// selectors, buttons): a range, a value, an optional default, OnChange and OnRelease. Code writes
// of Value never fire; only user actions and resets do. The base draws nothing and handles no
// input. UI thread only.

#include <cstdint>

#include "framework/QuickControls.h"

// DefaultValue when a control has no default: resets do nothing.
constexpr int32_t NoDefaultValue = 2147483647;

// Shift-state bits of the controls, besides the window system's WsMK_ flags. Touch and pen are
// our own marks, added from the message's extra information.
constexpr TShiftState ssLeft = WsMK_LBUTTON;
constexpr TShiftState ssRight = WsMK_RBUTTON;
constexpr TShiftState ssMiddle = WsMK_MBUTTON;
constexpr TShiftState ssShift = WsMK_SHIFT;
constexpr TShiftState ssCtrl = WsMK_CONTROL;
constexpr TShiftState ssAlt = WsMK_ALT;
constexpr TShiftState ssTouch = 1u << 16;
constexpr TShiftState ssPen = 1u << 17;

// ssTouch or ssPen for the mouse message being handled, from its extra information.
TShiftState PointerKindOfMessage();
// A mouse message's shift state completed: Alt from the key state (mouse messages do not carry
// it) and the pointer kind.
TShiftState FullShift(TShiftState MessageShift);

enum THighVisibilityMode { HV_Off, HV_Always, HV_OnDown };

class TCustomSelector : public TQuickGraphicControl {
 public:
  explicit TCustomSelector(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  void SetMin(int32_t Value) { SetRange(0, Value); }
  void SetMax(int32_t Value) { SetRange(1, Value); }
  int32_t Value() const { return FValue; }
  // Code writes never fire OnChange or OnRelease.
  void SetValue(int32_t Value) { SetValueEx(Value, false); }
  int32_t DefaultValue() const { return FDefaultValue; }
  bool HasDefault() const { return FDefaultValue != NoDefaultValue; }
  THighVisibilityMode HighVisibility() const { return FHighVisibility; }
  // Free for the owner; the control never reads it.
  intptr_t TagEx = 0;

  virtual void SetDefaultValue(int32_t Value);
  // Index 0 writes Min, 1 writes Max; answers Max − Min. Neither re-clamps, repaints nor fires.
  virtual int32_t SetRange(int32_t Index, int32_t Value);
  virtual void SetHighVisibility(THighVisibilityMode Value);
  // Brings Value into range, stores it, updates the display; fires only when Notify and the
  // stored value changed.
  virtual void SetValueEx(int32_t Value, bool Notify) = 0;
  // Without a default nothing; otherwise SetValueEx(default, notify) and then OnRelease, also
  // when the value did not change.
  virtual void ResetToDefault();

  TNotifyEvent OnChange;
  TNotifyEvent OnRelease;

 protected:
  void Change() { OnChange(this); }
  void Release() { OnRelease(this); }
  // Not loading, visible, on a shown parent window: glides and fades may run; otherwise they
  // jump to their end.
  bool MayAnimate() const;

  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FValue = 0;
  int32_t FDefaultValue = NoDefaultValue;
  THighVisibilityMode FHighVisibility = HV_OnDown;
};
