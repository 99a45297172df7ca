// The unpainted form (caption control, cancel on right click), the wallpaper form, the child
// vector form, the glass form and the class information of all of them.

#include "framework/GlassForm.h"

#include <algorithm>

#include "framework/DeviceContextAdapter.h"
#include "graphics/DIBmp.h"
#include "platform/win/WinSysNonClient.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Screen.h"

int32_t GlassSwitch = 0;

// ---- TUnpaintedWPForm

TUnpaintedWPForm::TUnpaintedWPForm(TComponent* AOwner) : TCustomWPForm(AOwner) {}

TUnpaintedWPForm::~TUnpaintedWPForm() {
  if (FCancelHook) WsUnhookHook(FCancelHook);
}

void TUnpaintedWPForm::SetCaptionControl(TControl* Value) {
  if (Value == FCaptionControl) return;
  if (FCaptionControl) FCaptionControl->RemoveFreeNotification(this);
  FCaptionControl = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->Perform(CM_CAPTIONTEXT, 0, reinterpret_cast<WsLPARAM>(&Caption()));
}

void TUnpaintedWPForm::SetCaption(const std::u16string& Value) {
  TCustomWPForm::SetCaption(Value);
  if (FCaptionControl) FCaptionControl->Perform(CM_CAPTIONTEXT, 0, reinterpret_cast<WsLPARAM>(&Caption()));
}

void TUnpaintedWPForm::TellCaptionLevel(float Level) {
  if (FCaptionControl)
    FCaptionControl->Perform(CM_CAPTIONLEVEL, static_cast<WsWPARAM>(std::clamp(Level, 0.0f, 1.0f) * 65536.0f + 0.5f));
}

void TUnpaintedWPForm::TellCaptionMargins(TPoint Margins) {
  if (FCaptionControl) FCaptionControl->Perform(CM_CAPTIONMARGINS, 0, reinterpret_cast<WsLPARAM>(&Margins));
}

void TUnpaintedWPForm::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomWPForm::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FCaptionControl) FCaptionControl = nullptr;
}

void TUnpaintedWPForm::GetTabOrderList(std::vector<TWinControl*>& List) const {
  // Focused itself, a form inside another control is one stop: Tab leaves it for the next
  // control rather than going in.
  if (Parent() && Screen().ActiveControl() == this) return;
  TCustomWPForm::GetTabOrderList(List);
}

int TUnpaintedWPForm::ShowModal() {
  if (FormStyle() == fsStayOnTop) SetFormStyle(fsNormal);
  FInModalRun = true;
  const int result = TCustomWPForm::ShowModal();
  FInModalRun = false;
  // The run is over: nothing is left for the hook to cancel.
  if (FCancelHook && Application().ModalLevel() == 0) {
    WsUnhookHook(FCancelHook);
    FCancelHook = nullptr;
  }
  return result;
}

bool TUnpaintedWPForm::CancelOnRightPress(void*, const WsMSG* Message) {
  if (Message->message != WsWM_NCRBUTTONDOWN) return false;
  auto* form = dynamic_cast<TUnpaintedWPForm*>(TWinControl::FindControl(WsGetActiveWindow()));
  if (form && (form->FFormOptions & ufCancelOnRightClick)) form->SetModalResult(mrCancel);
  return false;
}

void TUnpaintedWPForm::WndProc(TMessage& Message) {
  // A form shown inside another control takes the focus, as a control the user goes to would,
  // and is the active control of the form around it.
  if (Message.Msg == CM_VISIBLECHANGED && Message.WParam && Parent() && !(FQuickFlags & qcNoAutoFocus)) {
    TCustomWPForm::WndProc(Message);
    if (TForm* parentForm = ParentFormOf(this)) parentForm->SetActiveControl(this);
    if (Parent()->HandleAllocated() && CanFocus() && !Focused()) SetFocus();
    return;
  }
  // Only the outermost modal run cancels on a right click: nested runs have their own ways out.
  if (Message.Msg == WsWM_ACTIVATE && Application().ModalLevel() == 1) {
    if (Message.WParam && !FCancelHook) {
      FCancelHook = WsSetMouseHook(&CancelOnRightPress, this);
    } else if (!Message.WParam && FCancelHook) {
      WsUnhookHook(FCancelHook);
      FCancelHook = nullptr;
    }
  }
  TCustomWPForm::WndProc(Message);
}

const TClassInfo& TUnpaintedWPForm::StaticClassInfo() {
  static const TClassInfo info(
      "TUnpaintedWPForm", &TCustomWPForm::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TUnpaintedWPForm(Owner); }, {});
  return info;
}

// ---- TWPForm

TWPForm::TWPForm(TComponent* AOwner) : TUnpaintedWPForm(AOwner) {
  FTiling.Owner = this;
  FTiling.BorderValid = 1;
}

TWPForm::~TWPForm() = default;

void TWPForm::SetBmp(TDIB* Value) {
  FTiling.Bitmap = Value;
  Invalidate();
}

void TWPForm::SetBorder(const TBorderWidths& Value) {
  FTiling.Border = Value;
  Invalidate();
}

void TWPForm::SetWindowBorder(const TBorderWidths& Value) {
  FTiling.SourceOffset = {-Value.Left, -Value.Top};
  TUnpaintedWPForm::SetWindowBorder(Value);
}

void TWPForm::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target || target->ClipIsEmpty()) return;
  if ((Options() & wpPlainBackground) || !FTiling.Bitmap) {
    target->FillRect(target->GetClip(), ColorToPixel(Color()));
  } else {
    // The tiling margins are the form's border while the whole form is covered.
    TWallpaperTiling tiling = FTiling;
    tiling.Border = NCBorder();
    TileWallpaper(*target, tiling, Width(), Height());
  }
  OnPaint(this);
}

void TWPForm::PaintBorder(WsHRGN Painted) {
  if (NCBorder() == TBorderWidths{} || !HandleAllocated()) return;
  const TRect inner = InnerRect();
  const WsHRGN area = WsCreateRectRgn(0, 0, Width(), Height());
  if (Painted) WsCombineRgn(area, area, Painted, WsRGN_AND);
  const WsHRGN inside = WsCreateRectRgn(inner.Left, inner.Top, inner.Right, inner.Bottom);
  const bool empty = WsCombineRgn(area, area, inside, WsRGN_DIFF) == WsNULLREGION;
  WsDeleteRgn(inside);
  if (!empty) {
    const WsHDC dc = WsGetDC(Handle());
    WsSelectClipRgn(dc, area);
    TDIB border(Width(), Height());
    PaintWallpaperBorder(border, FTiling, Color(), Width(), Height(), inner);
    TWsDeviceContext target(dc);
    border.DrawToDC(target, 0, 0, border.BoundsRect());
    WsReleaseDC(Handle(), dc);
  }
  WsDeleteRgn(area);
}

void TWPForm::WndProc(TMessage& Message) {
  if (Message.Msg == WsWM_NCACTIVATE) TellCaptionLevel(Message.WParam ? 1.0f : 0.0f);
  if (Message.Msg == WsWM_NCPAINT) {
    PaintBorder(reinterpret_cast<WsHRGN>(Message.WParam));
    Message.Result = 0;
    return;
  }
  TUnpaintedWPForm::WndProc(Message);
}

const TClassInfo& TWPForm::StaticClassInfo() {
  static const TClassInfo info("TWPForm", &TUnpaintedWPForm::StaticClassInfo(),
                               [](TComponent* Owner) -> TComponent* { return new TWPForm(Owner); }, {});
  return info;
}

// ---- TChildVectorForm

TChildVectorForm::TChildVectorForm(TComponent* AOwner) : TVectorForm(AOwner) {
  SetTabStop(true);
  SetOptions(Options() | wpNoFlickerSizing);
}

void TChildVectorForm::WndProc(TMessage& Message) {
  const bool embedded = Parent() != nullptr;
  if (embedded && (Message.Msg == WsWM_SETFOCUS || Message.Msg == WsWM_KILLFOCUS || Message.Msg == CM_FOCUSCHANGED)) {
    TVectorForm::WndProc(Message);
    // Inside another control the form is its own activation: it looks active while the focus is
    // on it or on a control inside it, and comes forward when it gets it.
    const bool within = ContainsFocus();
    if (within == FFocusWithin) return;
    FFocusWithin = within;
    Perform(WsWM_NCACTIVATE, within ? 1 : 0);
    if (within && Visible()) Parent()->BringToFront(this);
    return;
  }
  if (embedded && Message.Msg == WsWM_SIZE)
    SetAnchors(Maximized() ? akLeft | akTop | akRight | akBottom : akLeft | akTop);
  TVectorForm::WndProc(Message);
}

const TClassInfo& TChildVectorForm::StaticClassInfo() {
  static const TClassInfo info(
      "TChildVectorForm", &TVectorForm::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TChildVectorForm(Owner); }, {});
  return info;
}

// ---- TBaseGlassForm

TBaseGlassForm::TBaseGlassForm(TComponent* AOwner) : TChildVectorForm(AOwner) {}

void TBaseGlassForm::SetAlpha(uint8_t Value) {
  FAlpha = Value;
  Invalidate();
}

void TBaseGlassForm::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target) return;
  const TRect all{0, 0, Width(), Height()};
  target->FillRect(all, ColorToPixel(GetBackColor()));
  OnPaint(this);
  target->ScaleByAlpha(all, FAlpha);
}

const TClassInfo& TBaseGlassForm::StaticClassInfo() {
  using F = TBaseGlassForm;
  static const TClassInfo info("TBaseGlassForm", &TChildVectorForm::StaticClassInfo(),
                               [](TComponent* Owner) -> TComponent* { return new TBaseGlassForm(Owner); },
                               {ValueProperty<uint8_t, F>("Alpha", &F::Alpha, &F::SetAlpha, int64_t{255})});
  return info;
}
