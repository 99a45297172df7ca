/*
 * Gives a windowed control a canvas for its own Paint. PaintWindow points the canvas at the device
 * context only while Paint runs.
 */
#include "platform/toolkit/CustomControl.h"

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(WsHDC DC) {
  FCanvas->SetHandle(DC);
  Paint();
  FCanvas->SetHandle(nullptr);
}

const TClassInfo& TCustomControl::StaticClassInfo() {
  static const TClassInfo info("TCustomControl", &TWinControl::StaticClassInfo(), nullptr, {});
  return info;
}
