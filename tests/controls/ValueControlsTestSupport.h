/*
 * Hosts value-control tests on a headless window. SetUp checks the backend and the animation
 * timer, fixes a 16 ms interval and a smoothing factor of 128, then shows and focuses a 500×300
 * paint-root form at (100, 100). TearDown clears held modifiers and the right Ctrl key, frees the
 * form, releases capture and the timer, and restores animation level 2. Add creates a named child
 * and hooks it to the TEventRecorder, which logs each OnChange and OnRelease with the sender's
 * name, Value and, for wheels, DragState. The mouse, wheel and clock helpers pump messages after
 * each event, so its effects are visible when they return.
 */
#pragma once
// A headless paint root at (100, 100) holding value controls, an event recorder (event, sender,
// Value, DragState), injected input with modifiers (the right Ctrl key included) and the manual
// clock driving the animation timer every 16 ms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CommonQuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

struct TRecord {
  std::string Event;  // "change" or "release"
  std::string Sender;
  int32_t Value = 0;
  int32_t DragState = 0;
  bool operator==(const TRecord&) const = default;
};

// Lets gtest print records readably in failed comparisons.
inline void PrintTo(const TRecord& R, std::ostream* Out) {
  *Out << R.Event << ' ' << R.Sender << '=' << R.Value << " drag " << R.DragState;
}

using TRecords = std::vector<TRecord>;

class TEventRecorder {
 public:
  void Watch(TCustomSelector& Control) {
    Control.OnChange = MakeEvent<&TEventRecorder::Changed>(this);
    Control.OnRelease = MakeEvent<&TEventRecorder::Released>(this);
  }
  TRecords Taken() {
    TRecords taken;
    taken.swap(Records);
    return taken;
  }
  TRecords Records;

 private:
  // Only wheels have a DragState; any other selector logs 0 for it.
  void Add(const char* Event, void* Sender) {
    auto& control = *static_cast<TCustomSelector*>(Sender);
    auto* wheel = dynamic_cast<TCustomWheel*>(&control);
    // The name is copied one char16_t code unit at a time, each narrowed to a char.
    Records.push_back({Event, std::string(control.Name().begin(), control.Name().end()), control.Value(),
                       wheel ? wheel->DragState() : 0});
  }
  void Changed(void* Sender) { Add("change", Sender); }
  void Released(void* Sender) { Add("release", Sender); }
};

// The editor's knob set-ups.
enum class TKnob { Separation, Phase, Pan, Volume };

class ValueControlTest : public ::testing::Test {
 protected:
  static constexpr int32_t FormLeft = 100, FormTop = 100;

  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
    // A fixed 16 ms interval and smoothing factor make the tick counts in the glide and fade tests
    // repeatable; Tick advances by the same 16 ms.
    SetAnimInterval(16);
    SetSmoothingFactor(128);
    Form = new TQuickCustomControl(nullptr);
    Form->SetBounds(FormLeft, FormTop, 500, 300);
    Form->SetQuickFlags(Form->QuickFlags() | qcPaintRoot);
    WsShowWindow(Form->Handle(), WsSW_SHOWNA);
    WsSetFocus(Form->Handle());
    Pump();
  }
  void TearDown() override {
    WinSysHeadlessSetModifiers(0);
    // Clears modifiers and the right Ctrl key so that no key stays held into the next test.
    WinSysHeadlessKey(WsVK_RCONTROL, false, 0);
    delete Form;
    // Pumps once the form is gone, before capture and the animation timer are released.
    Pump();
    WsReleaseCapture();
    ReleaseAnimTimer();
    SetAnimationLevel(2);
  }
  static void Pump() { Application().ProcessMessages(); }
  // Each frame gets its own pump, so Tick(3) delivers three separate 16 ms ticks rather than one
  // 48 ms jump.
  static void Tick(int Count = 1) {
    for (int i = 0; i < Count; ++i) {
      WinSysHeadlessAdvance(16);
      Pump();
    }
  }

  template <typename TControlClass>
  TControlClass* Add(const std::u16string& Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    auto* control = new TControlClass(Form);
    control->SetName(Name);
    control->SetBounds(Left, Top, Width, Height);
    control->SetParent(Form);
    Recorder.Watch(*control);
    return control;
  }

  // A knob as the editor sets it up, at (Left, Top).
  TVectorWheel* AddKnob(TKnob Kind, int32_t Left = 20, int32_t Top = 20) {
    struct TSetUp {
      const char16_t* Name;
      int32_t Size, Min, Max, Value, Speed;
      TWheelOptions Options;
    };
    // The table is indexed by the TKnob value, so its entries must stay in the enum's order.
    static const TSetUp setUps[] = {
        {u"Sep", 58, -96, 96, 0, 16, wwPause | wwSmoothing | wwBigLine},
        {u"Phase", 62, -512, 512, 0, 64, wwPause | wwSmoothing | wwBigLine},
        {u"Pan", 58, -128, 128, 0, 32, wwPause | wwSmoothing},
        {u"Vol", 58, 0, 320, 256, 32, wwSmoothing},
    };
    const TSetUp& s = setUps[static_cast<int>(Kind)];
    auto* knob = Add<TVectorWheel>(s.Name, Left, Top, s.Size, s.Size);
    // The range and options are set first, and SetValue comes last so it clamps against the range
    // just set.
    knob->SetMin(s.Min);
    knob->SetMax(s.Max);
    knob->SetOptions(s.Options);
    knob->SetDefaultValue(s.Value);
    knob->SetMoveSpeed(s.Speed);
    knob->SetValue(s.Value);
    return knob;
  }

  // Pointer to a point of Control (its own coordinates).
  static void MoveTo(const TControl& Control, int32_t X, int32_t Y) {
    // Adds the form's screen origin and the control's offset, which is right only for direct
    // children of Form.
    WinSysHeadlessMouseMove(FormLeft + Control.Left() + X, FormTop + Control.Top() + Y);
    Pump();
  }
  static void MoveScreen(int32_t X, int32_t Y) {
    WinSysHeadlessMouseMove(X, Y);
    Pump();
  }
  static void Button(WsButton Which, bool Down) {
    WinSysHeadlessMouseButton(Which, Down);
    Pump();
  }
  // Unlike the other input helpers this does not pump; the modifiers apply to the next event sent.
  static void Modifiers(uint32_t Held) { WinSysHeadlessSetModifiers(Held); }
  static WsPOINT Pointer() {
    WsPOINT p{};
    WsGetCursorPos(&p);
    return p;
  }
  static void Notch(int32_t Delta) {
    WinSysHeadlessWheel(Delta, false);
    Pump();
  }

  TQuickCustomControl* Form = nullptr;
  TEventRecorder Recorder;
};
