#pragma once
// The editor's four knobs: the one look they share (chrome cap and red fill for pan and volume,
// the soft bump for separation and phase), their sizes, ranges and pauses. Pictures, tests and
// benchmarks draw them as the editor does.

#include <cstdint>

#include "controls/CommonQuickControls_WheelDraw.h"

enum TEditorKnob : uint8_t { ekSeparation, ekPhase, ekPan, ekVolume };

struct TEditorKnobSetup {
  const char* Name;
  int32_t Size;  // width and height at 96 PPI
  int32_t Min, Max, Default;
  bool Pauses;   // a pause at the default
};

const TEditorKnobSetup& EditorKnobSetup(TEditorKnob Knob);
TVectorWheelLook EditorKnobLook(TEditorKnob Knob);
// The knob at Value (DisplayPos following it) with no highlight, Scale times its design size.
TWheelKnobState EditorKnobState(TEditorKnob Knob, int32_t Value, int32_t Scale);
