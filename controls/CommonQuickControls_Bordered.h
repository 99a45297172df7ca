#pragma once
// TQuickBorderedControl: a windowed quick control with a border inside its window, around its
// client area. The border takes no part in hit testing and is drawn after each paint in the
// light and dark of the parent's background. A control its paint root composes draws no border
// and keeps its whole window as client area: whoever composes it draws its frame.

#include <cstdint>

#include "controls/ClassicFramePainter.h"
#include "controls/FrameStyles.h"
#include "framework/QuickControls.h"

class TQuickBorderedControl : public TExtraQuickCustomControl {
 public:
  explicit TQuickBorderedControl(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQuickBorderStyle BorderStyle() const { return FBorderStyle; }
  // Unless composed, the client area is worked out again and the window repaints.
  void SetBorderStyle(TQuickBorderStyle Value);
  int32_t BevelDepth() const { return FBevelDepth; }
  void SetBevelDepth(int32_t Value);
  const TFrameColours& BorderColours() const { return FColours; }

  // Whether a paint root draws this control (its canvas is not a paint root itself).
  bool ComposedByPaintRoot() const;
  // The window less the border's width on every side; the whole window when composed.
  TRect GetClientRect() const override;
  void SetParent(TWinControl* AParent) override;
  void WndProc(TMessage& Message) override;

 private:
  void UpdateColours();
  // The border where Painted (window coordinates; null: everywhere) reaches outside the client
  // area.
  void PaintBorder(WsHRGN Painted);

  TQuickBorderStyle FBorderStyle = TQuickBorderStyle::bsNone;
  int32_t FBevelDepth = 86;
  TFrameColours FColours{};
};
