#pragma once
// The root of a live demo page: the panel's grey behind every control, and the colour bordered
// controls take theirs from.

#include "DemoColours.h"
#include "framework/QuickControls.h"
#include "graphics/DIBmp.h"

class TPageBackground : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, DemoPanel, 256);
  }
  TColor GetBackColor() const override { return DemoPanelColour; }
};
