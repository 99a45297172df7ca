#pragma once
// TCustomWheel: what a knob does with mouse and wheel input. A drag hides the pointer and reads
// its motion as deltas (pointer relocation), adds them to a sub-step accumulator that sticks on
// pause values for 20 logical pixels, and maps it back to Value; the drawn position (DisplayPos)
// glides to the value on the animation timer, and a highlight level (FxLevel) fades on hover and
// press. TVectorWheel adds the jump to a clicked angle, increment zones, the round hit test and
// the width's parity on rescale. Drawing only reads the state kept here. UI thread only.

#include <cstdint>
#include <span>
#include <vector>

#include "controls/CommonQuickControls_Selector.h"
#include "controls/CommonQuickControls_WheelDraw.h"

// TWheelOptions: one bit per option, in ordinal order (stored as a 32-bit mask).
enum TWheelOption : uint32_t {
  wwAutoSize = 1u << 0,
  wwCentered = 1u << 1,
  wwRight = 1u << 2,
  wwEndless = 1u << 3,
  wwPause = 1u << 4,
  wwRulerPauses = 1u << 5,
  wwRulerPauses_Small = 1u << 6,
  wwShowDisabled = 1u << 7,
  wwNoMouseRelocation = 1u << 8,
  wwSmoothing = 1u << 9,
  wwTweakSmoothing = 1u << 10,
  wwBorder = 1u << 11,
  wwNoPress = 1u << 12,
  wwIncMode = 1u << 13,
  wwSliderIncMode = 1u << 14,
  wwNeedRelease = 1u << 15,
  wwDelayedChange = 1u << 16,
  wwNoVisSmoothing = 1u << 17,
  wwInvalidateHandle = 1u << 18,
  wwKnobBeforeMask = 1u << 19,
  wwFixedMoveSpeed = 1u << 20,
  wwFlipOrientation = 1u << 21,
  wwNoRightClick = 1u << 22,
  wwBigLine = 1u << 23,
  wwShadow = 1u << 24,
  wwUpdateOnSmooth = 1u << 25,
  wwReversedLink = 1u << 26,
};
using TWheelOptions = uint32_t;

enum TFXWhen { FX_OnPress, FX_OnOver, FX_OnDemand };
enum TFXBlink { FX_NoBlink, FX_BlinkOnPress, FX_BlinkOnOver };

// The pause-free travel of a drag through a pause, in logical pixels at normal speed.
constexpr int32_t PauseTravel = 20;
// The wheel-drag increment cursors of the framework's glyph slots.
constexpr TCursor crIncreaseH = 200, crDecreaseH = 201, crIncreaseV = 202, crDecreaseV = 203;

class TCustomWheel : public TCustomSelector {
 public:
  explicit TCustomWheel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  ~TCustomWheel() override;

  TWheelOptions Options() const { return FOptions; }
  void SetOptions(TWheelOptions Value);
  int32_t MoveSpeed() const { return FMoveSpeed; }
  void SetMoveSpeed(int32_t Value) { FMoveSpeed = Value; }
  // 1..256.
  int32_t SlowMotionDiv() const { return FSlowMotionDiv; }
  void SetSlowMotionDiv(int32_t Value);
  TCustomWheel* LinkedWheel() const { return FLinkedWheel; }
  // The link ends when the linked wheel is destroyed.
  void SetLinkedWheel(TCustomWheel* Value);
  TMouseButton MouseButton() const { return FMouseButton; }
  void SetMouseButton(TMouseButton Value);
  int32_t HotSideX() const { return FHotSideX; }
  int32_t HotSideY() const { return FHotSideY; }
  void SetHotSideX(int32_t Value);
  void SetHotSideY(int32_t Value);
  TFXWhen FXWhen() const { return FFXWhen; }
  void SetFXWhen(TFXWhen Value) { FFXWhen = Value; }
  TFXBlink FXBlink() const { return FFXBlink; }
  void SetFXBlink(TFXBlink Value) { FFXBlink = Value; }

  // The state drawing reads.
  const std::vector<int32_t>& Pauses() const { return FPauses; }
  double DisplayPos() const { return FDisplayPos; }
  // 0 idle, 1 dragging, 2 increment press, 3 increment press from a side button, −1 touch drag.
  int32_t DragState() const { return FDragState; }
  int32_t IncDirection() const { return FIncDirection; }
  int32_t StartValue() const { return FStartValue; }
  float FxLevel() const { return FFxLevel; }
  TCursor SavedCursor() const { return FSavedCursor; }
  double InvSpan() const { return FInvSpan; }
  double Accumulator() const { return FAccumulator; }
  int32_t WheelShiftFactor() const { return FWheelShiftFactor; }
  bool StartedOnPause() const { return FStartedOnPause; }
  bool Pressed() const { return FPressed; }
  bool IgnorePauses() const { return FIgnorePauses; }
  bool MouseInside() const { return FMouseInside; }
  bool FxTarget() const { return FFxTarget; }
  TShiftState SlowMask() const { return FSlowMask; }
  // One value step in accumulator units, and a value's place in them.
  double StepUnits() const { return FSlowMotionDiv * 16.0; }
  double SubSteps(int32_t V) const { return (static_cast<double>(V) - FMin) * StepUnits(); }
  // The travel a pause holds, in accumulator units: 20 logical pixels at normal speed.
  double PauseWidth() const { return static_cast<double>(FMoveSpeed) * PauseTravel * FSlowMotionDiv; }

  // Virtual operations in slot order.
  virtual void BeginWheelDrag();
  // A drag delta in logical pixels, positive increases.
  virtual void MoveBy(double Delta, TShiftState Shift);
  virtual void SetDisplayPos(double Pos);
  virtual int32_t PauseMarkState();
  virtual void RepaintKnob();
  virtual void SetPressed(bool Value);
  virtual int32_t RepeatDelay(bool First);
  virtual void RepeatStep(int32_t& Interval);
  virtual int32_t IncZoneAt(int32_t Coord);
  virtual void StepBy(int32_t Units);
  // Bit 0 of the answer: a value was found.
  virtual uint32_t ValueAtPoint(int32_t X, int32_t Y, int32_t& Value);
  virtual void StepValue(int32_t Delta);
  virtual void SetPauses(std::span<const int32_t> Values);

  void SetValueClamped(int32_t NewValue, bool Notify, bool KeepSmoothing);
  void UpdateDisplay();
  void StepToPause(int32_t Direction);
  void SetFx(bool On);

  void SetValueEx(int32_t Value, bool Notify) override;
  void SetDefaultValue(int32_t Value) override;
  int32_t SetRange(int32_t Index, int32_t Value) override;
  void UpdateClientRect() override;
  TRect GetClientRect() const override { return FHotRect; }
  void ChangeScale(int32_t M, int32_t D) override;
  void WndProc(TMessage& Message) override;
  // Touch (CommonQuickControls_WheelTouch.cpp): the first finger drags, gestures zoom, rotate,
  // pan and reset.
  void DoTouch() override;
  void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) override;

  // Animation-timer and one-shot-timer callbacks.
  void SmoothTick();
  void FxTick();
  void RepeatFired(void* Sender);
  void DelayedChangeFired(void* Sender);

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  // The display scale of the control's metrics (1 at 96 PPI).
  double DisplayScale() const;
  double Target() const { return (static_cast<double>(FValue) - FMin) * FInvSpan; }

 private:
  // Side buttons come as these besides the TMouseButton values.
  enum TPressButton { pbLeft, pbRight, pbMiddle, pbX1, pbX2 };
  void Press(TPressButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double);
  // The release, without the base mouse-up.
  void KnobRelease(TShiftState Shift);
  void UpdateCursor();
  void UpdateInvSpan();
  void RebuildSlowMask();

  TWheelOptions FOptions = wwAutoSize;
  int32_t FMoveSpeed = 32;
  int32_t FSlowMotionDiv = 4;
  TCustomWheel* FLinkedWheel = nullptr;
  TMouseButton FMouseButton = mbLeft;
  int32_t FHotSideX = 0, FHotSideY = 0;
  TFXWhen FFXWhen = FX_OnPress;
  TFXBlink FFXBlink = FX_NoBlink;

  std::vector<int32_t> FPauses;
  double FDisplayPos = 0;
  int32_t FDragState = 0;
  int32_t FIncDirection = 0;
  int32_t FStartValue = NoDefaultValue;
  float FFxLevel = 0;
  TCursor FSavedCursor = crDefault;
  double FInvSpan = 0;
  double FAccumulator = 0;
  int32_t FWheelShiftFactor = 2;
  bool FStartedOnPause = false;
  bool FPressed = false;
  bool FIgnorePauses = false;
  bool FMouseInside = false;
  bool FFxTarget = false;
  TShiftState FSlowMask = ssCtrl | ssRight;
  // The cross motion summed over a touch or pen drag, for damping.
  double FCrossSum = 0;
  // The running gesture's last distance, angle or y.
  double FGestureLast = 0;
  // The press being handled is a double-click.
  bool FPressIsDouble = false;
  // The zone cursors are being set (not the knob's own cursor).
  bool FSettingCursor = false;
  // The client rectangle grown by the hot sides.
  TRect FHotRect;
};

// Adds to the knob a ruler (tick marks along the arc, possibly giving pauses) and the rail
// colours, kept in the look the vector knob draws with; recomputes the drawn extent whenever the
// pause list or the size changes.
class TBaseVectorWheel : public TCustomWheel {
 public:
  explicit TBaseVectorWheel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const TVectorWheelLook& Look() const { return FLook; }
  TVectorWheelOptions VectorOptions() const { return FLook.VectorOptions; }
  void SetVectorOptions(TVectorWheelOptions Value);
  int32_t RulerBigSteps() const { return FRulerBigSteps; }
  int32_t RulerSmallSteps() const { return FRulerSmallSteps; }
  void SetRulerBigSteps(int32_t Value);
  void SetRulerSmallSteps(int32_t Value);
  const std::vector<TWheelTick>& Ruler() const { return FLook.Ruler; }
  TColor RailColor() const { return FLook.RailColor(); }
  TColor RailRingColor() const { return FLook.RailRingColor; }

  // Virtual operations in slot order, after those of the knob.
  // Stores the rail colour; the look re-derives the gear outline and light colours from it.
  virtual void SetRailColor(TColor Value);
  virtual void SetRailRingColor(TColor Value);
  // Builds the ruler from the step counts, derives its pauses and invalidates.
  virtual void RebuildRulerPauses();
  virtual void Randomize(uint32_t Seed) = 0;
  virtual void ExtentChanged() {}

  void SetPauses(std::span<const int32_t> Values) override;

 protected:
  void Resize() override;
  TVectorWheelLook FLook;

 private:
  int32_t FRulerBigSteps = 8;
  int32_t FRulerSmallSteps = 4;
};

// The knob drawn as vector graphics: pause marks, rail and ruler, gear, cap and pointer in the
// styles of its look, following the drawn position and the highlight. It also has the angle
// geometry: the jump to a clicked angle, increment zones and the round hit test. StartAngle and
// EndAngle are in radians (3π/2 points down, angles grow counter-clockwise); the arc runs from
// StartAngle down through the gap to EndAngle.
class TVectorWheel : public TBaseVectorWheel {
 public:
  explicit TVectorWheel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  double StartAngle() const { return FLook.StartAngle; }
  double EndAngle() const { return FLook.EndAngle; }
  void SetStartAngle(double Value);
  void SetEndAngle(double Value);
  // Replaces every drawing property at once, the ruler too (writing a step count rebuilds it).
  void SetLook(const TVectorWheelLook& Value);
  // The knob's colour is its look's: writing sets the rail, gear and cap colours at once, reading
  // gives the cap colour.
  TColor Color() const { return FLook.Color(); }
  void SetColor(TColor Value);

  // What the drawing reads of the knob now.
  TWheelKnobState KnobState() const;
  // The rectangle, in control coordinates, that the paint covers.
  const TRect& Extent() const { return FExtent; }

  uint32_t ValueAtPoint(int32_t X, int32_t Y, int32_t& Value) override;
  // Dot marks: 0 without pauses or without dot-like marks, 1 while pauses are ignored, 2 when
  // they show.
  int32_t PauseMarkState() override;
  int32_t IncZoneAt(int32_t Coord) override;
  void SetPressed(bool Value) override;
  // The whole drawn extent: the pause dots outside the bounds change colour with the value.
  void RepaintKnob() override { InvalidateRect(FExtent); }
  void ChangeScale(int32_t M, int32_t D) override;
  void WndProc(TMessage& Message) override;
  // The round hit test of qcPreciseHitTest, in control pixels.
  bool HitsCircle(int32_t X, int32_t Y) const;
  void Paint() override;
  TRect GetRect_Outside() const override { return FExtent; }
  void Randomize(uint32_t Seed) override;
  // Measures the paint again; a changed extent invalidates the old and the new one.
  void ExtentChanged() override;

 protected:
  void Loaded() override;
  void Resize() override;

 private:
  const TDispMetrics& Metrics() const;
  TRect FExtent;
};
