/*
 * Gives each of the editor's four knobs its size, range, default and pause, turns a value into the
 * plain knob state the drawing reads, and builds the look they share. Pan and volume differ from
 * the other two only in cap style, gear colour and fill.
 */
#include "controls/CommonQuickControls_WheelDrawEditor.h"

namespace {

// Indexed by TEditorKnob, so the order here must match that enum; the fields are name, size, min,
// max, default and whether to pause at the default.
constexpr TEditorKnobSetup Setups[] = {
    {"separation", 58, -96, 96, 0, true},
    {"phase", 62, -512, 512, 0, true},
    {"pan", 58, -128, 128, 0, true},
    {"volume", 58, 0, 320, 256, false},
};

// Every knob pauses at 0, its default; the volume knob has no pause.
constexpr int32_t PauseAtZero[] = {0};

constexpr TColor Red = 0x2C2CE0;                 // 0x00BBGGRR
constexpr TColor WhiteGear = 0xFFFFFFFF;         // −1
constexpr TColor DarkGear = 0xFF4D483F;          // −11712449: red 63, green 72, blue 77

}  // namespace

const TEditorKnobSetup& EditorKnobSetup(TEditorKnob Knob) { return Setups[Knob]; }

TVectorWheelLook EditorKnobLook(TEditorKnob Knob) {
  const bool chrome = Knob == ekPan || Knob == ekVolume;
  TVectorWheelLook look;
  look.PauseStepStyle = VWPS_Dot;
  look.RailStyle = VWR_InterFillIn;
  look.Ruler = BuildRuler(6, 1);
  look.GearStyle = VWG_Dented;
  look.GearTexture = VWGT_Plain;
  look.DentCount = 5;
  look.DentSize = 0.1f;
  look.GearSize = 0.8f;
  look.GearShadowSize = 0.1f;
  look.CapStyle = chrome ? VWC_Chrome : VWC_SoftBump;
  look.CapSize = 0.9f;
  look.CapShadowSize = -1;
  look.PointerStyle = VWP_LongLine;
  look.SetGearColor(chrome ? DarkGear : WhiteGear);
  if (chrome) look.FillColor = look.FillPressedColor = Red;
  return look;
}

TWheelKnobState EditorKnobState(TEditorKnob Knob, int32_t Value, int32_t Scale) {
  const TEditorKnobSetup& setup = Setups[Knob];
  TWheelKnobState state;
  state.Width = state.Height = setup.Size * Scale;
  state.Min = setup.Min;
  state.Max = setup.Max;
  // For volume, 0..320 gives InvSpan 1/320, so a value of 256 draws at DisplayPos 0.8.
  state.InvSpan = 1.0 / (setup.Max - setup.Min);
  state.Value = Value;
  state.DisplayPos = (Value - setup.Min) * state.InvSpan;
  // The span views the one-entry static array. Volume leaves Pauses empty.
  if (setup.Pauses) state.Pauses = PauseAtZero;
  return state;
}
