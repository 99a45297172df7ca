// A knob on a form paints what the drawing functions paint for the same state, and hands the
// paint list the extent the measuring paint gives.

#include "ValueControlsTestSupport.h"
#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "graphics/DIBmp.h"

namespace {

class WheelPaintTest : public ValueControlTest {};

TEST_F(WheelPaintTest, KnobPaintsAsTheDrawingOfItsStateWithinItsExtent) {
  const struct {
    TKnob Kind;
    TEditorKnob Editor;
    int32_t Value;
  } cases[] = {
      {TKnob::Pan, ekPan, 0},         // on its pause: the dot in the fill colour
      {TKnob::Pan, ekPan, 10},        // off it: a dark dot
      {TKnob::Volume, ekVolume, 256},  // no pauses: stays inside its bounds
      {TKnob::Phase, ekPhase, -200},
      {TKnob::Separation, ekSeparation, 96},
  };
  constexpr int32_t Margin = 12;
  const TDispMetrics metrics;
  for (const auto& c : cases) {
    SCOPED_TRACE(EditorKnobSetup(c.Editor).Name + std::string(" at ") + std::to_string(c.Value));
    TVectorWheel* knob = AddKnob(c.Kind);
    knob->SetLook(EditorKnobLook(c.Editor));
    knob->SetOptions(knob->Options() & ~wwSmoothing);  // the pointer goes straight to the value
    knob->SetValue(c.Value);
    const TWheelKnobState state = EditorKnobState(c.Editor, c.Value, 1);
    ASSERT_DOUBLE_EQ(knob->DisplayPos(), state.DisplayPos);

    const TRect extent = WheelExtent(knob->Look(), state, metrics);
    EXPECT_EQ(knob->GetRect_Outside(), extent);
    const TRect bounds{0, 0, state.Width, state.Height};
    EXPECT_EQ(extent != bounds, EditorKnobSetup(c.Editor).Pauses) << "only pause dots reach outside";

    const int32_t size = state.Width + 2 * Margin;
    TDIB painted(size, size), drawn(size, size);
    FillSurface(painted, 0xFF202020);
    FillSurface(drawn, 0xFF202020);
    PaintControlTo(*knob, painted, Margin, Margin);
    drawn.MoveOrigin(Margin, Margin);
    PaintVectorWheel(drawn, EditorKnobLook(c.Editor), state, metrics);
    drawn.MoveOrigin(-Margin, -Margin);
    EXPECT_TRUE(SamePixels(painted, drawn));
    delete knob;
  }
}

TEST_F(WheelPaintTest, ExtentFollowsThePauseListAndTheSize) {
  const TVectorWheel fresh(nullptr);
  EXPECT_EQ(fresh.Extent(), (TRect{0, 0, fresh.Width(), fresh.Height()})) << "measured from the start";
  TVectorWheel* knob = AddKnob(TKnob::Volume);
  knob->SetLook(EditorKnobLook(ekVolume));
  const TRect bounds{0, 0, 58, 58};
  EXPECT_EQ(knob->Extent(), bounds);
  const int32_t pause[] = {100};
  knob->SetPauses(pause);
  EXPECT_EQ(knob->Extent(), (TRect{-5, -5, 63, 63})) << "pause dots grow it by 5 px";
  knob->SetBounds(20, 20, 116, 116);
  EXPECT_EQ(knob->Extent(), WheelExtent(knob->Look(), knob->KnobState(), TDispMetrics()));
  knob->SetPauses({});
  EXPECT_EQ(knob->Extent(), (TRect{0, 0, 116, 116}));
}

TEST_F(WheelPaintTest, PauseMarksShowOnlyAsDotsOrArcs) {
  TVectorWheel* knob = AddKnob(TKnob::Pan);
  const struct {
    TVectorWheelPauseStepStyle Style;
    int32_t State;
  } cases[] = {{VWPS_Dot, 2}, {VWPS_Arc, 2}, {VWPS_InRuler, 0}, {VWPS_None, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    TVectorWheelLook look = EditorKnobLook(ekPan);
    look.PauseStepStyle = c.Style;
    knob->SetLook(look);
    EXPECT_EQ(knob->PauseMarkState(), c.State);
  }
}

// wwShowDisabled is the disabled look itself, on an enabled knob as on a disabled one.
TEST_F(WheelPaintTest, ShowDisabledDrawsTheDisabledLookEnabledOrNot) {
  const TDispMetrics metrics;
  for (bool enabled : {true, false}) {
    for (bool option : {false, true}) {
      SCOPED_TRACE(std::string(enabled ? "enabled" : "disabled") + (option ? ", wwShowDisabled" : ""));
      TVectorWheel* knob = AddKnob(TKnob::Volume);
      knob->SetLook(EditorKnobLook(ekVolume));
      knob->SetOptions((knob->Options() & ~wwSmoothing) | (option ? TWheelOptions{wwShowDisabled} : 0));
      knob->SetEnabled(enabled);
      knob->SetValue(256);  // the drawn position goes straight to the value
      TWheelKnobState state = EditorKnobState(ekVolume, 256, 1);
      state.ShowDisabled = option;
      TDIB painted(58, 58), drawn(58, 58);
      FillSurface(painted, 0xFF202020);
      FillSurface(drawn, 0xFF202020);
      PaintControlTo(*knob, painted, 0, 0);
      PaintVectorWheel(drawn, EditorKnobLook(ekVolume), state, metrics);
      EXPECT_TRUE(SamePixels(painted, drawn));
      delete knob;
    }
  }
}

// The knob's colour is its look's: rail, gear and cap at once, in code and in form text.
TEST_F(WheelPaintTest, WritingTheColourSetsRailGearAndCap) {
  TVectorWheel* knob = AddKnob(TKnob::Volume);
  knob->SetColor(0x3060A0);
  EXPECT_EQ(knob->RailColor(), 0x3060A0u);
  EXPECT_EQ(knob->Look().GearColor(), 0xFF3060A0u);
  EXPECT_EQ(knob->Look().CapColor, 0x3060A0u);
  EXPECT_EQ(knob->Color(), 0x3060A0u);
  const TPropertyInfo* colour = knob->ClassInfo().FindProperty("Color");
  ASSERT_NE(colour, nullptr);
  colour->Set(*knob, int64_t{0x102030});
  EXPECT_EQ(knob->RailColor(), 0x102030u);
  EXPECT_EQ(knob->Look().GearColor(), 0xFF102030u);
  EXPECT_EQ(knob->Look().CapColor, 0x102030u);
  EXPECT_EQ(colour->Get(*knob), TPropertyValue(int64_t{0x102030}));
  ASSERT_TRUE(colour->Stored);
  EXPECT_FALSE(colour->Stored(*knob)) << "the three colours are kept on their own";
}

}  // namespace
