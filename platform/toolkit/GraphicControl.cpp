#include "platform/toolkit/GraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WsWM_PAINT && Message.WParam) {
    // The parent hands its context, moved to this control's origin and clipped to it.
    FCanvas->SetHandle(reinterpret_cast<WsHDC>(Message.WParam));
    Paint();
    FCanvas->SetHandle(nullptr);
    return;
  }
  TControl::WndProc(Message);
}

const TClassInfo& TGraphicControl::StaticClassInfo() {
  static const TClassInfo info("TGraphicControl", &TControl::StaticClassInfo(), nullptr, {});
  return info;
}
