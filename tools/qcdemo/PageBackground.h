#pragma once
// The root of a live demo page: the panel's grey behind every control, and the colour bordered
// controls take theirs from.

#include "framework/QuickControls.h"
#include "graphics/DIBmp.h"

// The demo pages' face colour for buttons and knobs.
constexpr TColor DemoFace = 0x00A89E94;

class TPageBackground : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, 0xFF7B8489, 256);
  }
  TColor GetBackColor() const override { return 0x0089847B; }
};
