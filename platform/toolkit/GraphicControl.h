#pragma once
// TGraphicControl: a windowless control that draws on its parent's window through a canvas
// bound to the parent's device context while it paints.

#include <memory>

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Control.h"

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TCanvas* Canvas() const { return FCanvas.get(); }
  void WndProc(TMessage& Message) override;

 protected:
  // Quick controls put a canvas of their own in the slot.
  void SetCanvas(std::unique_ptr<TCanvas> Value) { FCanvas = std::move(Value); }

 private:
  std::unique_ptr<TCanvas> FCanvas;
};
