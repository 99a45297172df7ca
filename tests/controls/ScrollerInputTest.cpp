// The scroller under the pointer, the wheel and the keys: press classification, drags, arrow
// repeat, smoothing, fling inertia, the elastic zone and zoom-and-pan.

#include <cmath>

#include "ScrollerTestSupport.h"

namespace {

using ScrollerInputTest = ScrollerTest;

// Exercises fixture scrollers, a number bar, a knob and a cell selector with headless pointer,
// wheel, key and timer input. It checks drag modes, grab offsets, cursors, positions and the order
// of recorded change and release events. Each table-driven test adds one scroller per case and
// deletes it, clearing Events and undoing modifiers, extra info and device type, so the next case
// starts clean. Time advances only through WinSysHeadlessAdvance and Tick, so the repeat,
// smoothing and inertia values are computed exactly and compared to 1e-9.
constexpr uintptr_t TouchInput = 0xFF515780;

TEST_F(ScrollerInputTest, PressesChooseModeGrabAndCursor) {
  // A 300 × 17 scroller, range 0 … 100. Without a selection the knob (22 long) sits at 139 for
  // position 50; with the selection 40 … 60 it spans 119 … 181.
  struct TCase {
    const char* Title;
    TNumBarOptions Options;
    bool Select;
    int32_t X;
    WsButton Which;
    uint32_t Held;
    uintptr_t Input;
    int32_t Mode;
    double Grab;
  };
  const TCase cases[] = {
      {"track: the knob centres on the pointer", nbSlideKnob, false, 50, WsButtonLeft, 0, 0, sdKnob, -10},
      {"knob with nbSlideKnob keeps its grab point", nbSlideKnob, false, 145, WsButtonLeft, 0, 0, sdKnob, -5},
      {"knob without nbSlideKnob centres", 0, false, 145, WsButtonLeft, 0, 0, sdKnob, -10},
      {"track with nbSlideKnobOnly keeps the distance", nbSlideKnobOnly, false, 50, WsButtonLeft, 0, 0, sdKnob, 90},
      {"touch always centres", nbSlideKnob | nbSlideKnobOnly, false, 145, WsButtonLeft, 0, TouchInput, sdKnob, -10},
      {"right button: relative", nbSlideKnob, false, 50, WsButtonRight, 0, 0, sdRelative, -10},
      {"middle button: relative", nbSlideKnob, false, 145, WsButtonMiddle, 0, 0, sdRelative, -5},
      {"Alt: relative", nbSlideKnob, false, 50, WsButtonLeft, WsMK_ALT, 0, sdRelative, -10},
      {"Ctrl selects anew from the pressed value", nbSlideKnob | nbCanSelect, true, 50, WsButtonLeft, WsMK_CONTROL, 0,
       sdNewSelection, 0},
      {"the start edge", nbSlideKnob | nbCanSelect, true, 121, WsButtonLeft, 0, 0, sdSelectionStart, -1},
      {"the start edge's hot margin", nbSlideKnob | nbCanSelect, true, 118, WsButtonLeft, 0, 0, sdSelectionStart, 2},
      {"the end edge adds the knob's inner length", nbSlideKnob | nbCanSelect, true, 178, WsButtonLeft, 0, 0,
       sdSelectionEnd, 1 - 59 + 60},
      {"the middle drags the whole selection", nbSlideKnob | nbCanSelect, true, 150, WsButtonLeft, 0, 0, sdKnob, -30},
      {"beside a selection the mouse is on the track", nbSlideKnob | nbCanSelect, true, 100, WsButtonLeft, 0, 0, sdKnob,
       -30},
      {"a finger there takes the start edge", nbSlideKnob | nbCanSelect, true, 100, WsButtonLeft, 0, TouchInput,
       sdSelectionStart, 0},
  };
  // Each case sets either the selection 40 … 60 or position 50, then presses once with the given
  // button, modifiers and input source.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(300, 17, nbHideArrows | c.Options);
    if (c.Select)
      s->SetSelection(40, 60, false, 0);
    else
      s->SetPosition(50);
    MoveTo(*s, c.X, 8);
    Modifiers(c.Held);
    // The extra info is the value that marks a press as touch input; 0 leaves it a mouse press.
    WinSysHeadlessSetExtraInfo(c.Input);
    Button(c.Which, true);
    EXPECT_EQ(s->DragMode(), c.Mode);
    // A relative drag has no grab point, so GrabOffset is checked only in the other modes.
    if (c.Mode != sdRelative) {
      EXPECT_EQ(s->GrabOffset(), c.Grab);
    }
    Button(c.Which, false);
    // Extra info and modifiers are reset before the release checks so they do not leak into the
    // next case.
    WinSysHeadlessSetExtraInfo(0);
    Modifiers(0);
    EXPECT_EQ(s->DragMode(), sdNone);
    EXPECT_EQ(Count("release"), 1) << "every gesture ends in one release";
    Events.clear();
    delete s;
  }
}

TEST_F(ScrollerInputTest, ARightPressOnAnArrowIsAPressOnTheScroller) {
  auto* s = AddScroller(300, 17, nbNotPressed);
  s->SetPosition(50);
  // Arrows are shown here, so x = 290 is on the arrow towards Max, not on the track.
  MoveTo(*s, 290, 8);
  Button(WsButtonRight, true);
  EXPECT_EQ(s->DragMode(), sdRelative);
  EXPECT_EQ(s->Position(), 50) << "the arrow does not step";
  EXPECT_FALSE(s->Knob().Down()) << "nbNotPressed";
  MoveScreen(Pointer().x - 5, Pointer().y);
  // 5 pixels back along the axis take the position from 50 to 45.
  EXPECT_EQ(s->Position(), 45);
  Button(WsButtonRight, false);
  EXPECT_EQ(s->DragMode(), sdNone);
}

TEST_F(ScrollerInputTest, ATouchScreenWidensTheSelectionEnds) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbSlideKnob | nbCanSelect);
  s->SetSelection(40, 60, false, 0);
  SetInputDeviceType(idtTouch, true);
  // x = 100 is 19 pixels before the selection's start at 119. With a mouse the table above sees
  // this as a track press in knob mode.
  MoveTo(*s, 100, 8);
  Button(WsButtonLeft, true);
  EXPECT_EQ(s->DragMode(), sdSelectionStart) << "19 pixels before the knob";
  Button(WsButtonLeft, false);
  // The device type is set back to mouse so later tests classify presses as mouse presses.
  SetInputDeviceType(idtMouse, true);
}

TEST_F(ScrollerInputTest, SelectionEdgesShowSizeCursors) {
  struct TCase {
    const char* Title;
    int32_t Width, Height, At;
    TCursor Cursor;
  };
  // The selection 40 … 60 spans 119 … 181 horizontally, 59 … 91 on a 17 × 150 scroller.
  const TCase cases[] = {
      {"start edge, horizontal", 300, 17, 121, 200}, {"end edge, horizontal", 300, 17, 178, 201},
      {"middle", 300, 17, 150, crDefault},           {"start edge, vertical", 17, 150, 61, 202},
      {"end edge, vertical", 17, 150, 89, 203},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(c.Width, c.Height, nbHideArrows | nbCanSelect);
    s->SetSelection(40, 60, false, 0);
    // Each press point lies just inside the selection: 2 pixels past the start edge and 2 or 3
    // before the end edge.
    if (c.Width > c.Height)
      MoveTo(*s, c.At, 8);
    else
      MoveTo(*s, 8, c.At);
    // Each edge on each axis has its own cursor id, and the middle of the selection keeps
    // crDefault.
    EXPECT_EQ(s->Cursor(), c.Cursor);
    delete s;
  }
}

TEST_F(ScrollerInputTest, KnobDragsFollowThePointerAndStopAtTheEnds) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbSlideKnob | nbEndless);
  s->SetPosition(50);
  MoveTo(*s, 145, 8);
  Button(WsButtonLeft, true);
  EXPECT_EQ(s->Position(), 50) << "grabbing the knob does not move it";
  EXPECT_TRUE(s->Knob().Down()) << "the knob shows pressed while dragged";
  MoveTo(*s, 145 + 50, 8);
  // 50 pixels over the 278-pixel track for the 100 range: 50 + 50 × 100 / 278.
  EXPECT_NEAR(s->Position(), 50 + 50 * 100.0 / 278, 1e-9);
  MoveTo(*s, 400, 8);
  EXPECT_EQ(s->Position(), 100) << "an endless scroller stops at its end while dragged";
  Button(WsButtonLeft, false);
  // After the release, MoveTo(101) on the endless scroller gives position 0.
  s->MoveTo(101, true, 0);
  EXPECT_EQ(s->Position(), 0) << "and wraps when not dragged";
}

TEST_F(ScrollerInputTest, WheelSteps) {
  struct TCase {
    const char* Title;
    double LineSize;
    TNumBarOptions Options;
    int32_t Delta;
    bool Horizontal;
    double Stepped, Final;  // after the step, after the release
  };
  // A full notch is 120, worth three lines. 60 is half a notch, 1.5 lines. A line of 10 is at
  // least 100 / 16 = 6.25, and a negative line of −2 likewise gives one line per notch, with −120
  // moving 2 towards Max.
  const TCase cases[] = {
      {"a notch up scrolls three lines towards Min", 1, 0, 120, false, 47, 47},
      {"a notch down towards Max", 1, 0, -120, false, 53, 53},
      {"half a notch, half as far", 1, 0, 60, false, 48.5, 48.5},
      {"a line of Max / 16 or more: one per notch", 10, 0, 120, false, 40, 40},
      {"a negative line: one per notch", -2, 0, -120, false, 52, 52},
      {"page cells: one line per notch, then the release snaps to a page", 1, nbPages, 120, false, 49, 50},
      {"a tilt to the right moves towards Max", 1, 0, 120, true, 53, 53},
      {"a tilt to the left towards Min", 1, 0, -120, true, 47, 47},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(300, 17, nbHideArrows | c.Options);
    s->SetLineSize(c.LineSize);
    s->SetPosition(50);
    MoveTo(*s, 20, 8);
    // x = 20 is inside the scroller, so the wheel message reaches it once Pump runs.
    WinSysHeadlessWheel(c.Delta, c.Horizontal);
    Pump();
    EXPECT_EQ(s->Position(), c.Final);
    // A step sends change then release at the stepped value. With nbPages a second change at the
    // page position follows, from 49 to 50.
    TScrollerEvents expected{{"change", c.Stepped}, {"release", c.Stepped}};
    if (c.Final != c.Stepped) expected.push_back({"change", c.Final});
    EXPECT_EQ(Taken(), expected);
    delete s;
  }
}

TEST_F(ScrollerInputTest, HorizontalWheelLeavesEditorKnobsAlone) {
  // A pan knob and a selector at value 2 of 4 both get the horizontal wheel, and neither may
  // react.
  auto* knob = AddKnob(TKnob::Pan);
  auto* cells = Add<TPaintBoxSelector>(u"Cells", 120, 20, 100, 20);
  cells->SetMax(4);
  cells->SetValue(2);
  for (TControl* control : std::initializer_list<TControl*>{knob, cells}) {
    MoveTo(*control, 10, 10);
    WinSysHeadlessWheel(120, true);
    Pump();
  }
  EXPECT_EQ(knob->Value(), 0);
  EXPECT_EQ(cells->Value(), 2);
  // The knob and the selector record nothing for the horizontal wheel.
  EXPECT_TRUE(Recorder.Taken().empty());
  MoveTo(*knob, 10, 10);
  Notch(120);
  EXPECT_NE(knob->Value(), 0) << "the vertical wheel still turns the knob";
}

TEST_F(ScrollerInputTest, KeysMoveAndReleaseAtKeyUp) {
  struct TCase {
    const char* Title;
    int32_t Key;
    double Expected;
  };
  // The selection 30 … 50 puts the position at its start, 30, with length 20. Page keys move 10,
  // line keys 1. End puts the selection's end at Max, 100 − 20 = 80. Insert moves the position to
  // 50.
  const TCase cases[] = {
      {"Page Down", WsVK_NEXT, 40},  {"Page Up", WsVK_PRIOR, 20}, {"End", WsVK_END, 80},  {"Home", WsVK_HOME, 0},
      {"Right", WsVK_RIGHT, 31},     {"Left", WsVK_LEFT, 29},     {"Insert", WsVK_INSERT, 50},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(300, 17, nbHideArrows | nbCanSelect);
    s->SetSelection(30, 50, false, 0);
    s->SetTabStop(true);
    s->SetFocus();
    // The key-down moves the position and sends change, but the release waits for the key-up.
    Key(c.Key, true);
    EXPECT_EQ(s->Position(), c.Expected);
    EXPECT_EQ(Count("release"), 0);
    Key(c.Key, false);
    EXPECT_EQ(Taken(), (TScrollerEvents{{"change", c.Expected}, {"release", c.Expected}}));
    delete s;
  }
}

TEST_F(ScrollerInputTest, ArrowsStepThenRepeatOnTheSharedTimer) {
  struct TCase {
    const char* Title;
    WsButton Which;
    int32_t At;  // along the axis
    bool Vertical;
    TNumBarOptions Options;
    std::vector<double> Values;  // at the press, at 240 ms, then every 30 ms
  };
  const TCase cases[] = {
      {"the arrow towards Max", WsButtonLeft, 290, false, 0, {51, 52, 53, 54}},
      {"the arrow towards Min", WsButtonLeft, 10, false, 0, {49, 48, 47, 46}},
      {"reversed arrows step the other way", WsButtonLeft, 290, false, nbReversed, {49, 48, 47, 46}},
      {"X2 presses the arrow towards Max", WsButtonX2, 150, false, 0, {51, 52, 53, 54}},
      {"X1 on a vertical scroller too", WsButtonX1, 150, true, 0, {51, 52, 53, 54}},
      {"a track press with nbIncrementalScroll repeats like its arrow", WsButtonLeft, 250, false,
       nbIncrementalScroll, {51, 52, 53, 54}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = c.Vertical ? AddScroller(17, 300, c.Options) : AddScroller(300, 17, c.Options);
    s->SetPosition(50);
    if (c.Vertical)
      MoveTo(*s, 8, c.At);
    else
      MoveTo(*s, c.At, 8);
    Button(c.Which, true);
    std::vector<double> values{s->Position()};
    // The first repeat comes 240 ms after the press and each later one 30 ms after that. Each wait
    // is checked one millisecond short to show nothing fires early.
    for (int32_t interval : {240, 30, 30}) {
      WinSysHeadlessAdvance(interval - 1);
      Pump();
      ASSERT_EQ(s->Position(), values.back()) << "one millisecond early";
      WinSysHeadlessAdvance(1);
      Pump();
      values.push_back(s->Position());
    }
    EXPECT_EQ(values, c.Values);
    EXPECT_EQ(Count("release"), 0);
    // The button-up sends the single release and stops the repeat; the 300 ms after must leave the
    // position alone.
    Button(c.Which, false);
    EXPECT_EQ(Count("release"), 1);
    WinSysHeadlessAdvance(300);
    Pump();
    EXPECT_EQ(s->Position(), values.back()) << "the release ended the repeat";
    Events.clear();
    delete s;
  }
}

TEST_F(ScrollerInputTest, AWheelStepFlashesTheArrowOnItsSide) {
  auto* s = AddScroller(300, 17, 0);
  s->SetPosition(50);
  MoveTo(*s, 150, 8);
  // A notch of −120 steps towards Max.
  Notch(-120);
  ASSERT_NE(s->Arrow(1), nullptr);
  EXPECT_GT(s->Arrow(1)->FxLevel(), 0) << "towards Max";
  EXPECT_EQ(s->Arrow(0)->FxLevel(), 0);
  EXPECT_FALSE(s->Arrow(1)->Down()) << "a flash, not a press";
}

TEST_F(ScrollerInputTest, ANumberBarArrowStopsAtTheEnd) {
  auto* bar = AddScroller<TNumBar>(300, 17, 0);
  // One arrow step is 50, so from 40 the first press reaches 90 and the second stops at Max, 100,
  // not 140.
  bar->SetLineSize(50);
  bar->SetPosition(40);
  MoveTo(*bar, 290, 8);
  for (double expected : {90.0, 100.0}) {
    Button(WsButtonLeft, true);
    Button(WsButtonLeft, false);
    EXPECT_EQ(bar->Position(), expected);
  }
}

TEST_F(ScrollerInputTest, SmoothingGlidesToTheTargetAndStops) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbInteger);
  s->SetSmoothingTime(350);
  s->MoveTo(100, true, smSmooth);
  EXPECT_EQ(s->Position(), 100) << "the position itself jumps";
  // Two cascaded stages, each keeping k of its distance per 16 ms tick at smoothing factor 128.
  const double ticks = 350.0 * 128 / (16 * 256);
  // k = 0.01^(√3 / 10.9375) ≈ 0.48 is the share of remaining distance each stage keeps per tick.
  const double k = std::pow(0.01, 1 / (ticks / std::sqrt(3.0)));
  double a = 0, b = 0;
  // The first stage closes on the target 100; the second closes on the first, so the shown value
  // starts slowly and never overshoots.
  a = 100 + (a - 100) * k;
  b = a + (b - a) * k;
  EXPECT_NEAR(s->ShownPosition(), b, 1e-9) << "the first step runs at once";
  std::vector<double> shown{s->ShownPosition()};
  // The loop is capped at 100 ticks, so smoothing that never ends fails the next assertion instead
  // of hanging.
  for (int i = 0; i < 100 && s->ShownPosition() != NotSmoothing; ++i) {
    Tick();
    if (s->ShownPosition() != NotSmoothing) shown.push_back(s->ShownPosition());
  }
  ASSERT_EQ(s->ShownPosition(), NotSmoothing) << "smoothing stops";
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]) << "monotone, step " << i;
    EXPECT_LE(shown[i], 100) << "never past the target";
  }
  EXPECT_GE(100 - shown.back(), 0.5) << "it stops within 0.5, not before";
  // shown includes the immediate first step and each tick's value; the extra change comes when
  // smoothing stops.
  EXPECT_EQ(Count("change"), static_cast<int32_t>(shown.size()) + 1) << "one per step and one at the stop";
  EXPECT_EQ(s->DisplayedPosition(), 100);
  Events.clear();
  // Without smSmooth the move is a jump with one change event and no glide.
  s->MoveTo(0, true, 0);
  EXPECT_EQ(s->ShownPosition(), NotSmoothing) << "without the smoothing flag it jumps";
  EXPECT_EQ(Taken(), (TScrollerEvents{{"change", 0}}));
}

TEST_F(ScrollerInputTest, AFlingCarriesOnWithDecayingVelocity) {
  // One value per pixel: the knob is 200 long, the rest of the track 100 pixels.
  auto* s = AddScroller(300, 17, nbHideArrows | nbSlideKnob | nb1To1KnobWidth);
  s->SetInertiaTime(400);
  MoveTo(*s, 100, 8);
  Button(WsButtonLeft, true);
  // 5 pixels every 16 ms; samples are taken 24 ms or more apart: at 16, 48 and 80 ms.
  for (int32_t i = 1; i <= 6; ++i) {
    // Six moves of 5 pixels, 16 ms apart, take the knob from 0 to 30 by 96 ms.
    WinSysHeadlessAdvance(16);
    MoveTo(*s, 100 + 5 * i, 8);
  }
  ASSERT_EQ(s->Position(), 30);
  Button(WsButtonLeft, false);
  // From the sample at 48 ms (15): 15 in 48 ms, 5 per 16 ms tick.
  EXPECT_NEAR(s->Velocity(), 5, 1e-9);
  EXPECT_NEAR(s->Position(), 35, 1e-9) << "the first inertia step runs at once";
  // decay = 0.01^(16/400) brings the velocity to 1% over the 400 ms inertia time.
  const double decay = std::pow(0.01, 16.0 / 400);
  double velocity = 5, position = 35;
  for (int i = 0; i < 5; ++i) {
    Tick();
    // Each tick first decays the velocity, then adds it to the position.
    velocity *= decay;
    position += velocity;
    EXPECT_NEAR(s->Velocity(), velocity, 1e-9);
    EXPECT_NEAR(s->Position(), position, 1e-9);
  }
  // This move comes from code, not from the fling, and it stops the inertia. The next tick leaves
  // the position at 10.
  s->MoveTo(10, true, smSmooth);
  EXPECT_EQ(s->Velocity(), 0) << "a move of anyone else stops inertia";
  Tick();
  EXPECT_EQ(s->Position(), 10);
}

TEST_F(ScrollerInputTest, AStoppedPointerFlingsNothing) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbSlideKnob | nb1To1KnobWidth);
  s->SetInertiaTime(400);
  MoveTo(*s, 100, 8);
  Button(WsButtonLeft, true);
  for (int32_t i = 1; i <= 6; ++i) {
    WinSysHeadlessAdvance(16);
    MoveTo(*s, 100 + 5 * i, 8);
  }
  // The 300 ms pause before the release leaves the last samples with almost no movement, so the
  // release finds no velocity.
  WinSysHeadlessAdvance(300);
  Button(WsButtonLeft, false);
  EXPECT_LT(std::abs(s->Velocity()), 0.05) << "a long pause before the release";
}

TEST_F(ScrollerInputTest, TheElasticZoneCompressesAndSpringsBack) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbElastic);
  // MoveMax 5 lies far below Max 305, so positions above 5 are in the elastic zone.
  s->SetRange(0, 305, 0);
  s->SetMoveMax(5);
  ASSERT_EQ(s->MoveMax(), 5);
  s->MoveTo(50, true, smSmooth | smSample);
  EXPECT_EQ(s->Position(), 50) << "a drag may enter the elastic zone";
  // 45 past MoveMax is shown compressed: 5 + atan(4 × 45 / 300) × 0.125 × 300 ≈ 25.3, where 300 is
  // Max − MoveMax.
  EXPECT_NEAR(s->DisplayedPosition(), 5 + std::atan(4 * 45.0 / 300) * 0.125 * 300, 1e-9);
  EXPECT_LT(s->DisplayedPosition(), 50);
  s->Release();
  EXPECT_EQ(s->Position(), 5) << "the release springs back";
  // Without nbElastic on the low side yet, −20 simply clamps to Min.
  s->MoveTo(-20, true, 0);
  EXPECT_EQ(s->Position(), 0) << "below Min there is nothing";
  s->SetMoveMin(3);
  s->MoveTo(1, true, 0);
  // With MoveMin 3, position 1 is 2 under it: 3 − atan(4 × 2 / 3) × 0.125 × 3 ≈ 2.55, where 3 is
  // MoveMin − Min.
  EXPECT_NEAR(s->DisplayedPosition(), 3 - std::atan(4 * 2.0 / 3) * 0.125 * 3, 1e-9);
  s->Release();
  EXPECT_EQ(s->Position(), 3);
}

TEST_F(ScrollerInputTest, AFlingIntoTheElasticZoneDecaysFasterAndSpringsBack) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbElastic);
  s->SetRange(0, 305, 0);
  s->SetMoveMax(5);
  s->SetInertiaTime(1000);
  // Two sampled moves 30 ms apart give the release a velocity of 10 per 30 ms.
  for (double position : {10.0, 20.0}) {
    WinSysHeadlessAdvance(30);
    Pump();
    s->MoveTo(position, true, smSmooth | smSample);
  }
  s->Release();
  // 10 / 30 × 16 ≈ 5.33 per 16 ms tick.
  const double velocity = 10.0 / 30 * 16;
  EXPECT_NEAR(s->Velocity(), velocity, 1e-9);
  Tick();
  // Outside the zone the decay uses 250 ms instead of the 1000 ms inertia time.
  EXPECT_NEAR(s->Velocity(), velocity * std::pow(0.01, 16.0 / 250), 1e-9) << "at most 250 ms outside";
  // Capped at 100 ticks, so inertia that never settles fails the checks below.
  for (int i = 0; i < 100 && s->Velocity() != 0; ++i) Tick();
  EXPECT_EQ(s->Velocity(), 0);
  EXPECT_EQ(s->Position(), 5) << "it springs back when the inertia ends";
}

TEST_F(ScrollerInputTest, RightDragsZoomAcrossAndPanAlong) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbCanSelect);
  s->SetSelection(40, 60, false, 0);
  s->SetMoveSpeed(0.01f);
  // The expected values use the same float value as SetMoveSpeed, so rounding matches.
  const double speed = 0.01f;
  MoveTo(*s, 150, 8);
  Button(WsButtonRight, true);
  ASSERT_EQ(s->DragMode(), sdRelative);
  EXPECT_EQ(s->Position(), 40) << "the press alone changes nothing";
  MoveScreen(Pointer().x, Pointer().y + 10);
  // 10 pixels down scale the length 20 by 2^(10 × 0.01); m ≈ 10.72 is the half length around the
  // unchanged centre 50.
  const double m = 20 * std::pow(2.0, 10 * speed) / 2;
  EXPECT_NEAR(s->Position(), 50 - m, 1e-9) << "down zooms out around the middle";
  EXPECT_NEAR(s->SelLength(), 2 * m, 1e-9);
  MoveScreen(Pointer().x + 20, Pointer().y);
  // 20 pixels right shift the centre by 20 × min(25, m) × 0.01 ≈ 2.14.
  const double centre = 50 + 20 * std::min(25.0, m) * speed;
  EXPECT_NEAR(s->Position(), centre - m, 1e-9) << "right pans by the half length";
  EXPECT_NEAR(s->SelLength(), 2 * m, 1e-9);
  MoveScreen(Pointer().x, Pointer().y - 60);
  // 60 pixels up count only as 32, so the net move is 10 − 32 = −22 pixels of zoom.
  const double m2 = 20 * std::pow(2.0, (10 - 32) * speed) / 2;
  EXPECT_NEAR(s->SelLength(), 2 * m2, 1e-9) << "up zooms in, at most 32 pixels a move";
  Button(WsButtonRight, false);
  EXPECT_EQ(s->DragMode(), sdNone);
}

}  // namespace
