/*
 * Turns knob input into integer values: drags relocate the pointer and accumulate sub-steps with
 * pauses acting as dead zones, zone and side-button presses repeat steps on a timer, the wheel
 * steps or jumps to pauses, and middle, Alt or double-tap presses reset. Press chooses among
 * reset, jump, zone repeat and drag; MouseMove feeds the drag or recomputes the zone; KnobRelease
 * ends either and decides whether OnRelease fires. FDragState is 0 when idle, 1 while dragging, 2
 * for a zone press and 3 for a side-button press that also relocates. The drawn position glides
 * toward the value and the highlight fades on the shared animation ticks. TVectorWheel paints from
 * a snapshot of this state and keeps its paint extent and circular hit area in step with its look.
 */
#include "controls/CommonQuickControls_Wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "controls/CommonQuickControls_WheelRelocation.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/WinControl.h"

namespace {

// Highlight levels at which a fade turns (blinks) or ends.
constexpr float FxTurnHigh = 63.0f / 64.0f;
constexpr float FxTurnLow = 1.0f / 64.0f;
// Equals 1 − 1/2048, the mirror of FxEndLow at the top end.
constexpr float FxEndHigh = 0.99951171875f;
constexpr float FxEndLow = 1.0f / 2048.0f;
// The drawn position snaps to the target closer than this.
constexpr double SmoothSnap = 0.0005;
// wwDelayedChange fires OnRelease this long after the last drag movement.
constexpr int32_t DelayedChangeMs = 60;

// Answers −1, 0 or 1.
int32_t Sign(double Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); }

// Right Ctrl held alone lets a Ctrl press jump even outside an increment zone.
bool RightCtrlDown() { return WsGetKeyState(WsVK_RCONTROL) < 0; }

}  // namespace

// ---- TCustomWheel

TCustomWheel::TCustomWheel(TComponent* AOwner) : TCustomSelector(AOwner) {
  SetQuickFlags(QuickFlags() | qcNoFlicker);
  // Knobs start 29 by 29; the client and hot rectangles are rebuilt right after for that size.
  SetBounds(Left(), Top(), 29, 29);
  UpdateClientRect();
  SetParentColor(true);
  // Default range 0 to 65536; FInvSpan must follow every range change, so it is recomputed at
  // once.
  FMax = 65536;
  UpdateInvSpan();
  Touch().InteractiveGestures = igZoom | igRotate | igTwoFingerTap;
  Touch().InteractiveGestureOptions = igoParentPassthrough;
  Touch().TabletOptions = toPressAndHold;
}

TCustomWheel::~TCustomWheel() {
  // A knob destroyed while pressed ends its drag first: the pointer must come back.
  if (FDragState > 0) KnobRelease(0);
  // Removes the repeat timer and the animation registrations bound to this object, so no later
  // tick calls into it.
  StopRepeatFor(this);
  UnregisterAnimObject(this);
}

void TCustomWheel::SetOptions(TWheelOptions Value) {
  const TWheelOptions old = FOptions;
  FOptions = Value;
  // Turning the pause on re-applies the current default, which makes it the single pause.
  if ((Value & wwPause) && !(old & wwPause)) SetDefaultValue(FDefaultValue);
  // Switching the pause off takes the default's pause away with it.
  if (!(Value & wwPause) && (old & wwPause)) SetPauses({});
  // wwEndless changes the span by one slot, so the inverse span is refreshed with every option
  // change.
  UpdateInvSpan();
  Invalidate();
}

// Kept between 1 and 256, since MoveBy multiplies drags by it.
void TCustomWheel::SetSlowMotionDiv(int32_t Value) { FSlowMotionDiv = std::clamp(Value, 1, 256); }

void TCustomWheel::SetMouseButton(TMouseButton Value) {
  FMouseButton = Value;
  RebuildSlowMask();
}

// Ctrl or the mouse button other than the dragging one slows a drag; with none of them held,
// MoveBy multiplies the movement by FSlowMotionDiv. With speed 32 and divisor 4, a one-unit move
// adds 128 normally and 32 with Ctrl.
void TCustomWheel::RebuildSlowMask() { FSlowMask = ssCtrl | (FMouseButton == mbLeft ? ssRight : ssLeft); }

void TCustomWheel::SetHotSideX(int32_t Value) {
  FHotSideX = Value;
  UpdateClientRect();
}

void TCustomWheel::SetHotSideY(int32_t Value) {
  FHotSideY = Value;
  UpdateClientRect();
}

void TCustomWheel::UpdateClientRect() {
  TQuickGraphicControl::UpdateClientRect();
  const TRect r = TQuickGraphicControl::GetClientRect();
  // Grows the client rectangle by the hot sides on each edge: a 29-pixel-wide client with HotSideX
  // 3 becomes −3 to 32, 35 pixels.
  FHotRect = {r.Left - FHotSideX, r.Top - FHotSideY, r.Right + FHotSideX, r.Bottom + FHotSideY};
  // The parent finds the control under the pointer by the stored rectangle.
  SetClientArea(FHotRect);
}

void TCustomWheel::ChangeScale(int32_t M, int32_t D) {
  // The hot sides scale first, so the UpdateClientRect after the base call sees both the new size
  // and the new margins.
  FHotSideX = MulDivRound(FHotSideX, M, D);
  FHotSideY = MulDivRound(FHotSideY, M, D);
  TCustomSelector::ChangeScale(M, D);
  UpdateClientRect();
}

void TCustomWheel::SetLinkedWheel(TCustomWheel* Value) {
  if (Value == FLinkedWheel) return;
  if (FLinkedWheel) RemoveFreeNotification(FLinkedWheel);
  FLinkedWheel = Value;
  // Registers for removal notice, so Notification can clear the link when the other knob is
  // destroyed.
  if (FLinkedWheel) FreeNotification(FLinkedWheel);
}

void TCustomWheel::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent == FLinkedWheel) FLinkedWheel = nullptr;
  TCustomSelector::Notification(AComponent, Operation);
}

double TCustomWheel::DisplayScale() const {
  const TDispMetrics* metrics = QuickCanvas() ? QuickCanvas()->Metrics : nullptr;
  // Without a canvas or its metrics the scale is 1.0.
  return metrics ? metrics->Scale : 1.0;
}

void TCustomWheel::UpdateInvSpan() {
  // An endless knob wraps past Max to Min, so Max takes a slot of its own: 0 to 7 spans 8 and
  // FInvSpan is 0.125, against 7 when not endless. A span of zero or less gives 0.
  const double span = static_cast<double>(FMax) + ((FOptions & wwEndless) ? 1 : 0) - FMin;
  FInvSpan = span > 0 ? 1 / span : 0;
}

// ---- Value model

void TCustomWheel::SetValueEx(int32_t Value, bool Notify) {
  // With FMin above FMax the result is FMin.
  const int32_t v = std::max(FMin, std::min(FMax, Value));
  if (v == FValue) {
    // The drawn position is still brought to the target, which may lag after a range or option
    // change even though the value stays.
    UpdateDisplay();
    return;
  }
  FValue = v;
  UpdateDisplay();
  if (Notify) Change();
}

void TCustomWheel::SetValueClamped(int32_t NewValue, bool Notify, bool KeepSmoothing) {
  int64_t v = NewValue;
  if (FOptions & wwEndless) {
    const int64_t n = static_cast<int64_t>(FMax) - FMin + 1;
    // Wraps into Min..Max: with Min 0 and Max 9, n is 10 and −3 gives (655357 % 10 + 10) % 10 = 7.
    // Adding n·65536 first keeps most operands non-negative; the outer + n and % n handle any that
    // are not.
    if (n > 0) v = ((v + n * 65536 - FMin) % n + n) % n + FMin;
  } else {
    // std::max guards an inverted range, where the value ends up at FMin.
    v = std::clamp<int64_t>(v, FMin, std::max(FMin, FMax));
  }
  const TWheelOptions saved = FOptions;
  // Without KeepSmoothing the glide is stopped and smoothing switched off just for the SetValueEx
  // call, so the knob jumps; the saved options come back afterwards.
  if (!KeepSmoothing) {
    FOptions &= ~wwSmoothing;
    UnregisterAnim(MakeEvent<&TCustomWheel::SmoothTick>(this));
  }
  SetValueEx(static_cast<int32_t>(v), Notify);
  FOptions = saved;
}

void TCustomWheel::SetDefaultValue(int32_t Value) {
  TCustomSelector::SetDefaultValue(Value);
  // With wwPause the default becomes the only pause, replacing any pauses set before; a cleared
  // default clears them.
  if (!(FOptions & wwPause)) return;
  if (HasDefault()) {
    const int32_t pause[] = {Value};
    SetPauses(pause);
  } else {
    SetPauses({});
  }
}

int32_t TCustomWheel::SetRange(int32_t Index, int32_t Value) {
  // The base stores the bound; the inverse span is refreshed here, with no re-clamp of the value.
  const int32_t span = TCustomSelector::SetRange(Index, Value);
  UpdateInvSpan();
  return span;
}

// Fires OnChange and keeps any running glide.
void TCustomWheel::StepValue(int32_t Delta) { SetValueClamped(FValue + Delta, true, true); }

void TCustomWheel::SetPauses(std::span<const int32_t> Values) {
  FPauses.assign(Values.begin(), Values.end());
  Invalidate();
}

void TCustomWheel::Loaded() {
  TCustomSelector::Loaded();
  // Ranges wider than 32 always glide once loaded, whatever the stored options say; 0 to 65536
  // qualifies, 0 to 10 does not.
  if (static_cast<int64_t>(FMax) - FMin > 32) FOptions |= wwSmoothing;
  UpdateInvSpan();
  UpdateDisplay();
}

// ---- Drawn position

void TCustomWheel::UpdateDisplay() {
  const double target = Target();
  if (FDisplayPos == target) return;
  // Glides only with wwSmoothing, a positive SmoothingFactor and MayAnimate; otherwise the
  // position jumps to the target.
  if ((FOptions & wwSmoothing) && SmoothingFactor > 0 && MayAnimate())
    RegisterAnim(MakeEvent<&TCustomWheel::SmoothTick>(this), false);
  else
    SetDisplayPos(target);
}

void TCustomWheel::SmoothTick() {
  ISharedAnimTimer* timer = AnimTimer();
  // Runs one step per elapsed timer tick, so missed frames are caught up.
  const int32_t frames = timer ? std::max(1, timer->ElapsedTicks()) : 1;
  const double k = SmoothingCoefficient;
  for (int32_t i = 0; i < frames; ++i) {
    const double target = Target();
    double d = target - FDisplayPos;
    // Endless knobs take the short way round: from 0.95 toward 0.05, d is −0.9 and becomes 0.1, so
    // the position climbs past 1 and wraps.
    if (FOptions & wwEndless) d -= std::nearbyint(d);
    // Within SmoothSnap of the target the glide ends on the exact target and unregisters itself.
    if (std::fabs(d) < SmoothSnap) {
      UnregisterAnim(MakeEvent<&TCustomWheel::SmoothTick>(this));
      SetDisplayPos(target);
      return;
    }
    double p = FDisplayPos + d * k;
    if (FOptions & wwEndless)
      p = (p + 1) - std::floor(p + 1);
    else
      p = std::clamp(p, 0.0, 1.0);
    SetDisplayPos(p);
  }
}

void TCustomWheel::SetDisplayPos(double Pos) {
  FDisplayPos = Pos;
  // With wwUpdateOnSmooth, OnChange fires for every drawn step as well, not only when the value
  // changes.
  if (FOptions & wwUpdateOnSmooth) Change();
  RepaintKnob();
}

// Base hooks: the whole control repaints, and no pause marks are reported; TVectorWheel overrides
// PauseMarkState.
void TCustomWheel::RepaintKnob() { Invalidate(); }

int32_t TCustomWheel::PauseMarkState() { return 0; }

// ---- Highlight

void TCustomWheel::SetPressed(bool Value) {
  // The highlight follows the press only for FX_OnPress, or for FX_OnOver with blinking on.
  if (Value == FPressed) return;
  FPressed = Value;
  if (FFXWhen != FX_OnDemand && (FFXWhen == FX_OnPress || FFXBlink != FX_NoBlink)) SetFx(Value);
}

void TCustomWheel::SetFx(bool On) {
  // Repeated requests and turning on while shown disabled do nothing.
  if (On == FFxTarget || (On && (FOptions & wwShowDisabled))) return;
  FFxTarget = On;
  // With animations off the level jumps to its end and any running fade stops.
  if (AnimationLevel <= 0) {
    FFxLevel = On ? 1.0f : 0.0f;
    UnregisterAnim(MakeEvent<&TCustomWheel::FxTick>(this));
    RepaintKnob();
    return;
  }
  RegisterAnim(MakeEvent<&TCustomWheel::FxTick>(this), true);
}

void TCustomWheel::FxTick() {
  const auto tick = MakeEvent<&TCustomWheel::FxTick>(this);
  if (FFxTarget) {
    // Rising, the gap to 1 shrinks by TickDecay(300) each tick; at FxTurnHigh a blinking highlight
    // turns down unless held by a press (FX_OnDemand always blinks), otherwise it settles at 1
    // past FxEndHigh.
    FFxLevel = static_cast<float>((FFxLevel - 1.0) * TickDecay(300) + 1.0);
    if (FFxLevel >= FxTurnHigh) {
      if (FFXBlink != FX_NoBlink && (!FPressed || FFXWhen == FX_OnDemand)) {
        FFxTarget = false;
      } else if (FFxLevel >= FxEndHigh) {
        FFxLevel = 1;
        UnregisterAnim(tick);
      }
    }
  } else {
    // Falling, the level shrinks by TickDecay(900); at FxTurnLow it turns up again while hovered
    // with FX_BlinkOnOver or while pressed, otherwise it settles at 0 below FxEndLow.
    FFxLevel = static_cast<float>(FFxLevel * TickDecay(900));
    if (FFxLevel <= FxTurnLow) {
      const bool goesOn = !(FOptions & wwShowDisabled) &&
                          ((FFXBlink == FX_BlinkOnOver && FMouseInside) || (FPressed && FFXWhen != FX_OnDemand));
      if (goesOn) {
        FFxTarget = true;
      } else if (FFxLevel <= FxEndLow) {
        FFxLevel = 0;
        UnregisterAnim(tick);
      }
    }
  }
  RepaintKnob();
}

// ---- Drag

void TCustomWheel::BeginWheelDrag() {
  // The accumulator counts sub-steps plus one pause width for each pause at or below the value, so
  // pauses already passed are counted as dead zones; a value exactly on a pause marks the drag as
  // starting there.
  FStartValue = FValue;
  FAccumulator = SubSteps(FValue);
  FStartedOnPause = false;
  if (FIgnorePauses) return;
  const double here = SubSteps(FValue);
  for (int32_t p : FPauses) {
    const double at = SubSteps(p);
    if (here >= at) FAccumulator += PauseWidth();
    if (here == at) FStartedOnPause = true;
  }
}

// Zero moves are ignored, so they neither refire the delayed release nor consume a starting pause.
void TCustomWheel::MoveBy(double Delta, TShiftState Shift) {
  if (Delta == 0) return;
  double x = Delta * FMoveSpeed;
  if (!(Shift & FSlowMask)) x *= FSlowMotionDiv;
  FAccumulator += x;
  if (FOptions & wwEndless) {
    // The endless period covers every step and every pause's width, so the accumulator wraps
    // exactly once round the dial.
    double period = (static_cast<double>(FMax) - FMin + 1) * StepUnits();
    if (!FIgnorePauses) period += PauseWidth() * static_cast<double>(FPauses.size());
    if (period > 0) {
      FAccumulator = std::fmod(FAccumulator, period);
      if (FAccumulator < 0) FAccumulator += period;
    }
  }
  if (FStartedOnPause) {
    // Leaving a pause downward skips it at once.
    if (x < 0) FAccumulator -= PauseWidth();
    FStartedOnPause = false;
  }
  double a = FAccumulator;
  if (!FIgnorePauses) {
    // Each passed pause subtracts its width; inside a pause's width the position sticks to it.
    // With a pause at 100 sub-steps and width 50, 120 reads as 100 and 170 as 120. The loop stops
    // at the first pause not passed, so it relies on pauses in ascending order.
    for (int32_t p : FPauses) {
      const double at = SubSteps(p);
      if (a >= at + PauseWidth()) {
        a -= PauseWidth();
      } else {
        if (a >= at) a = at;
        break;
      }
    }
  }
  const double steps = std::nearbyint(a / StepUnits());  // ties to even
  const int64_t v = static_cast<int64_t>(FMin) + static_cast<int64_t>(steps);
  // Touch drags and wwTweakSmoothing keep gliding; other drags jump to each new value.
  const bool keepSmoothing = (Shift & ssTouch) || (FOptions & wwTweakSmoothing);
  SetValueClamped(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), true, keepSmoothing);
  // Each move restarts the timer, so OnRelease fires once movement has paused for DelayedChangeMs.
  if (FOptions & wwDelayedChange) StartRepeat(DelayedChangeMs, MakeEvent<&TCustomWheel::DelayedChangeFired>(this));
}

// Stops its own timer, so it fires once per pause in movement.
void TCustomWheel::DelayedChangeFired(void*) {
  StopRepeat(MakeEvent<&TCustomWheel::DelayedChangeFired>(this));
  Release();
}

// ---- Increment presses

int32_t TCustomWheel::RepeatDelay(bool First) {
  // Ranges of 32 or less repeat slowly (240 then 60); wider ones repeat every 30.
  if (static_cast<int64_t>(FMax) - FMin <= 32) return First ? 240 : 60;
  return 30;
}

void TCustomWheel::RepeatStep(int32_t& Interval) {
  const int32_t d = FIncDirection;
  int32_t b = Sign(d);
  if (std::abs(d) > 1) {
    // Depth beyond 1 halves the interval for every 32·scale of extra depth; below 6 ms interval
    // and step are doubled together. At scale 1, Interval 30 and depth 97: 30·2⁻³ = 3.75, doubled
    // to 7.5 with b = 2, rounded to 8.
    double interval = Interval * std::pow(2.0, -(std::abs(d) - 1) / (32 * DisplayScale()));
    interval = std::max(interval, 1.0);
    while (interval < 6) {
      interval *= 2;
      b *= 2;
    }
    Interval = static_cast<int32_t>(std::nearbyint(interval));
  }
  // With b = 2 and speed 32 the step is 64 >> 4 = 4; it is never less than 1.
  const int32_t step = std::max(1, (std::abs(b) * FMoveSpeed) >> 4) * Sign(b);
  int64_t next = static_cast<int64_t>(FValue) + step;
  // A step that would cross FStartValue stops on it, so repeats pause at the value the press began
  // from.
  if (FStartValue != NoDefaultValue &&
      ((FValue < FStartValue && next > FStartValue) || (FValue > FStartValue && next < FStartValue)))
    next = FStartValue;
  const bool tweak = FOptions & wwTweakSmoothing;
  SetValueClamped(static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)), true, tweak);
}

void TCustomWheel::RepeatFired(void*) {
  // Later repeats use the short delay, shortened further by depth, and the timer takes the new
  // interval.
  int32_t interval = RepeatDelay(false);
  RepeatStep(interval);
  if (TQuickTimer* timer = RepeatTimer()) timer->SetInterval(interval);
}

// Base knobs have no increment zones.
int32_t TCustomWheel::IncZoneAt(int32_t) { return 0; }

void TCustomWheel::UpdateCursor() {
  TCursor wanted = FSavedCursor;
  if (FIncDirection != 0) {
    const bool horizontal = FOptions & wwFlipOrientation;
    wanted = FIncDirection > 0 ? (horizontal ? crIncreaseH : crIncreaseV)
                               : (horizontal ? crDecreaseH : crDecreaseV);
  }
  // FSettingCursor marks the change as the knob's own, so CM_CURSORCHANGED does not take a zone
  // cursor as the saved one.
  FSettingCursor = true;
  SetCursor(wanted);
  FSettingCursor = false;
}

// ---- Wheel steps

void TCustomWheel::StepBy(int32_t Units) {
  const int64_t c = static_cast<int64_t>(std::abs(Units)) * FMoveSpeed;
  // Eight units at speed 32 step 256 >> 4 = 16 values; any step moves at least one.
  int64_t target = static_cast<int64_t>(FValue) + Sign(Units) * std::max<int64_t>(1, c >> 4);
  // The first pause crossed stops the step.
  const int64_t low = std::min<int64_t>(FValue, target), high = std::max<int64_t>(FValue, target);
  int64_t nearest = target;
  // Of the pauses strictly between the current value and the target, the one nearest the current
  // value becomes the target.
  for (int32_t p : FPauses)
    if (p > low && p < high && std::abs(p - static_cast<int64_t>(FValue)) < std::abs(nearest - FValue)) nearest = p;
  SetValueClamped(static_cast<int32_t>(std::clamp<int64_t>(nearest, INT32_MIN, INT32_MAX)), true, true);
}

void TCustomWheel::StepToPause(int32_t Direction) {
  std::optional<int32_t> target;
  if (Direction <= 0) {
    for (int32_t p : FPauses)
      if (p < FValue) target = p;
    // Endless knobs wrap to the pause at the far end; with no pause in that direction the value
    // goes to Min or Max.
    if (!target && (FOptions & wwEndless) && !FPauses.empty()) target = FPauses.back();
    if (!target) target = FMin;
  } else {
    for (auto p = FPauses.rbegin(); p != FPauses.rend(); ++p)
      if (*p > FValue) target = *p;
    if (!target && (FOptions & wwEndless) && !FPauses.empty()) target = FPauses.front();
    if (!target) target = FMax;
  }
  SetValueClamped(*target, true, true);
}

bool TCustomWheel::DoMouseWheel(TShiftState MessageShift, int32_t WheelDelta, TPoint MousePos) {
  // The horizontal wheel is not the knob's: it goes on to the parent.
  if (MessageShift & ssDouble) return false;
  // Consumed without effect while dragging or while any window holds the capture.
  if (FDragState != 0 || WsGetCapture()) return true;
  const TShiftState shift = FullShift(MessageShift);
  const int32_t s = WheelDelta < 0 ? -1 : 1;
  bool handled = false;
  // An assigned handler that sets handled takes the whole turn; OnRelease still fires below.
  OnMouseWheel(this, MessageShift, WheelDelta, MousePos, handled);
  if (!handled) {
    if (shift & ssAlt) {
      StepToPause(s);
    } else {
      // One notch is 8 units; Ctrl halves it to 4, Shift multiplies it by FWheelShiftFactor, and
      // Alt jumps to the next pause instead.
      int32_t units = 8 * s;
      if (shift & ssCtrl)
        units /= 2;
      else if (shift & ssShift)
        units *= FWheelShiftFactor;
      StepBy(units);
    }
  }
  // Fires for every notch the knob takes, even when the value did not change.
  Release();
  return true;
}

uint32_t TCustomWheel::ValueAtPoint(int32_t, int32_t, int32_t&) { return 0; }

// ---- Mouse

void TCustomWheel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_LBUTTONDOWN:
    case WsWM_LBUTTONDBLCLK:
    case WsWM_RBUTTONDOWN:
    case WsWM_RBUTTONDBLCLK:
    case WsWM_MBUTTONDOWN:
    case WsWM_MBUTTONDBLCLK:
    case WsWM_LBUTTONUP:
    case WsWM_RBUTTONUP:
    case WsWM_MBUTTONUP:
      // Mouse messages made from touch belong to the touch engine of a csTouch control.
      if ((ControlStyle() & csTouch) && IsTouchSignature(WsGetMessageExtraInfo())) return;
      // Remembered for the MouseDown that the base dispatch triggers, where it tells a double tap
      // apart.
      FPressIsDouble = Message.Msg == WsWM_LBUTTONDBLCLK || Message.Msg == WsWM_RBUTTONDBLCLK ||
                       Message.Msg == WsWM_MBUTTONDBLCLK;
      break;
    case WsWM_XBUTTONDOWN:
    case WsWM_XBUTTONDBLCLK:
    case WsWM_XBUTTONUP: {
      if ((ControlStyle() & csTouch) && IsTouchSignature(WsGetMessageExtraInfo())) return;
      // Side buttons bypass MouseDown: the high word of WParam names the button (2 is X2), and an
      // up message ends the press.
      const TShiftState shift = FullShift(Message.WParam & 0xFFFF);
      const int32_t x = WsGET_X_LPARAM(Message.LParam), y = WsGET_Y_LPARAM(Message.LParam);
      if (Message.Msg == WsWM_XBUTTONUP)
        KnobRelease(shift);
      else
        Press(((Message.WParam >> 16) & 0xFFFF) == 2 ? pbX2 : pbX1, shift, x, y, false);
      Message.Result = 1;
      return;
    }
    case CM_MOUSEENTER:
      if (reinterpret_cast<TControl*>(Message.LParam) == this) {
        // A disabled knob never counts the pointer as inside.
        FMouseInside = Enabled();
        // While another control holds the mouse the pointer only passes by.
        const bool otherHoldsCapture = WsGetCapture() && !(Parent() && Parent()->CaptureControl() == this);
        if (FFXWhen == FX_OnOver && !otherHoldsCapture) SetFx(FMouseInside);
      }
      break;
    case CM_MOUSELEAVE:
      if (reinterpret_cast<TControl*>(Message.LParam) == this) {
        FMouseInside = false;
        if (FFXWhen == FX_OnOver) SetFx(FPressed);  // a knob being dragged stays lit
        FIncDirection = 0;
      }
      break;
    case CM_CURSORCHANGED:
      // A cursor set from outside becomes the knob's own; the zone cursors are not.
      if (!FSettingCursor) FSavedCursor = Cursor();
      break;
    case CM_CAPTURELOST:
      // Losing the capture mid-press ends it as a release without shift keys.
      if (FDragState > 0) KnobRelease(0);
      break;
    default:
      break;
  }
  TCustomSelector::WndProc(Message);
}

void TCustomWheel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomSelector::MouseDown(Button, Shift, X, Y);
  const TPressButton button = Button == mbRight ? pbRight : Button == mbMiddle ? pbMiddle : pbLeft;
  // The double-click flag comes from the message just seen in WndProc.
  Press(button, FullShift(Shift), X, Y, FPressIsDouble);
}

void TCustomWheel::Press(TPressButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double) {
  // A second press during a drag or repeat is ignored.
  if (FDragState != 0) return;
  if (Button == pbRight && PopupMenu()) return;  // the popup menu opens
  // Reset: a middle press always ends here (without a default it does nothing).
  const bool doubleTap = Double && (Shift & ssTouch) && Button == pbLeft;
  // Middle always resets and ends here; Alt or a touch double tap resets only when a default
  // exists, otherwise it falls through to a normal press.
  if (Button == pbMiddle || (((Shift & ssAlt) || doubleTap) && HasDefault())) {
    ResetToDefault();
    KnobRelease(Shift);
    ReleaseMouse(this);
    SetMouseCapture(false);
    return;
  }
  // Shift or Ctrl presses move through pauses.
  FIgnorePauses = Shift & (ssShift | ssCtrl);
  const bool jump = Button == pbRight || ((Shift & ssCtrl) && (FIncDirection != 0 || RightCtrlDown()));
  int32_t jumpValue = 0;
  // The low bit of ValueAtPoint says it produced a value; otherwise the press goes on as a drag or
  // zone press.
  if (jump && (ValueAtPoint(X, Y, jumpValue) & 1)) {
    SetValueEx(jumpValue, true);
    // A move at the press point refreshes the zone and cursor after the jump.
    MouseMove(0, X, Y);
    FIgnorePauses = false;
    Release();
    if (Button == pbLeft) SetMouseCapture(false);
    return;
  }
  // The left button's capture comes from the control itself; other buttons take it here.
  if (Button != pbLeft) CaptureMouse(this);
  if (FIgnorePauses && PauseMarkState() > 0) RepaintKnob();
  SetPressed(true);
  FCrossSum = 0;
  if (Button == pbX1 || Button == pbX2) {
    const int32_t sign = Button == pbX1 ? -1 : 1;
    FIncDirection = sign;
    // Shift adds 32·scale of depth, so repeats start fast: ±33 at scale 1.
    if (Shift & ssShift) FIncDirection += sign * static_cast<int32_t>(std::nearbyint(32 * DisplayScale()));
    FDragState = 1;
  } else if ((Shift & ssShift) || ((Shift & ssTouch) && (Touch().TabletOptions & toPressAndHold))) {
    FIncDirection = 0;
  }
  const WsPOINT start = [&] {
    const TPoint p = ClientToScreen({X, Y});
    return WsPOINT{p.X, p.Y};
  }();
  const WsHWND topLevel = TopLevelWindow(*this);
  if (FIncDirection != 0) {
    FIgnorePauses = true;
    FDragState += 2;
    // Repeated presses in a zone are steps, not double-clicks.
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
    // State 2, a zone press, only changes the cursor; state 3, a side button, also relocates the
    // pointer.
    if (FDragState == 2)
      UpdateCursor();
    else
      StartRelocation(topLevel, start, Shift);
    int32_t interval = RepeatDelay(true);
    RepeatStep(interval);
    StartRepeat(interval, MakeEvent<&TCustomWheel::RepeatFired>(this));
  } else {
    // If relocation cannot start, the press is undone completely.
    if (!StartRelocation(topLevel, start, Shift)) {
      // No drag without relocation; the press leaves nothing behind.
      SetPressed(false);
      FIgnorePauses = false;
      ReleaseMouse(this);
      SetMouseCapture(false);
      return;
    }
    // Fixed move speed pins the relocation factor at 1.
    if (FOptions & wwFixedMoveSpeed) SetRelocationFactor(1);
    FDragState = 1;
    SetControlStyle(ControlStyle() | csDoubleClicks);
    BeginWheelDrag();
    // A linked knob starts its own accumulator too; MouseMove feeds it the cross axis.
    if (FLinkedWheel) FLinkedWheel->BeginWheelDrag();
  }
  if (FFXWhen == FX_OnOver) SetFx(true);
}

void TCustomWheel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const bool flip = FOptions & wwFlipOrientation;
  if (FDragState == 1) {
    const TRelocationDelta delta = MoveRelocation();
    const double scale = DisplayScale();
    // Pixels are converted to unscaled units; flipped knobs swap the axes.
    double main = delta.Y / scale;     // up is positive
    double cross = -delta.X / scale;  // right is positive
    if (flip) std::swap(main, cross);
    const double factor = RelocationFactor();
    if ((RelocationShift() & (ssTouch | ssPen)) && !FLinkedWheel) {
      // A touch or pen drag that wanders sideways counts less.
      FCrossSum += cross;
      const double sideways = std::fabs(FCrossSum / factor);
      // Past 12 units of sideways drift the main movement halves for every further 100: at 112 it
      // counts half.
      if (sideways > 12) main *= std::pow(2.0, -(sideways - 12) / 100);
    }
    const TShiftState shift = FullShift(Shift);
    MoveBy(main, shift);
    if (FLinkedWheel) FLinkedWheel->MoveBy((FOptions & wwReversedLink) ? main : cross, shift);
  } else if (FDragState == 0 || FDragState == 2) {
    FIncDirection = IncZoneAt(flip ? X : Y);
    UpdateCursor();
  }
  TCustomSelector::MouseMove(Shift, X, Y);
}

void TCustomWheel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Releases before the base handler, which may fire OnMouseUp.
  KnobRelease(FullShift(Shift));
  TCustomSelector::MouseUp(Button, Shift, X, Y);
}

void TCustomWheel::KnobRelease(TShiftState Shift) {
  if (FDragState <= 0) return;
  // The pointer relocation ends first, before any event fires.
  EndRelocation();
  if (FDragState >= 2) {
    StopRepeat(MakeEvent<&TCustomWheel::RepeatFired>(this));
    FIncDirection = 0;
    UpdateCursor();
  }
  if (FOptions & wwDelayedChange) StopRepeat(MakeEvent<&TCustomWheel::DelayedChangeFired>(this));
  // OnRelease fires for any zone or side-button press, with wwNeedRelease, or when the value
  // differs from where the drag began.
  if (FDragState >= 2 || (FOptions & wwNeedRelease) || FValue != FStartValue) Release();
  SetPressed(false);
  FDragState = 0;
  // Pause marks drawn differently while pauses were ignored are redrawn.
  if (FIgnorePauses && PauseMarkState() > 0) RepaintKnob();
  FIgnorePauses = false;
  RebuildSlowMask();
  // FX_OnOver highlights go dark on touch or when the pointer has left.
  if (FFXWhen == FX_OnOver && ((Shift & ssTouch) || !FMouseInside)) SetFx(false);
  ReleaseMouse(this);
}

// ---- TBaseVectorWheel

TBaseVectorWheel::TBaseVectorWheel(TComponent* AOwner) : TCustomWheel(AOwner) {
  // The look refers back to its knob, and the ruler starts from the default step counts.
  FLook.Sender = this;
  FLook.Ruler = BuildRuler(FRulerBigSteps, FRulerSmallSteps);
}

void TBaseVectorWheel::SetVectorOptions(TVectorWheelOptions Value) {
  // Only a real change invalidates.
  if (Value == FLook.VectorOptions) return;
  FLook.VectorOptions = Value;
  Invalidate();
}

void TBaseVectorWheel::SetRulerBigSteps(int32_t Value) {
  FRulerBigSteps = Value;
  RebuildRulerPauses();
}

void TBaseVectorWheel::SetRulerSmallSteps(int32_t Value) {
  FRulerSmallSteps = Value;
  RebuildRulerPauses();
}

void TBaseVectorWheel::SetRailColor(TColor Value) {
  FLook.SetRailColor(Value);
  Invalidate();
}

void TBaseVectorWheel::SetRailRingColor(TColor Value) {
  FLook.RailRingColor = Value;
  Invalidate();
}

void TBaseVectorWheel::RebuildRulerPauses() {
  FLook.Ruler = BuildRuler(FRulerBigSteps, FRulerSmallSteps);
  // Only with a ruler pause option are the pauses replaced by ruler positions; otherwise the
  // existing pauses stay.
  const bool fromBig = Options() & wwRulerPauses, fromSmall = Options() & wwRulerPauses_Small;
  if (fromBig || fromSmall) {
    const std::vector<int32_t> pauses =
        RulerPauses(FLook.Ruler, FMin, FMax, Options() & wwEndless, fromBig, fromSmall);
    SetPauses(pauses);
  }
  Invalidate();
}

void TBaseVectorWheel::SetPauses(std::span<const int32_t> Values) {
  TCustomWheel::SetPauses(Values);
  // Pause marks can change the painted extent.
  ExtentChanged();
}

void TBaseVectorWheel::Resize() {
  TCustomWheel::Resize();
  ExtentChanged();
}

// ---- TVectorWheel

TVectorWheel::TVectorWheel(TComponent* AOwner) : TBaseVectorWheel(AOwner) {
  // Painting is transparent and works without a canvas handle; the extent is measured once for the
  // defaults.
  SetQuickFlags(QuickFlags() | qcNoFlicker | qcNoCanvasHandle | qcTransparent);
  ExtentChanged();
}

void TVectorWheel::SetStartAngle(double Value) {
  FLook.StartAngle = static_cast<float>(Value);
  Invalidate();
}

void TVectorWheel::SetEndAngle(double Value) {
  FLook.EndAngle = static_cast<float>(Value);
  Invalidate();
}

void TVectorWheel::SetLook(const TVectorWheelLook& Value) {
  FLook = Value;
  // A copied look carries the other knob's Sender, so it is pointed back here.
  FLook.Sender = this;
  Invalidate();
  ExtentChanged();
}

void TVectorWheel::SetColor(TColor Value) {
  FLook.SetColor(Value);
  Invalidate();
}

// A snapshot of the state painting and extent measuring need, taken fresh each time.
TWheelKnobState TVectorWheel::KnobState() const {
  TWheelKnobState state;
  state.Width = Width();
  state.Height = Height();
  state.DisplayPos = DisplayPos();
  state.Value = FValue;
  state.Min = FMin;
  state.Max = FMax;
  state.InvSpan = InvSpan();
  state.Pauses = Pauses();
  state.FxLevel = FxLevel();
  state.Pressed = Pressed();
  state.IgnorePauses = IgnorePauses();
  state.ShowDisabled = Options() & wwShowDisabled;
  state.Centered = Options() & wwCentered;
  state.Right = Options() & wwRight;
  state.Endless = Options() & wwEndless;
  return state;
}

const TDispMetrics& TVectorWheel::Metrics() const {
  // Without canvas metrics a default-constructed set stands in.
  static const TDispMetrics Standard;
  const TDispMetrics* metrics = QuickCanvas() ? QuickCanvas()->Metrics : nullptr;
  return metrics ? *metrics : Standard;
}

void TVectorWheel::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  // Nothing is drawn without a target bitmap.
  if (surface) PaintVectorWheel(*surface, FLook, KnobState(), Metrics());
}

void TVectorWheel::ExtentChanged() {
  const TRect extent = WheelExtent(FLook, KnobState(), Metrics());
  // Invalidates both the old and the new extent, and the parent's paint list, since the extent is
  // the outside rectangle.
  if (extent == FExtent) return;
  InvalidateRect(FExtent);
  FExtent = extent;
  if (Parent()) InvalidatePaintList(Parent());
  InvalidateRect(FExtent);
}

void TVectorWheel::Randomize(uint32_t Seed) {
  RandomizeLook(FLook, Seed);
  Invalidate();
  ExtentChanged();
}

void TVectorWheel::Loaded() {
  TBaseVectorWheel::Loaded();
  // Ruler pauses need the options and range read from the form, so they are rebuilt once loading
  // ends.
  RebuildRulerPauses();
  ExtentChanged();
}

void TVectorWheel::Resize() {
  if (FLook.VectorOptions & vwRaiseCap) {
    // With vwRaiseCap the dent follows the cap's rounded pixel size: width 40 and CapSize 0.5 give
    // c = 20 and DentSize (20 − 40) / 20 = −1.
    const int32_t c = std::max(1, static_cast<int32_t>(std::nearbyint(Width() * FLook.CapSize)));
    FLook.DentSize = static_cast<float>(c - Width()) / static_cast<float>(c);
  }
  TBaseVectorWheel::Resize();
}

uint32_t TVectorWheel::ValueAtPoint(int32_t X, int32_t Y, int32_t& Value) {
  // A 0 result tells Press that no jump happens.
  if (Options() & wwNoRightClick) return 0;
  const double c = (Width() - 1) / 2.0;
  double a = std::atan2(X - c, Y - c) + 3 * std::numbers::pi / 2;
  if (a > 2 * std::numbers::pi) a -= 2 * std::numbers::pi;
  double g = FLook.StartAngle - a;
  if (g < 0) g += 2 * std::numbers::pi;
  // The angle is turned into a fraction of the sweep between StartAngle and EndAngle and clamped
  // to [0, 1], so points in the gap land on Min or Max.
  const double h = std::clamp(g / (2 * std::numbers::pi - FLook.EndAngle + FLook.StartAngle), 0.0, 1.0);
  Value = static_cast<int32_t>(FMin + std::nearbyint(h * (static_cast<double>(FMax) - FMin)));
  return 1;
}

int32_t TVectorWheel::IncZoneAt(int32_t Coord) {
  // Positive results mean increase, negative decrease; magnitude beyond 1 is depth for RepeatStep.
  if (!(Options() & wwIncMode)) return 0;
  // The zones divide the knob's square grown by the hot sides: its top and bottom are the
  // edges of the clickable area, so the zones reach as far as hits do.
  const int32_t top = -HotSideY();
  const int32_t bottom = std::min(Width(), Height()) + HotSideY();
  const int32_t span = bottom - top;
  const int32_t third = std::max(4, span / 3), eighth = std::max(4, span / 8);
  const bool dragging = DragState() != 0;
  // For a 30-pixel knob with no hot side: top 0, bottom 30, thirds of 10, eighths of 4. Coord 2
  // gives 2; coord 8 gives 0 idle but 1 while dragging; coord 28 gives −3.
  if (Coord < top + third) return std::max(top + eighth - Coord, dragging ? 1 : 0);
  if (Coord > bottom - third) return std::min(bottom - eighth - Coord - 1, dragging ? -1 : 0);
  return 0;
}

void TVectorWheel::SetPressed(bool Value) {
  // Invalidates only when the press state really changes.
  if (Value != Pressed()) Invalidate();
  TBaseVectorWheel::SetPressed(Value);
}

void TVectorWheel::ChangeScale(int32_t M, int32_t D) {
  const int32_t oldWidth = Width(), oldHeight = Height();
  TBaseVectorWheel::ChangeScale(M, D);
  // Odd knobs stay odd and even ones even, so the centre stays on the same pixel grid; a knob
  // that is not square keeps its shape.
  const int32_t parity = oldWidth & 1;
  // Width 29 scaled by 4/3 is 38.67, rounds to 39, and stays 39 after forcing odd parity.
  SetBounds(Left(), Top(), (MulDivRound(oldWidth, M, D) & ~1) | parity, (MulDivRound(oldHeight, M, D) & ~1) | parity);
}

bool TVectorWheel::HitsCircle(int32_t X, int32_t Y) const {
  const double c = (Width() - 1) / 2.0;
  // The hot sides are taken off each axis before the distance test, so the hit area is the circle
  // grown into a rounded rectangle.
  const double dx = std::max(0.0, std::fabs(X - c) - HotSideX());
  const double dy = std::max(0.0, std::fabs(Y - c) - HotSideY());
  // Accepts points within the radius plus one pixel.
  return std::sqrt(dx * dx + dy * dy) <= c + 1;
}

void TVectorWheel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_HITTEST && PreciseHitTest()) {
    // Precise hit testing hands the parent HT_CLIENT only for a solid knob inside its circle, so
    // clicks elsewhere fall through.
    Message.Result = (Solid() && HitsCircle(WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)))
                         ? WsHT_CLIENT
                         : WsHT_NOWHERE;
    return;
  }
  TBaseVectorWheel::WndProc(Message);
  // Automatic rail and gear-outline colours are derived again from the new background.
  if (Message.Msg == CM_PARENTCOLORCHANGED && (FLook.VectorOptions & (vwAutoRailColor | vwAutoGearOutColor))) {
    FLook.ParentColorChanged(GetBackColor());
    Invalidate();
  }
}

int32_t TVectorWheel::PauseMarkState() {
  if (Pauses().empty() || FLook.PauseStepStyle == VWPS_InRuler || FLook.PauseStepStyle == VWPS_None) return 0;
  // 0 when no marks are drawn, 1 while pauses are ignored, 2 otherwise; Press and KnobRelease
  // repaint when it is above 0.
  return IgnorePauses() ? 1 : 2;
}
