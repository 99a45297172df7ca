// Pointer relocation during a drag: the pointer is hidden, wraps 32 pixels inside the screen
// edges without losing motion, and comes back where the press began; failures start no drag, and
// no path leaves it hidden.

#include "ValueControlsTestSupport.h"

namespace {

// Reads the headless pointer's show counter. The tests treat a value below 0 as hidden and 0 as
// shown.
int32_t ShowCount() {
  WsPOINTERSTATE state{};
  WinSysHeadlessPointerState(&state);
  return state.showCount;
}

// A position reader that always returns failure.
bool FailingPosition(WsPOINT*) { return false; }

// Counts hook calls and keeps the last start point. The members are static so a plain function
// pointer can reach them.
struct THookCall {
  static inline int Calls = 0;
  static inline WsPOINT Start{};
  static void Hook(WsHWND, WsPOINT Point) {
    ++Calls;
    Start = Point;
  }
};

class WheelRelocationTest : public ValueControlTest {
 protected:
  // Both relocation hooks are global. Resetting them before the base teardown keeps one test's
  // replacements out of the next test.
  void TearDown() override {
    RelocationPointerPosition = nullptr;
    RelocationHook = nullptr;
    ValueControlTest::TearDown();
  }
  // One value step per logical pixel, no pauses, far from both ends.
  TVectorWheel* AddLinear() {
    // Max 100000 with MoveSpeed 16 gives one step per logical pixel. Starting at 50000 keeps every
    // case clear of clamping at either end.
    auto* knob = Add<TVectorWheel>(u"Linear", 20, 20, 58, 58);
    knob->SetMax(100000);
    knob->SetMoveSpeed(16);
    knob->SetValue(50000);
    return knob;
  }
};

TEST_F(WheelRelocationTest, WrapsAtEachEdgeWithoutLosingMotion) {
  // The headless screen is 1920 × 1080: the pointer is kept within 32 … 1888 × 32 … 1048.
  struct TCase {
    const char* Title;
    int32_t X, Y;          // where the pointer goes, 12 pixels past an edge
    int32_t LandX, LandY;  // where it is put
    int32_t Up;            // the upward motion it counts
  };
  // The screen point at the knob's centre: form origin, plus the knob's left of 20, plus half of
  // its 58-pixel width.
  const int32_t cx = FormLeft + 20 + 29, cy = FormTop + 20 + 29;
  // Each move goes 12 pixels past a 32-pixel limit, and the pointer is put 12 pixels inside the
  // opposite limit (for example 1080 − 44 = 1036). The value still counts the full upward
  // distance, such as cy − 20 for the top case. Sideways moves count nothing upward.
  const TCase cases[] = {
      {"top", cx, 20, cx, 1080 - 44, cy - 20},
      {"bottom", cx, 1060, cx, 44, cy - 1060},
      {"left", 20, cy, 1920 - 44, cy, 0},
      {"right", 1900, cy, 44, cy, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddLinear();
    MoveScreen(cx, cy);
    Button(WsButtonLeft, true);
    EXPECT_LT(ShowCount(), 0) << "hidden while dragging";
    MoveScreen(c.X, c.Y);
    EXPECT_EQ(Pointer().x, c.LandX);
    EXPECT_EQ(Pointer().y, c.LandY);
    EXPECT_EQ(knob->Value(), 50000 + c.Up);
    // One more pixel up from the landing point must add exactly one step, so the wrap loses no
    // motion.
    MoveScreen(c.LandX, c.LandY - 1);
    EXPECT_EQ(knob->Value(), 50000 + c.Up + 1) << "the value keeps counting after the wrap";
    Button(WsButtonLeft, false);
    EXPECT_EQ(ShowCount(), 0) << "shown again";
    EXPECT_EQ(Pointer().x, cx);
    EXPECT_EQ(Pointer().y, cy) << "back where the press began";
    delete knob;
  }
}

// When the position read fails at the press, no drag starts and the pointer stays shown. Later
// motion and the release change nothing and record nothing at all.
TEST_F(WheelRelocationTest, FailingPointerStartsNoDrag) {
  auto* knob = AddLinear();
  MoveTo(*knob, 29, 29);
  RelocationPointerPosition = FailingPosition;
  Button(WsButtonLeft, true);
  EXPECT_EQ(knob->DragState(), 0);
  EXPECT_FALSE(knob->Pressed());
  EXPECT_EQ(ShowCount(), 0);
  MoveTo(*knob, 29, 10);
  Button(WsButtonLeft, false);
  EXPECT_EQ(knob->Value(), 50000);
  EXPECT_TRUE(Recorder.Records.empty());
}

// Reads that fail mid-drag move nothing. The reader is restored before the release so the drag can
// end normally and show the pointer again.
TEST_F(WheelRelocationTest, FailingReadsDuringADragMoveNothing) {
  auto* knob = AddLinear();
  MoveTo(*knob, 29, 29);
  Button(WsButtonLeft, true);
  RelocationPointerPosition = FailingPosition;
  MoveTo(*knob, 29, 10);
  EXPECT_EQ(knob->Value(), 50000);
  RelocationPointerPosition = nullptr;
  Button(WsButtonLeft, false);
  EXPECT_EQ(ShowCount(), 0);
}

// The hook runs once with the first start point. A second StartRelocation while one is active
// returns true but neither calls the hook nor replaces the factor of 1. Ending puts the pointer
// back at (300, 400), and a second EndRelocation is a no-op.
TEST_F(WheelRelocationTest, HookSeesTheStartAndASecondStartKeepsTheFirst) {
  THookCall::Calls = 0;
  RelocationHook = THookCall::Hook;
  ASSERT_TRUE(StartRelocation(nullptr, {300, 400}, 0));
  EXPECT_EQ(THookCall::Calls, 1);
  EXPECT_EQ(THookCall::Start.x, 300);
  EXPECT_TRUE(StartRelocation(nullptr, {10, 10}, ssTouch)) << "already active";
  EXPECT_EQ(THookCall::Calls, 1);
  EXPECT_EQ(RelocationFactor(), 1) << "the first start's factor";
  EndRelocation();
  EXPECT_EQ(Pointer().x, 300);
  EXPECT_EQ(Pointer().y, 400);
  EXPECT_EQ(ShowCount(), 0);
  EndRelocation();
  EXPECT_EQ(ShowCount(), 0) << "a second end changes nothing";
}

// A pen start gives factor 3, so a 490-pixel move counts 1470. The pointer is neither wrapped at y
// = 10, inside the 32-pixel margin, nor moved back when the relocation ends.
TEST_F(WheelRelocationTest, TouchAndPenMoveThreeTimesAndNeverWarp) {
  MoveScreen(500, 500);
  ASSERT_TRUE(StartRelocation(nullptr, {500, 500}, ssPen));
  EXPECT_EQ(RelocationFactor(), 3);
  MoveScreen(500, 10);
  const TRelocationDelta delta = MoveRelocation();
  EXPECT_EQ(delta.Y, 490 * 3);
  EXPECT_EQ(Pointer().y, 10) << "not wrapped";
  EndRelocation();
  EXPECT_EQ(Pointer().y, 10) << "not put back";
  EXPECT_EQ(ShowCount(), 0);
}

// Deleting the knob mid-drag must show the pointer, end the relocation and put the pointer back.
// The later motion, release and three ticks must then record nothing.
TEST_F(WheelRelocationTest, KnobDestroyedWhilePressedShowsThePointer) {
  auto* knob = AddLinear();
  MoveTo(*knob, 29, 29);
  const WsPOINT start = Pointer();
  Button(WsButtonLeft, true);
  MoveTo(*knob, 29, 19);
  ASSERT_LT(ShowCount(), 0);
  delete knob;
  EXPECT_EQ(ShowCount(), 0);
  EXPECT_FALSE(RelocationActive());
  EXPECT_EQ(Pointer().x, start.x);
  Recorder.Taken();
  MoveScreen(start.x, start.y - 20);
  Button(WsButtonLeft, false);
  Tick(3);
  EXPECT_TRUE(Recorder.Records.empty()) << "nothing fires later";
}

// Taking the capture away mid-drag must end the drag, show the pointer and finish with a release
// record. The later button-up must be harmless.
TEST_F(WheelRelocationTest, LostCaptureEndsTheDrag) {
  auto* knob = AddLinear();
  MoveTo(*knob, 29, 29);
  Button(WsButtonLeft, true);
  MoveTo(*knob, 29, 19);
  WsReleaseCapture();
  Pump();
  EXPECT_EQ(knob->DragState(), 0);
  EXPECT_EQ(ShowCount(), 0);
  EXPECT_EQ(Recorder.Taken().back().Event, "release");
  Button(WsButtonLeft, false);
}

}  // namespace
