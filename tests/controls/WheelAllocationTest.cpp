// An animation tick and a drag step allocate nothing.

#include "ValueControlsTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace {

class WheelAllocationTest : public ValueControlTest {};

// The tick as the timer delivers it: the timer message, the shared timer's callbacks, the glide
// and the fade with their invalidation through the paint list (the paint that follows is not
// part of the tick).
TEST_F(WheelAllocationTest, SmoothingTickAndFadeTickAllocateNothing) {
  auto* knob = AddKnob(TKnob::Phase);
  knob->SetFXWhen(FX_OnOver);
  knob->SetValue(400);
  MoveTo(*knob, 30, 30);  // the highlight rises too
  Tick(2);
  WinSysHeadlessAdvance(16);
  WsMSG tick{};
  ASSERT_TRUE(WsPeekMessage(&tick, nullptr, WsWM_TIMERTICK, WsWM_TIMERTICK, WsPM_REMOVE));
  const double glidedTo = knob->DisplayPos();
  const float fadedTo = knob->FxLevel();
  {
    TAllocationCount count;
    WsDispatchMessage(&tick);
    EXPECT_EQ(count.Count(), 0);
  }
  EXPECT_NE(knob->DisplayPos(), glidedTo) << "the glide stepped";
  EXPECT_NE(knob->FxLevel(), fadedTo) << "the fade stepped";
}

TEST_F(WheelAllocationTest, DragStepAllocatesNothing) {
  auto* knob = AddKnob(TKnob::Pan);
  MoveTo(*knob, 29, 29);
  Button(WsButtonLeft, true);
  MoveTo(*knob, 29, 27);  // the first step may set things up
  const int32_t before = knob->Value();
  Recorder.Records.reserve(Recorder.Records.size() + 8);  // the test's own log is not measured
  {
    TAllocationCount count;
    knob->MoveBy(3, 0);
    EXPECT_EQ(count.Count(), 0);
  }
  EXPECT_EQ(knob->Value(), before + 6);
  Button(WsButtonLeft, false);
}

}  // namespace
