// Presses (resets, jumps, popup menus, double-clicks), wheel notches and the jump to a clicked
// angle.

#include "ValueControlsTestSupport.h"

#include "platform/toolkit/Menus.h"

namespace {

class WheelPressTest : public ValueControlTest {};

// Each case sets the knob to 200, puts the pointer at (28, 2) near the top of the 58-pixel knob,
// then presses and releases one button without moving. It checks the drag state and capture while
// the button is held, then the records and the final value. A reset returns to the default of 256.
// A jump goes to the value under the clicked angle, which is 159 at this point.
TEST_F(WheelPressTest, PressesWithoutMotion) {
  // Default false removes the default value. Popup attaches a menu. Double adds a first click so
  // the measured press is a double-click. NoRightClick sets wwNoRightClick. DragStateWhilePressed
  // is 1 for a drag and 0 for none.
  struct TCase {
    const char* Title;
    WsButton Which;
    uint32_t Held;
    bool Default, Popup, Double, NoRightClick;
    int32_t DragStateWhilePressed;
    bool CapturedWhilePressed;
    TRecords Events;
    int32_t After;
  };
  const TCase cases[] = {
      {"still click", WsButtonLeft, 0, true, false, false, false, 1, true, {}, 200},
      {"middle resets", WsButtonMiddle, 0, true, false, false, false, 0, false,
       {{"change", "Vol", 256}, {"release", "Vol", 256}}, 256},
      {"Alt+click resets", WsButtonLeft, WsMK_ALT, true, false, false, false, 0, false,
       {{"change", "Vol", 256}, {"release", "Vol", 256}}, 256},
      {"middle without a default does nothing", WsButtonMiddle, 0, false, false, false, false, 0, false, {}, 200},
      {"Alt+click without a default drags", WsButtonLeft, WsMK_ALT, false, false, false, false, 1, true, {}, 200},
      {"right with a popup menu does nothing more", WsButtonRight, 0, true, true, false, false, 0, false, {}, 200},
      {"right without a menu jumps", WsButtonRight, 0, true, false, false, false, 0, false,
       {{"change", "Vol", 159}, {"release", "Vol", 159}}, 159},
      {"right without jumps drags, captured", WsButtonRight, 0, true, false, false, true, 1, true, {}, 200},
      {"double-click is no reset", WsButtonLeft, 0, true, false, true, false, 1, true, {}, 200},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddKnob(TKnob::Volume);
    // Presses far apart: no two cases make a double-click.
    WinSysHeadlessAdvance(1000);
    // The menu lives on the stack for one iteration and is attached to the knob only when Popup is
    // set.
    TPopupMenu menu(nullptr);
    if (c.Popup) knob->SetPopupMenu(&menu);
    // Without a default, a middle press does nothing and an Alt+click falls back to an ordinary
    // drag, as the table expects.
    if (!c.Default) knob->SetDefaultValue(NoDefaultValue);
    if (c.NoRightClick) knob->SetOptions(knob->Options() | wwNoRightClick);
    // 200 is away from the default 256, so a reset shows up as a change record.
    knob->SetValue(200);
    MoveTo(*knob, 28, 2);
    // The first click happens at the same spot with no time advanced, so the press below counts as
    // a double-click. Its records are taken and dropped so only the measured press is compared.
    if (c.Double) {
      Button(c.Which, true);
      Button(c.Which, false);
      Recorder.Taken();
    }
    // Modifiers are set before the press and cleared after the release, so each case leaves no key
    // held for the next.
    Modifiers(c.Held);
    Button(c.Which, true);
    EXPECT_EQ(knob->DragState(), c.DragStateWhilePressed);
    EXPECT_EQ(Form->CaptureControl() == knob, c.CapturedWhilePressed);
    Button(c.Which, false);
    Modifiers(0);
    EXPECT_EQ(Recorder.Taken(), c.Events);
    EXPECT_EQ(knob->Value(), c.After);
    // Every case must end with no drag, the knob not pressed and no window holding the capture.
    EXPECT_EQ(knob->DragState(), 0);
    EXPECT_FALSE(knob->Pressed());
    EXPECT_EQ(WsGetCapture(), nullptr);
    // Drops the knob's pointer to the stack-held menu before the knob is deleted.
    knob->SetPopupMenu(nullptr);
    delete knob;
  }
}

// A fresh Volume knob already sits at its default of 256. A reset press, middle or Alt+left, must
// record only a release and no change.
TEST_F(WheelPressTest, ResetAtTheDefaultOnlyReleases) {
  for (const bool alt : {false, true}) {
    SCOPED_TRACE(alt ? "Alt+click" : "middle click");
    // Moving the clock keeps the two iterations' presses from being read as a double-click.
    WinSysHeadlessAdvance(1000);
    auto* volume = AddKnob(TKnob::Volume);
    MoveTo(*volume, 28, 28);
    Modifiers(alt ? WsMK_ALT : 0);
    Button(alt ? WsButtonLeft : WsButtonMiddle, true);
    Button(alt ? WsButtonLeft : WsButtonMiddle, false);
    Modifiers(0);
    EXPECT_EQ(Recorder.Taken(), (TRecords{{"release", "Vol", 256}}));
    delete volume;
  }
}

// Delta 120 is one notch. Volume moves 16 per notch (256 to 272), 8 with Ctrl and 32 with Shift,
// and clamps at 320 (310 + 16 gives 320). Phase from −20 stops on its pause at 0, and from 0
// leaves it by 32. With Alt it runs to ±512 unless a pause lies ahead: from 300 backward it stops
// at 0.
TEST_F(WheelPressTest, WheelNotches) {
  struct TCase {
    const char* Title;
    TKnob Kind;
    int32_t Start;
    uint32_t Held;
    int32_t Delta;
    int32_t After;
  };
  const TCase cases[] = {
      {"volume", TKnob::Volume, 256, 0, 120, 272},
      {"volume clamps", TKnob::Volume, 310, 0, 120, 320},
      {"Ctrl is finer", TKnob::Volume, 256, WsMK_CONTROL, 120, 264},
      {"Shift is coarser", TKnob::Volume, 256, WsMK_SHIFT, 120, 288},
      {"backward", TKnob::Volume, 256, 0, -120, 240},
      {"phase stops on the pause", TKnob::Phase, -20, 0, 120, 0},
      {"phase leaves the pause", TKnob::Phase, 0, 0, 120, 32},
      {"Alt goes to the end without a pause ahead", TKnob::Phase, 0, WsMK_ALT, 120, 512},
      {"Alt backward", TKnob::Phase, 0, WsMK_ALT, -120, -512},
      {"Alt stops at the pause", TKnob::Phase, 300, WsMK_ALT, -120, 0},
      {"separation", TKnob::Separation, 0, 0, 120, 8},
      {"separation stops on the pause", TKnob::Separation, -5, 0, 120, 0},
      {"pan", TKnob::Pan, 0, 0, 120, 16},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddKnob(c.Kind);
    knob->SetValue(c.Start);
    MoveTo(*knob, 20, 20);
    Modifiers(c.Held);
    Notch(c.Delta);
    Modifiers(0);
    EXPECT_EQ(knob->Value(), c.After);
    TRecords expected;
    // A notch always ends with a release, and a change is expected only if the value moved. The
    // knob's name is copied element by element into a narrow string to match the records.
    if (c.After != c.Start) expected.push_back({"change", std::string(knob->Name().begin(), knob->Name().end()), c.After, 0});
    expected.push_back({"release", std::string(knob->Name().begin(), knob->Name().end()), c.After, 0});
    EXPECT_EQ(Recorder.Taken(), expected);
    delete knob;
  }
}

// A notch stops at the nearest pause it crosses, never at one the knob sits on; the ruler gives
// the pauses of its big ticks, or of all of them.
TEST_F(WheelPressTest, NotchesStopAtTheNearestRulerPauseAndLeaveTheOneTheKnobSitsOn) {
  struct TCase {
    const char* Title;
    TWheelOptions Ruler;
    std::vector<int32_t> Pauses;
    int32_t Start, Delta, After;
  };
  // 0..320, eight big divisions of two: big ticks every 40, small ones every 20. A Shift notch
  // at MoveSpeed 64 is 64 steps.
  const TCase cases[] = {
      {"two pauses ahead: the nearer", wwRulerPauses, {40, 80, 120, 160, 200, 240, 280}, 30, 120, 40},
      {"backward: the nearer", wwRulerPauses, {40, 80, 120, 160, 200, 240, 280}, 90, -120, 80},
      {"sitting on one, the next", wwRulerPauses, {40, 80, 120, 160, 200, 240, 280}, 40, 120, 80},
      {"sitting on one, backward", wwRulerPauses, {40, 80, 120, 160, 200, 240, 280}, 40, -120, 0},
      {"small ticks too", wwRulerPauses_Small,
       {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300}, 30, 120, 40},
      {"small ticks, sitting on one", wwRulerPauses_Small,
       {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300}, 60, -120, 40},
  };
  // Worked trace for the cases below: from 30, +64 reaches 94 and crosses 40 and 80, so it stops
  // at the nearer 40. From 40, +64 reaches 104, leaves the pause it sits on and stops at 80. From
  // 40 backward, −64 crosses no pause and clamps at 0. With small ticks, 60 − 64 crosses 40 and 20
  // and stops at 40.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddKnob(TKnob::Volume);
    knob->SetDefaultValue(NoDefaultValue);
    // Smoothing is turned off so the value lands on the stop at once, and the ruler option picks
    // the big-tick or small-tick pauses.
    knob->SetOptions((knob->Options() & ~wwSmoothing) | c.Ruler);
    knob->SetMoveSpeed(64);
    knob->SetRulerSmallSteps(2);
    knob->SetRulerBigSteps(8);
    // The derived pause list holds the ruler ticks strictly inside 0..320. The ends themselves are
    // not included.
    EXPECT_EQ(knob->Pauses(), c.Pauses);
    knob->SetValue(c.Start);
    // Discards the records made by SetValue so only the notch's change and release are compared.
    Recorder.Taken();
    MoveTo(*knob, 20, 20);
    Modifiers(WsMK_SHIFT);
    Notch(c.Delta);
    Modifiers(0);
    EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Vol", c.After, 0}, {"release", "Vol", c.After, 0}}));
    delete knob;
  }
}

// A wheel handler that claims every wheel event it receives.
struct TWheelTaker {
  void Take(void*, TShiftState, int32_t, TPoint, bool& Handled) { Handled = true; }
};

// The wheel arrives while a left drag is held. It is reported handled (1), leaves the value at 256
// and adds no record. A press and release with no motion records nothing either. Once a handler
// claims the wheel, a notch still changes nothing but a release is still recorded.
TEST_F(WheelPressTest, WheelDuringADragChangesNothingAndHandlersStillRelease) {
  auto* volume = AddKnob(TKnob::Volume);
  MoveTo(*volume, 20, 20);
  Button(WsButtonLeft, true);
  Recorder.Taken();
  // The wheel delta of 120 sits in the high word of WPARAM, and LPARAM carries the point.
  EXPECT_EQ(volume->Perform(WsWM_MOUSEWHEEL, static_cast<WsWPARAM>(120) << 16, WsMAKELPARAM(120, 120)), 1)
      << "reported handled";
  EXPECT_EQ(volume->Value(), 256);
  Button(WsButtonLeft, false);
  EXPECT_TRUE(Recorder.Taken().empty());

  TWheelTaker taker;
  volume->OnMouseWheel = MakeEvent<&TWheelTaker::Take>(&taker);
  Notch(120);
  EXPECT_EQ(volume->Value(), 256);
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"release", "Vol", 256}}));
}

// While the form's own window holds the capture, a wheel message to the knob is reported handled
// but moves nothing and records nothing.
TEST_F(WheelPressTest, WheelUnderAnotherCaptureChangesNothing) {
  auto* volume = AddKnob(TKnob::Volume);
  WsSetCapture(Form->Handle());
  EXPECT_EQ(volume->Perform(WsWM_MOUSEWHEEL, static_cast<WsWPARAM>(120) << 16, WsMAKELPARAM(140, 140)), 1)
      << "reported handled";
  WsReleaseCapture();
  EXPECT_EQ(volume->Value(), 256);
  EXPECT_TRUE(Recorder.Taken().empty());
}

// In an increment zone a Ctrl press jumps to the clicked angle; without Ctrl it steps.
TEST_F(WheelPressTest, CtrlPressInAnIncrementZoneJumps) {
  // Runs once with Ctrl and once without. The clock is advanced so the two presses do not form a
  // double-click.
  for (uint32_t held : {uint32_t{WsMK_CONTROL}, 0u}) {
    SCOPED_TRACE(held ? "Ctrl" : "no Ctrl");
    WinSysHeadlessAdvance(1000);
    auto* volume = AddKnob(TKnob::Volume);
    // wwIncMode gives the knob increment zones. IncDirection > 0 confirms that (28, 2) lies in the
    // upper one.
    volume->SetOptions(volume->Options() | wwIncMode);
    volume->SetValue(200);
    MoveTo(*volume, 28, 2);
    ASSERT_GT(volume->IncDirection(), 0) << "the upper zone";
    Modifiers(held);
    Button(WsButtonLeft, true);
    // Ctrl jumps at once and starts no drag (0). A plain press enters drag state 2 and steps.
    EXPECT_EQ(volume->DragState(), held ? 0 : 2);
    Button(WsButtonLeft, false);
    Modifiers(0);
    const TRecords jumped{{"change", "Vol", 159, 0}, {"release", "Vol", 159, 0}};
    // The step goes from 200 to 202. These records carry 2 in their last field, the same number
    // DragState showed while the button was held.
    const TRecords stepped{{"change", "Vol", 202, 2}, {"release", "Vol", 202, 2}};
    EXPECT_EQ(Recorder.Taken(), held ? jumped : stepped);
    delete volume;
  }
}

// With the right Ctrl key held down, a Ctrl press jumps even outside any zone. Moving one pixel
// right from (28, 2) changes 159 to 161. A press low on the knob at (28, 50) gives 320 from both
// 256 and 0. Pan at (28, 2) gives −1.
TEST_F(WheelPressTest, CtrlPressJumpsWithTheRightCtrlKeyDown) {
  struct TCase {
    TKnob Kind;
    int32_t Start, X, Y, After;
  };
  const TCase cases[] = {
      {TKnob::Volume, 256, 28, 2, 159}, {TKnob::Volume, 256, 29, 2, 161}, {TKnob::Volume, 256, 28, 50, 320},
      {TKnob::Volume, 0, 28, 50, 320},  {TKnob::Pan, 0, 28, 2, -1},
  };
  // Pumping lets the key-down reach the key state. A negative WsGetKeyState result means the key
  // is down.
  WinSysHeadlessKey(WsVK_RCONTROL, true, 0);
  Pump();
  ASSERT_LT(WsGetKeyState(WsVK_RCONTROL), 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y) + " from " + std::to_string(c.Start));
    auto* knob = AddKnob(c.Kind);
    knob->SetValue(c.Start);
    MoveTo(*knob, c.X, c.Y);
    Modifiers(WsMK_CONTROL);
    Button(WsButtonLeft, true);
    Button(WsButtonLeft, false);
    Modifiers(0);
    const std::string name(knob->Name().begin(), knob->Name().end());
    EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", name, c.After, 0}, {"release", name, c.After, 0}}));
    delete knob;
  }
  // The right Ctrl key is released first, so the press below has only the Ctrl modifier flag and
  // no zone. It becomes a slow drag (state 1) that records nothing.
  WinSysHeadlessKey(WsVK_RCONTROL, false, 0);
  Pump();
  // A Ctrl press without the right Ctrl key and without a zone is a slow drag.
  auto* volume = AddKnob(TKnob::Volume);
  MoveTo(*volume, 28, 2);
  Modifiers(WsMK_CONTROL);
  Button(WsButtonLeft, true);
  EXPECT_EQ(volume->DragState(), 1);
  Button(WsButtonLeft, false);
  EXPECT_TRUE(Recorder.Taken().empty());
}

}  // namespace
