// Drags: the sub-step accumulator, pauses that hold for 20 logical pixels, slow motion, motion in
// logical pixels, endless knobs, linked knobs, the delayed release, and pen and touch input on
// the mouse path.

#include "ValueControlsTestSupport.h"

namespace {

// Drag leaves the button held and the modifiers set, so a Drop must follow each Drag.
class WheelDragTest : public ValueControlTest {
 protected:
  // Presses the left button at the knob's centre with Held, then moves the pointer up by each
  // step (screen pixels; negative is down) and answers the value after each.
  std::vector<int32_t> Drag(TCustomWheel& Knob, uint32_t Held, const std::vector<int32_t>& Steps) {
    MoveTo(Knob, Knob.Width() / 2, Knob.Height() / 2);
    Modifiers(Held);
    Button(WsButtonLeft, true);
    std::vector<int32_t> values;
    WsPOINT at = Pointer();
    for (int32_t step : Steps) {
      // Each step starts from the pointer position read back after the previous move, because for
      // mouse drags the knob puts the pointer back.
      at.y -= step;
      MoveScreen(at.x, at.y);
      at = Pointer();
      values.push_back(Knob.Value());
    }
    return values;
  }
  void Drop() {
    Button(WsButtonLeft, false);
    Modifiers(0);
  }
  static std::vector<int32_t> Repeat(int32_t Step, int Count) { return std::vector<int32_t>(Count, Step); }
};

TEST_F(WheelDragTest, ValuesAlongADrag) {
  struct TCase {
    const char* Title;
    TKnob Kind;
    int32_t Start;
    uint32_t Held;
    std::vector<int32_t> Steps;
    std::vector<int32_t> Values;
  };
  // At 2 per pixel, five pixels down take the value from 10 to 0. The next 20 pixels stay at 0,
  // and the 26th pixel gives -2.
  std::vector<int32_t> downThroughPause = Repeat(-1, 26), downValues = {8, 6, 4, 2, 0};
  downValues.resize(26, 0);
  downValues.back() = -2;  // the 26th pixel leaves the pause
  // After one pixel down (-2), 22 pixels up follow. Net 0 through +20 all read 0, and net +21
  // reads 2.
  std::vector<int32_t> backUp = {-1};
  for (int i = 0; i < 22; ++i) backUp.push_back(1);
  std::vector<int32_t> backUpValues = {-2};
  for (int net = 0; net <= 20; ++net) backUpValues.push_back(0);  // net 0 … +20 holds the pause
  backUpValues.push_back(2);
  // Steps per pixel are the move speed over 16: Separation 1, Pan and Volume 2, Phase 4. So pan up
  // 59 from 10 clamps at 128, and Shift lets -10 pixels go from 10 to -10. Ctrl gives 0.5 per
  // pixel: 0.5, 1, 1.5, 2, 2.5 and 3 round to 0, 1, 2, 2, 2, 3. Volume from 256 up 40 reaches 336,
  // shown as 320, and 10 pixels down give 316, not 300.
  const TCase cases[] = {
      {"pan up 59 reaches the top", TKnob::Pan, 10, 0, {59}, {128}},
      {"pan down holds 20 pixels on the pause", TKnob::Pan, 10, 0, downThroughPause, downValues},
      {"on the pause the first pixel up leaves it", TKnob::Pan, 0, 0, {1}, {2}},
      {"on the pause the first pixel down leaves it", TKnob::Pan, 0, 0, {-1}, {-2}},
      {"coming back holds the pause", TKnob::Pan, 0, 0, backUp, backUpValues},
      {"Shift at the press drags through", TKnob::Pan, 10, WsMK_SHIFT, {-10}, {-10}},
      {"without Shift the pause holds", TKnob::Pan, 10, 0, {-10}, {0}},
      {"Ctrl slows fourfold, halves to even", TKnob::Pan, 0, WsMK_CONTROL, Repeat(1, 6), {0, 1, 2, 2, 2, 3}},
      {"volume overshoot is remembered", TKnob::Volume, 256, 0, {40, -10}, {320, 316}},
      {"separation moves one step per pixel", TKnob::Separation, 5, 0, {3, -2}, {8, 6}},
      {"phase moves four steps per pixel", TKnob::Phase, 100, 0, {3}, {112}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddKnob(c.Kind);
    knob->SetValue(c.Start);
    EXPECT_EQ(Drag(*knob, c.Held, c.Steps), c.Values);
    Drop();
    delete knob;
  }
}

// The other main button held during a drag slows it fourfold as Ctrl does; which button is the
// other one follows MouseButton, and the button dragging is never it.
TEST_F(WheelDragTest, TheOtherMainButtonHeldSlowsTheDrag) {
  struct TCase {
    const char* Title;
    TMouseButton Main;
    WsButton Drags;
    int Other;  // a WsButton held during the drag, or -1
    std::vector<int32_t> Values;
  };
  // full is the Volume rate of 2 per pixel from 100. slow is a quarter of that, rounded as with
  // Ctrl.
  const std::vector<int32_t> full = {102, 104, 106, 108, 110, 112}, slow = {100, 101, 102, 102, 102, 103};
  const TCase cases[] = {
      {"left drag, right held", mbLeft, WsButtonLeft, WsButtonRight, slow},
      {"left drag, middle held", mbLeft, WsButtonLeft, WsButtonMiddle, full},
      {"right-button knob, right drag", mbRight, WsButtonRight, -1, full},
      {"right-button knob, right drag, left held", mbRight, WsButtonRight, WsButtonLeft, slow},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddKnob(TKnob::Volume);
    knob->SetOptions(knob->Options() | wwNoRightClick);  // a right press drags instead of jumping
    knob->SetMouseButton(c.Main);
    knob->SetValue(100);
    MoveTo(*knob, 29, 29);
    Button(c.Drags, true);
    if (c.Other >= 0) Button(static_cast<WsButton>(c.Other), true);
    std::vector<int32_t> values;
    WsPOINT at = Pointer();
    for (int i = 0; i < 6; ++i) {
      MoveScreen(at.x, at.y - 1);
      at = Pointer();
      values.push_back(knob->Value());
    }
    if (c.Other >= 0) Button(static_cast<WsButton>(c.Other), false);
    Button(c.Drags, false);
    EXPECT_EQ(values, c.Values);
    delete knob;
  }
}

// In the Ctrl drag the values are 0, 1, 2, 2, 2, 3, and only the three changes are logged. The
// release carries DragState 1 and comes because 3 differs from the start. In the second drag the
// value goes 3 to 5 and back to 3: two changes and no release.
TEST_F(WheelDragTest, EventsFireAtEveryChangeAndReleaseOnAChange) {
  auto* pan = AddKnob(TKnob::Pan);
  Recorder.Taken();
  Drag(*pan, WsMK_CONTROL, Repeat(1, 6));
  Drop();
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Pan", 1, 1},
                                        {"change", "Pan", 2, 1},
                                        {"change", "Pan", 3, 1},
                                        {"release", "Pan", 3, 1}}));
  Drag(*pan, 0, {1, -1});
  Drop();
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Pan", 5, 1}, {"change", "Pan", 3, 1}}))
      << "back where it began: no release";
}

TEST_F(WheelDragTest, MotionIsInLogicalPixels) {
  TDispMetrics metrics;
  SetPPI(metrics, 192, 192);
  auto* volume = AddKnob(TKnob::Volume);
  volume->QuickCanvas()->Metrics = &metrics;
  // 40 screen pixels at 192 PPI are 20 logical pixels, so 256 + 20 × 2 = 296.
  EXPECT_EQ(Drag(*volume, 0, {40}), std::vector<int32_t>{296});
  Drop();
  delete volume;
}

// At speed 16 the knob moves one value per pixel over 0..9 and wraps both ways.
TEST_F(WheelDragTest, EndlessKnobCrossesTheSeam) {
  auto* knob = Add<TVectorWheel>(u"Endless", 20, 20, 40, 40);
  knob->SetMax(9);
  knob->SetMoveSpeed(16);
  knob->SetOptions(wwEndless);
  knob->SetValue(8);
  EXPECT_EQ(Drag(*knob, 0, {1, 1, 1, -1, -1, -1, -1}), (std::vector<int32_t>{9, 0, 1, 0, 9, 8, 7}));
  Drop();
}

TEST_F(WheelDragTest, LinkedKnobTakesTheCrossAxis) {
  struct TCase {
    const char* Title;
    TWheelOptions Options;
    int32_t Up, Right;
    int32_t Main, Linked;
  };
  // Plain linking moves the main knob by the vertical 5 and the linked knob by the horizontal 3.
  // With wwReversedLink the linked knob takes +5. With wwFlipOrientation the main knob takes 3 and
  // the linked knob 5.
  const TCase cases[] = {
      {"cross axis", 0, 5, 3, 5, 3},
      {"reversed link", wwReversedLink, 5, 3, 5, 5},
      {"flipped orientation", wwFlipOrientation, 5, 3, 3, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* main = Add<TVectorWheel>(u"Main", 20, 20, 40, 40);
    auto* linked = Add<TVectorWheel>(u"Linked", 80, 20, 40, 40);
    for (TVectorWheel* knob : {main, linked}) {
      knob->SetMax(100);
      knob->SetMoveSpeed(16);
      knob->SetValue(50);
    }
    main->SetOptions(c.Options);
    main->SetLinkedWheel(linked);
    // (20, 20) is the centre of the 40×40 knob.
    MoveTo(*main, 20, 20);
    Button(WsButtonLeft, true);
    const WsPOINT start = Pointer();
    MoveScreen(start.x + c.Right, start.y - c.Up);
    Button(WsButtonLeft, false);
    EXPECT_EQ(main->Value() - 50, c.Main);
    EXPECT_EQ(linked->Value() - 50, c.Linked);
    delete main;
    delete linked;
  }
}

// The linked knob goes away before the drag (its form freed it, or it was removed from code):
// the drag moves only the main knob and touches nothing freed.
TEST_F(WheelDragTest, ALinkedKnobDestroyedBeforeTheDragIsLetGo) {
  auto* main = Add<TVectorWheel>(u"Main", 20, 20, 40, 40);
  auto* linked = Add<TVectorWheel>(u"Linked", 80, 20, 40, 40);
  main->SetMax(100);
  main->SetMoveSpeed(16);
  main->SetValue(50);
  main->SetLinkedWheel(linked);
  delete linked;
  // Deleting the linked knob clears the main knob's link, and the later drag still moves the main
  // knob by the vertical 5 alone.
  EXPECT_EQ(main->LinkedWheel(), nullptr);
  MoveTo(*main, 20, 20);
  Button(WsButtonLeft, true);
  const WsPOINT start = Pointer();
  MoveScreen(start.x + 3, start.y - 5);
  Button(WsButtonLeft, false);
  EXPECT_EQ(main->Value(), 55);
  delete main;
}

TEST_F(WheelDragTest, DelayedChangeReleases60MsAfterTheLastMove) {
  auto* pan = AddKnob(TKnob::Pan);
  pan->SetOptions(pan->Options() | wwDelayedChange);
  pan->SetValue(10);
  Recorder.Taken();
  Drag(*pan, 0, {2});
  // The change at 14 (10 + 2 × 2) is logged at once. The release waits until 60 ms pass with no
  // motion, even though the button is still held.
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Pan", 14, 1}}));
  // Advancing 1 ms per pump shows the release does not fire at 59 ms.
  for (int ms = 0; ms < 59; ++ms) {
    WinSysHeadlessAdvance(1);
    Pump();
  }
  EXPECT_TRUE(Recorder.Records.empty()) << "59 ms";
  WinSysHeadlessAdvance(1);
  Pump();
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"release", "Pan", 14, 1}}));
  WinSysHeadlessAdvance(200);
  Pump();
  EXPECT_TRUE(Recorder.Records.empty()) << "it fires once";
  Drop();
}

}  // namespace

namespace {

// The extra information the window system gives pen and touch input.
constexpr uintptr_t PenInput = 0xFF515700, TouchInput = 0xFF515780;

class WheelPointerKindTest : public ValueControlTest {
 protected:
  // Clears the input kind before the base teardown, so it cannot carry into the next test.
  void TearDown() override {
    WinSysHeadlessSetExtraInfo(0);
    ValueControlTest::TearDown();
  }
};

TEST_F(WheelPointerKindTest, PenAndTouchDragsMoveThreefoldWithoutWarpAndPenDampsSideways) {
  struct TCase {
    const char* Title;
    uintptr_t Input;
    TWheelOptions Extra;
    int32_t Right, Up;
    int32_t After;
  };
  // The mouse moves at 2 per pixel: 5 pixels take 100 to 110. Pen and touch triple that to 130
  // unless wwFixedMoveSpeed is set. With a pen, 20 pixels sideways cut the gain from 30 to 28,
  // while the mouse keeps 110.
  const TCase cases[] = {
      {"mouse", 0, 0, 0, 5, 110},
      {"pen moves three times as far", PenInput, 0, 0, 5, 130},
      {"fixed move speed keeps the mouse rate", PenInput, wwFixedMoveSpeed, 0, 5, 110},
      {"pen wandering sideways counts less", PenInput, 0, 20, 5, 128},
      {"mouse never damps", 0, 0, 20, 5, 110},
      {"touch on a knob that leaves touch to the mouse path", TouchInput, 0, 0, 5, 130},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // Also keeps each case's press from pairing with the previous case's as a double tap.
    WinSysHeadlessAdvance(1000);  // no double tap with the case before
    auto* volume = AddKnob(TKnob::Volume);
    volume->SetOptions(volume->Options() | c.Extra);
    volume->SetValue(100);
    MoveTo(*volume, 29, 29);
    WinSysHeadlessSetExtraInfo(c.Input);
    Button(WsButtonLeft, true);
    const WsPOINT start = Pointer();
    MoveScreen(start.x + c.Right, start.y - c.Up);
    EXPECT_EQ(volume->Value(), c.After);
    Button(WsButtonLeft, false);
    WinSysHeadlessSetExtraInfo(0);
    // The mouse pointer is put back at the press point; pen and touch pointers stay where they
    // moved.
    EXPECT_EQ(Pointer().y, c.Input ? start.y - c.Up : start.y) << "pen and touch are not put back";
    delete volume;
  }
}

TEST_F(WheelPointerKindTest, DoubleTapResetsAndDoubleClickDoesNot) {
  for (uintptr_t input : {TouchInput, uintptr_t{0}}) {
    SCOPED_TRACE(input ? "tap" : "click");
    WinSysHeadlessAdvance(1000);
    auto* volume = AddKnob(TKnob::Volume);
    volume->SetValue(100);
    MoveTo(*volume, 29, 29);
    WinSysHeadlessSetExtraInfo(input);
    for (int i = 0; i < 2; ++i) {
      Button(WsButtonLeft, true);
      Button(WsButtonLeft, false);
    }
    WinSysHeadlessSetExtraInfo(0);
    // Two press-and-release pairs by touch reset the value to the Volume default of 256; two mouse
    // clicks leave it at 100.
    EXPECT_EQ(volume->Value(), input ? 256 : 100);
    delete volume;
  }
}

// With csTouch, mouse messages made from touch start no drag (DragState 0), while pen messages do.
// Neither logs an event.
TEST_F(WheelPointerKindTest, TouchKnobIgnoresMouseMessagesMadeFromTouch) {
  auto* volume = AddKnob(TKnob::Volume);
  volume->SetControlStyle(volume->ControlStyle() | csTouch);
  MoveTo(*volume, 29, 29);
  WinSysHeadlessSetExtraInfo(TouchInput);
  Button(WsButtonLeft, true);
  EXPECT_EQ(volume->DragState(), 0);
  Button(WsButtonLeft, false);
  WinSysHeadlessSetExtraInfo(PenInput);
  Button(WsButtonLeft, true);
  EXPECT_EQ(volume->DragState(), 1) << "pen input is the mouse path's";
  Button(WsButtonLeft, false);
  EXPECT_TRUE(Recorder.Records.empty());
}

TEST_F(WheelPointerKindTest, TouchMotionKeepsSmoothingAndMouseMotionJumps) {
  for (TShiftState kind : {ssTouch, TShiftState{0}}) {
    SCOPED_TRACE(kind ? "touch" : "mouse");
    auto* volume = AddKnob(TKnob::Volume);
    // Lets the glide toward 256 that AddKnob started settle before the direct move.
    Tick(30);
    volume->BeginWheelDrag();
    // Calling MoveBy directly bypasses the pointer: 256 + 10 × 2 = 276. Touch motion leaves the
    // drawn position gliding, while mouse motion puts it on the value at once.
    volume->MoveBy(10, kind);
    ASSERT_EQ(volume->Value(), 276);
    EXPECT_EQ(volume->DisplayPos() == volume->Value() * volume->InvSpan(), kind == 0);
    volume->BeginWheelDrag();
    volume->MoveBy(-10, kind);
    delete volume;
  }
}

}  // namespace
