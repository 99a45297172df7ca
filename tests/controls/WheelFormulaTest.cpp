// The knob's formulas: the clicked angle, increment zones and their repeat, the round hit test,
// the width's parity on rescale, and the choices the knob makes where its rules leave room.

#include "ValueControlsTestSupport.h"

namespace {

// The fixture supplies the form, the knob factories, pointer and button simulation, and the event
// recorder.
class WheelFormulaTest : public ValueControlTest {};

// ValueAtPoint returns 1 and writes the value under a point relative to the knob. With
// wwNoRightClick set it returns 0. Pan's top point gives −1, and its left point gives −74.
TEST_F(WheelFormulaTest, ValueAtPointMapsTheAngleOfTheArc) {
  struct TCase {
    TKnob Kind;
    int32_t X, Y;
    int32_t Value;
  };
  const TCase cases[] = {
      {TKnob::Volume, 28, 2, 159},  {TKnob::Volume, 29, 2, 161}, {TKnob::Volume, 28, 50, 320},
      {TKnob::Volume, 0, 50, 28},   {TKnob::Volume, 57, 50, 292}, {TKnob::Pan, 28, 2, -1},
      {TKnob::Pan, 2, 28, -74},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    auto* knob = AddKnob(c.Kind);
    // A sentinel value, so the test can see that the call writes its result.
    int32_t value = 12345;
    EXPECT_EQ(knob->ValueAtPoint(c.X, c.Y, value), 1u);
    EXPECT_EQ(value, c.Value);
    knob->SetOptions(knob->Options() | wwNoRightClick);
    EXPECT_EQ(knob->ValueAtPoint(c.X, c.Y, value), 0u);
    delete knob;
  }
}

// Within the outer band the zone counts down one step per pixel from the edge: 0 → 7, 6 → 1, and
// 10 → 0. The bottom mirrors this: 57 → −7 and 55 → −5. With hot sides of 9, −9 → 9, −1 → 1 and 60
// → −3.
TEST_F(WheelFormulaTest, IncrementZonesAtRestAndWhileDragging) {
  struct TCase {
    int32_t HotSideY, Coord;
    int32_t AtRest;
  };
  // 58 pixels: thirds of 19, eighths of 7. With hot sides of 9 the zones divide the grown
  // square (-9 … 67): thirds of 25, eighths of 9.
  const TCase cases[] = {
      {0, 0, 7},   {0, 6, 1},   {0, 10, 0}, {0, 19, 0},  {0, 39, 0}, {0, 50, 0},
      {0, 55, -5}, {0, 57, -7}, {9, -9, 9}, {9, -1, 1},  {9, 0, 0},  {9, 60, -3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("hot " + std::to_string(c.HotSideY) + " at " + std::to_string(c.Coord));
    auto* knob = AddKnob(TKnob::Volume);
    knob->SetHotSideY(c.HotSideY);
    // Without wwIncMode every coordinate is zone 0.
    EXPECT_EQ(knob->IncZoneAt(c.Coord), 0) << "only with wwIncMode";
    knob->SetOptions(knob->Options() | wwIncMode);
    EXPECT_EQ(knob->IncZoneAt(c.Coord), c.AtRest);
    delete knob;
  }
}

TEST_F(WheelFormulaTest, IncrementPressStepsOnTheRepeatTimer) {
  struct TCase {
    const char* Title;
    int32_t Min, Max, Start;
    WsButton Which;
    uint32_t Held;
    int32_t Y;
    std::vector<int32_t> Values;  // at the press, then after each interval
    std::vector<int32_t> Intervals;
  };
  const TCase cases[] = {
      {"upper zone, long range: 30 ms, shortened by the zone depth", 0, 1000, 100, WsButtonLeft, 0, 2, {102, 104, 106}, {28, 28}},
      {"short range waits 240 ms, then 60", 0, 32, 10, WsButtonLeft, 0, 6, {12, 14, 16}, {240, 60}},
      {"lower zone steps down", 0, 1000, 100, WsButtonLeft, 0, 56, {98, 96}, {27}},
      {"side button X2 steps up", 0, 1000, 100, WsButtonX2, 0, 28, {102, 104}, {30}},
      {"side button X1 with Shift runs twice as often", 0, 1000, 100, WsButtonX1, WsMK_SHIFT, 28, {98, 96, 94}, {15, 15}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = Add<TVectorWheel>(u"Inc", 20, 20, 58, 58);
    knob->SetMin(c.Min);
    knob->SetMax(c.Max);
    knob->SetOptions(wwIncMode);
    knob->SetValue(c.Start);
    // Y picks the zone. X = 28 lies on the vertical middle.
    MoveTo(*knob, 28, c.Y);
    Modifiers(c.Held);
    Button(c.Which, true);
    // A left press in a zone sets drag state 2, and a side-button press sets 3. The expected
    // release record carries the same code.
    EXPECT_EQ(knob->DragState(), c.Which == WsButtonLeft ? 2 : 3);
    std::vector<int32_t> values{knob->Value()};
    for (int32_t interval : c.Intervals) {
      // The clock is advanced to one millisecond short of the interval and then by one more, which
      // pins each repeat to its exact time.
      WinSysHeadlessAdvance(interval - 1);
      Pump();
      ASSERT_EQ(knob->Value(), values.back()) << "one millisecond early";
      WinSysHeadlessAdvance(1);
      Pump();
      values.push_back(knob->Value());
    }
    EXPECT_EQ(values, c.Values);
    Recorder.Taken();
    Button(c.Which, false);
    Modifiers(0);
    // Taken is called first to clear the press-time records, so only the release is compared.
    EXPECT_EQ(Recorder.Taken(), (TRecords{{"release", "Inc", values.back(), c.Which == WsButtonLeft ? 2 : 3}}))
        << "an increment press always releases";
    EXPECT_EQ(knob->DragState(), 0);
    EXPECT_EQ(knob->IncDirection(), 0);
    // Another 300 ms with no value change shows that releasing the button stopped the repeat
    // timer.
    WinSysHeadlessAdvance(300);
    Pump();
    EXPECT_EQ(knob->Value(), values.back()) << "the repeat stopped";
    delete knob;
  }
}

TEST_F(WheelFormulaTest, ZoneCursorsComeAndGoWithTheZones) {
  auto* knob = AddKnob(TKnob::Volume);
  // The custom cursor 5 must survive a trip through both zone cursors.
  knob->SetCursor(5);
  knob->SetOptions(knob->Options() | wwIncMode);
  MoveTo(*knob, 28, 2);
  EXPECT_EQ(knob->Cursor(), crIncreaseV);
  MoveTo(*knob, 28, 56);
  EXPECT_EQ(knob->Cursor(), crDecreaseV);
  MoveTo(*knob, 28, 28);
  EXPECT_EQ(knob->Cursor(), 5) << "the knob's own cursor comes back";
  EXPECT_EQ(knob->SavedCursor(), 5);
}

// Coordinates are relative to the knob at (100, 100). With no hot sides, the corner (0, 0) and the
// point (6, 6) miss the circle, while (8, 8) and the top centre (28, 0) hit it.
TEST_F(WheelFormulaTest, PreciseHitTestTakesTheCircleGrownByTheHotSides) {
  struct TCase {
    int32_t HotSide, X, Y;
    bool Hits;
  };
  const TCase cases[] = {
      {0, 28, 0, true}, {0, 0, 0, false}, {0, 8, 8, true}, {0, 6, 6, false},
      {9, -5, 28, true}, {9, -9, 28, true}, {9, 0, 0, true}, {9, -2, -2, false}, {9, -9, -9, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.HotSide) + ": " + std::to_string(c.X) + "," + std::to_string(c.Y));
    auto* knob = AddKnob(TKnob::Volume, 100, 100);
    knob->SetHotSideX(c.HotSide);
    knob->SetHotSideY(c.HotSide);
    knob->SetPreciseHitTest(true);
    EXPECT_EQ(knob->HitsCircle(c.X, c.Y), c.Hits);
    // ControlAtPos also uses the circle test while the precise hit test is on.
    EXPECT_EQ(Form->ControlAtPos({100 + c.X, 100 + c.Y}, false) == knob, c.Hits) << "the form routes by it";
    knob->SetPreciseHitTest(false);
    // Without the precise test the whole hot rectangle hits. Each row's X and Y stay below the
    // knob's far edges, so only the grown top-left bound matters.
    const bool inHotRect = c.X >= -c.HotSide && c.Y >= -c.HotSide;
    EXPECT_EQ(Form->ControlAtPos({100 + c.X, 100 + c.Y}, false) == knob, inHotRect) << "the hot rectangle";
    delete knob;
  }
}

// 58 × 144/96 = 87 is odd, so it becomes 86 to stay even. 59 × 1.5 = 88.5 becomes 89 to stay odd.
TEST_F(WheelFormulaTest, RescaleKeepsTheWidthsParityAndTheShapeAndScalesTheHotSides) {
  struct TCase {
    int32_t Width, Height, M, D, ScaledWidth, ScaledHeight;
  };
  // Both sides take the parity of the old width; a tall knob stays tall.
  const TCase cases[] = {{58, 58, 144, 96, 86, 86},   {59, 59, 144, 96, 89, 89},   {62, 62, 144, 96, 92, 92},
                         {58, 58, 192, 96, 116, 116}, {31, 31, 120, 96, 39, 39},   {58, 80, 192, 96, 116, 160},
                         {29, 40, 144, 96, 45, 61},   {60, 45, 144, 96, 90, 68}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " × " + std::to_string(c.Height) + " by " + std::to_string(c.M) + "/" +
                 std::to_string(c.D));
    auto* knob = Add<TVectorWheel>(u"K", 10, 10, c.Width, c.Height);
    knob->SetHotSideX(9);
    knob->SetHotSideY(10);
    knob->ChangeScale(c.M, c.D);
    EXPECT_EQ(knob->Width(), c.ScaledWidth);
    EXPECT_EQ(knob->Height(), c.ScaledHeight);
    EXPECT_EQ(knob->HotSideX(), MulDivRound(9, c.M, c.D));
    EXPECT_EQ(knob->HotSideY(), MulDivRound(10, c.M, c.D));
    // The client rectangle extends past the bounds by the scaled hot sides on every edge.
    EXPECT_EQ(knob->ClientRect(), (TRect{-knob->HotSideX(), -knob->HotSideY(), c.ScaledWidth + knob->HotSideX(),
                                         c.ScaledHeight + knob->HotSideY()}));
    delete knob;
  }
}

// The raised cap's dent size on every resize, with the cap width rounded half to even.
TEST_F(WheelFormulaTest, RaisedCapSetsTheDentSizeFromTheRoundedCapWidth) {
  struct TCase {
    int32_t Width;
    float CapSize;
    float DentSize;
  };
  const TCase cases[] = {{25, 0.5f, -13.0f / 12}, {27, 0.5f, -13.0f / 14}, {58, 0.9f, -6.0f / 52}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " × " + std::to_string(c.CapSize));
    auto* knob = Add<TVectorWheel>(u"K", 10, 10, 20, 20);
    TVectorWheelLook look = knob->Look();
    look.CapSize = c.CapSize;
    look.VectorOptions = vwRaiseCap;
    knob->SetLook(look);
    // Only this resize is checked. The look set on the 20-pixel knob before it does not matter
    // here.
    knob->SetBounds(10, 10, c.Width, c.Width);
    EXPECT_FLOAT_EQ(knob->Look().DentSize, c.DentSize);
    delete knob;
  }
}

// Switching wwPause off empties the pause list; switching it on again restores the default's.
TEST_F(WheelFormulaTest, PauseOptionOffEmptiesThePauseList) {
  auto* pan = AddKnob(TKnob::Pan);
  // Pan's only pause is its default value 0.
  EXPECT_EQ(pan->Pauses(), std::vector<int32_t>{0});
  pan->SetOptions(pan->Options() & ~wwPause);
  EXPECT_TRUE(pan->Pauses().empty());
  pan->SetValue(10);
  MoveTo(*pan, 28, 28);
  Button(WsButtonLeft, true);
  const WsPOINT p = Pointer();
  MoveScreen(p.x, p.y + 10);
  Button(WsButtonLeft, false);
  // A 10-pixel downward drag from 10 passes straight through 0 and ends at −10.
  EXPECT_EQ(pan->Value(), -10) << "no pause holds the drag";
  pan->SetOptions(pan->Options() | wwPause);
  EXPECT_EQ(pan->Pauses(), std::vector<int32_t>{0});
  // Removing the default removes the pause even though wwPause is still set.
  pan->SetDefaultValue(NoDefaultValue);
  EXPECT_TRUE(pan->Pauses().empty()) << "no default, no pause";
}

// The value the last drag began at stays recorded: an increment repeat that would step over it
// lands on it, then goes on.
TEST_F(WheelFormulaTest, IncrementRepeatLandsOnTheLastDragsStart) {
  auto* knob = Add<TVectorWheel>(u"Inc", 20, 20, 58, 58);
  knob->SetMax(1000);
  knob->SetOptions(wwIncMode);
  knob->SetValue(10);
  MoveTo(*knob, 28, 28);
  Button(WsButtonLeft, true);
  const WsPOINT p = Pointer();
  // A one-pixel upward drag moves the value from 10 to 12 and records 10 as the drag's start.
  MoveScreen(p.x, p.y - 1);
  Button(WsButtonLeft, false);
  ASSERT_EQ(knob->Value(), 12);
  EXPECT_EQ(knob->StartValue(), 10);
  knob->SetValue(13);
  Recorder.Taken();
  // This press lands in the lower zone, so the repeat steps down by 2. The press itself makes the
  // first step, 13 → 11, before any time passes.
  MoveTo(*knob, 28, 56);
  Button(WsButtonLeft, true);
  for (int i = 0; i < 3; ++i) {
    WinSysHeadlessAdvance(30);
    Pump();
  }
  Button(WsButtonLeft, false);
  // Steps of 2 every 30 ms: 13, 11, then 10 instead of 9, then on from there.
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Inc", 11, 2},
                                        {"change", "Inc", 10, 2},
                                        {"change", "Inc", 8, 2},
                                        {"change", "Inc", 6, 2},
                                        {"release", "Inc", 6, 2}}));
  // StartValue keeps the earlier drag's 10 after the increment press.
  EXPECT_EQ(knob->StartValue(), 10) << "an increment press records no start of its own";
}

}  // namespace
