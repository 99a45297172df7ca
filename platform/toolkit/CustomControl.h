#pragma once
// TCustomControl: a windowed control with a canvas on its window and a Paint of its own.

#include <memory>

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/WinControl.h"

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  void PaintWindow(WsHDC DC) override;
  void SetCanvas(std::unique_ptr<TCanvas> Value) { FCanvas = std::move(Value); }

 private:
  std::unique_ptr<TCanvas> FCanvas;
};
