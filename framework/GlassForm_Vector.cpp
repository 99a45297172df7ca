// The vector form's set-up: construction, colours, border changes, glass and its messages.

#include <algorithm>
#include <cmath>

#include "framework/GlassForm.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/Colors.h"
#include "platform/toolkit/Application.h"

TVectorForm::TVectorForm(TComponent* AOwner) : TUnpaintedWPForm(AOwner) {
  SetQuickFlags(QuickFlags() | qcClipRects);
  SetPixelsPerInch(96);
  // Pan and two-finger tap move, size, close and maximize the form; nothing passes to a parent.
  Touch().ParentTabletOptions = false;
  Touch().InteractiveGestures = igPan | igTwoFingerTap;
  Touch().InteractiveGestureOptions = 0;
  ColourChanged();
}

TVectorForm::~TVectorForm() { UnregisterAnimObject(this); }

void TVectorForm::CreateParams(WsCREATEWINDOW& Params) {
  TUnpaintedWPForm::CreateParams(Params);
  Params.exStyle |= WsWS_EX_OWNFRAME;
}

void TVectorForm::SetStyle(TVectorFormStyle Value) {
  FStyle = Value;
  Invalidate();
}

void TVectorForm::SetCaptionMargins(int32_t Index, TPoint Value) {
  FCaptionMargins[Index] = Value;
  ApplyClientOrigin();
}

void TVectorForm::ColourChanged() {
  const THsl hsl = ColorToHSL(Color());
  FHighlightColour = HSLToColor(hsl.H, 0.7f, std::max(hsl.S, 0.9f));
  FSweepColour = HSLToColor(hsl.H, 0.8f, std::max(hsl.S, 0.8f));
}

TColor TVectorForm::GetBackColor() const {
  return OffsetColor(Color(), -static_cast<int32_t>(std::nearbyint((FActiveLevel - 1) * FInactiveLighten)));
}

int32_t TVectorForm::FillOpacity() const {
  if (!(FGlassState & 1)) return 256;
  return 250 + static_cast<int32_t>(std::nearbyint((FActiveLevel - 1) * 8));
}

TRect TVectorForm::GetClientRect() const { return {0, 0, Width(), Height()}; }

void TVectorForm::SetBordered(bool Value) {
  TUnpaintedWPForm::SetBordered(Value);
  ApplyClientOrigin();
}

void TVectorForm::SetWindowBorder(const TBorderWidths& Value) {
  // The inner rectangle stays where it is: the window grows outward by the border change.
  const TBorderWidths old = WindowBorder();
  const TRect bounds = BoundsRect();
  TUnpaintedWPForm::SetWindowBorder(Value);
  if (Bordered() && !Maximized())
    SetBounds(bounds.Left - (Value.Left - old.Left), bounds.Top - (Value.Top - old.Top),
              bounds.Width() + Value.Left + Value.Right - old.Left - old.Right,
              bounds.Height() + Value.Top + Value.Bottom - old.Top - old.Bottom);
  SetBordered(Bordered());
}

void TVectorForm::SetMaximized(bool Value) {
  // The sweep would run along a frame that is not there.
  FShowProgress = 1;
  TUnpaintedWPForm::SetMaximized(Value);
  UpdateGlass();
}

void TVectorForm::RememberRestoreSize() {
  if (FDragState == dsIdle) TUnpaintedWPForm::RememberRestoreSize();
}

void TVectorForm::ApplyClientOrigin() {
  const TPoint margins = FCaptionMargins[Maximized() ? 1 : 0];
  const TPoint origin{NCBorder().Left, NCBorder().Top + margins.Y};
  if (origin != FClientOrigin) {
    const int32_t dx = origin.X - FClientOrigin.X, dy = origin.Y - FClientOrigin.Y;
    FClientOrigin = origin;
    DisableAlign();
    for (int32_t i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      child->SetBounds(child->Left() + dx, child->Top() + dy, child->Width(), child->Height());
    }
    TellCaptionMargins(margins);
    const TBorderWidths& border = NCBorder();
    Padding()->SetBounds(border.Left, border.Top, border.Right, border.Bottom);
    EnableAlign();
  }
  UpdateGlass();
}

void TVectorForm::UpdateGlass() {
  const bool wanted = !Maximized() && !Parent() && !(Options() & wpNoGlass) && (IsGlassForm() || GlassSwitch == 1);
  WsSCREEN screen{};
  const bool composing = WsGetScreen(&screen) && screen.compositor.active;
  // Extending the frame into the window succeeds only while a compositor draws the windows;
  // there is no blur-behind to switch off.
  const uint8_t state = (wanted && composing) ? 1 : 0;
  if (state != (FGlassState & 1)) {
    FGlassState = state;
    Invalidate();
  }
}

void TVectorForm::ChangeScale(int32_t M, int32_t D) {
  SetPixelsPerInch(MulDivRound(PixelsPerInch(), M, D));
  for (TPoint& margins : FCaptionMargins) margins = {MulDivRound(margins.X, M, D), MulDivRound(margins.Y, M, D)};
  // The children scale with the form, their offset from the client origin included: the origin
  // scales too instead of moving them a second time.
  FClientOrigin = {MulDivRound(FClientOrigin.X, M, D), MulDivRound(FClientOrigin.Y, M, D)};
  TUnpaintedWPForm::ChangeScale(M, D);
}

bool TVectorForm::Sizable() const {
  return !Maximized() && (DirectMinMax().Left != DirectMinMax().Right || DirectMinMax().Top != DirectMinMax().Bottom);
}

void TVectorForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_LBUTTONDOWN:
    case WsWM_LBUTTONDBLCLK:
      FDoubleClick = Message.Msg == WsWM_LBUTTONDBLCLK;
      break;
    case WsWM_NCHITTEST:
      // The whole window is client: the frame, moving and sizing are the form's own.
      Message.Result = HT_Client;
      return;
    case WsWM_NCACTIVATE:
      FNcActive = Message.WParam != 0;
      if (Options() & wpNoFocusAnim) SetActiveLevel(FNcActive ? 1.0f : 0.0f);
      StartAnimation();
      break;
    case WsWM_ACTIVATE:
      // A modal form activated again draws attention to itself.
      if (Message.WParam && InModalRun() && FActivatedInRun && AnimationLevel > 1) StartSweep();
      if (Message.WParam && InModalRun()) FActivatedInRun = true;
      break;
    case CM_VISIBLECHANGED:
      TUnpaintedWPForm::WndProc(Message);
      if (Message.WParam) {
        if (AnimationLevel > 2 && !(Options() & wpNoBorderAnimOnShow) && !Maximized()) StartSweep();
        UpdateGlass();
      } else {
        UnregisterAnimObject(this);
        FAnimating = false;
        FSizingLevel = 0;
        FActiveLevel = 0;
        FShowProgress = 1;
        FActivatedInRun = false;
      }
      return;
    case CM_COLORCHANGED:
      ColourChanged();
      break;
    case WsWM_SIZE:
      UpdateGlass();
      break;
    case CM_CAPTURELOST:
    case WsWM_CAPTURECHANGED:
      if (FDragState != dsIdle) EndDrag();
      break;
    case WsWM_TABLET_QUERYSYSTEMGESTURESTATUS: {
      // No press-and-hold, flicks or pen feedback on the frame: they would hold up a sizing drag.
      const TPoint at = ScreenToClient({WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)});
      const int32_t zone = HitZone(at.X, at.Y) & 0xFF;
      if (zone > 0 && zone <= 8 && !ControlAtPos(at, true)) {
        Message.Result = 0x198319;
        return;
      }
      break;
    }
  }
  TUnpaintedWPForm::WndProc(Message);
}

const TClassInfo& TVectorForm::StaticClassInfo() {
  using F = TVectorForm;
  static const TClassInfo info(
      "TVectorForm", &TUnpaintedWPForm::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TVectorForm(Owner); },
      {EnumProperty<TVectorFormStyle, F>("Style", &F::Style, &F::SetStyle, {"fsSober", "fsFlat"}, fsSober),
       EventProperty("OnFocusFX", &F::OnFocusFX), EventProperty("OnPaint", &F::OnPaint)});
  return info;
}
