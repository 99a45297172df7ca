// A knob paint allocates nothing: the rasterizer reuses its path storage and the surface
// primitives draw straight into the surface. Nor does the measuring pass.

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_WheelDraw.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickDispMetrics.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(WheelAllocations, APaintAllocatesNothing) {
  TDispMetrics metrics;
  SetPPI(metrics, 96, 96);
  TDIB surface(80, 80);
  for (TEditorKnob knob : {ekSeparation, ekPhase, ekPan, ekVolume}) {
    SCOPED_TRACE(EditorKnobSetup(knob).Name);
    const TVectorWheelLook look = EditorKnobLook(knob);
    TWheelKnobState state = EditorKnobState(knob, EditorKnobSetup(knob).Default, 1);
    state.FxLevel = 1;
    PaintVectorWheel(surface, look, state, metrics);  // the surface makes its rasterizer once
    TAllocationCount count;
    PaintVectorWheel(surface, look, state, metrics);
    state.FxLevel = 0.5f;
    PaintVectorWheel(surface, look, state, metrics);
    TRect extent{};
    PaintVectorWheel(surface, look, state, metrics, &extent);
    EXPECT_EQ(count.Count(), 0);
  }
}

}  // namespace
