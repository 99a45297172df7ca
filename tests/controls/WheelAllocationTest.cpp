// An animation tick and a drag step allocate nothing.

#include "ValueControlsTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace {

class WheelAllocationTest : public ValueControlTest {};

TEST_F(WheelAllocationTest, SmoothingTickAndFadeTickAllocateNothing) {
  auto* knob = AddKnob(TKnob::Phase);
  knob->SetFXWhen(FX_OnOver);
  knob->SetValue(400);
  MoveTo(*knob, 30, 30);  // the highlight rises too
  Tick(2);
  ASSERT_NE(knob->DisplayPos(), knob->InvSpan() * 912);
  TAllocationCount count;
  knob->SmoothTick();
  knob->FxTick();
  EXPECT_EQ(count.Count(), 0);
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
