/*
 * Gives TForm and TDataModule their lifecycle, showing, closing and class info for form text. Each
 * registers as a global root in its constructor, and a form also registers with the screen; the
 * destructor undoes this. AfterConstruction reads the form text and fires OnCreate, and
 * BeforeDestruction fires OnDestroy. Show places the form once, makes it visible, allocates its
 * window and writes the caption to it; ShowModal then pumps messages until FModalResult turns
 * non-zero. Close asks OnCloseQuery and OnClose, and a caFree answer posts CM_RELEASE so that
 * WndProc frees the form from the message loop.
 */
#include "platform/toolkit/Forms.h"

#include "platform/toolkit/Application.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Utf.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  // A form appears when shown, not when made.
  SetVisible(false);
  // The destructor removes the form from the roots first and then from the screen, the reverse of
  // this order.
  Screen().AddForm(this);
  AddGlobalRoot(this);
}

TForm::~TForm() {
  RemoveGlobalRoot(this);
  Screen().RemoveForm(this);
}

// Runs after every constructor has finished, so the loaded form text reaches a fully built object
// and OnCreate sees the loaded values; CreateForm deletes the form if this throws.
void TForm::AfterConstruction() {
  ReadFormText(*this);
  OnCreate(this);
}

void TForm::BeforeDestruction() { OnDestroy(this); }

// Example: a form designed at 96 PPI and loaded on a 144 PPI screen calls ChangeScale(144, 96),
// which scales by 1.5, then records 144 so that a second Loaded does not scale again. Scaled false
// or a non-positive FPixelsPerInch leaves the form as designed.
void TForm::Loaded() {
  TWinControl::Loaded();
  int32_t screenPPI = Screen().PixelsPerInch();
  if (FScaled && FPixelsPerInch > 0 && screenPPI != FPixelsPerInch) {
    ChangeScale(screenPPI, FPixelsPerInch);
    FPixelsPerInch = screenPPI;
  }
}

void TForm::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  // Before the window exists the caption is only stored; Show writes it once the handle is made.
  if (HandleAllocated()) WsSetWindowText(Handle(), Utf16ToUtf8(Value).c_str());
}

void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle) return;
  FFormStyle = Value;
  // Before the window exists, CreateParams applies the topmost style when the window is made; a
  // live window is restacked with no move, size or activation.
  if (HandleAllocated())
    WsSetWindowPos(Handle(), Value == fsStayOnTop ? WsHWND_TOPMOST : WsHWND_NOTOPMOST, 0, 0, 0, 0,
                   WsSWP_NOMOVE | WsSWP_NOSIZE | WsSWP_NOACTIVATE);
}

void TForm::CreateParams(WsCREATEWINDOW& Params) {
  TWinControl::CreateParams(Params);
  if (FFormStyle == fsStayOnTop) Params.exStyle |= WsWS_EX_TOPMOST;
}

void TForm::PlaceOnScreen() {
  // Runs at most once per form, and never for a form with a parent control or parent window.
  // FPlaced is set before the position test, so later calls to Show never reposition the form.
  if (FPlaced || Parent() || ParentWindow()) return;
  FPlaced = true;
  if (FPosition != poScreenCenter && FPosition != poMainFormCenter &&
      FPosition != poOwnerFormCenter)
    return;
  WsSCREEN screen{};
  if (!WsGetScreen(&screen)) return;
  // Each of the three centring positions centres on the desktop. For example, a 400×300 form on a
  // 1920×1080 desktop goes to (760, 390). If WsGetScreen fails, the form stays where it is.
  SetBounds((screen.desktopWidth - Width()) / 2, (screen.desktopHeight - Height()) / 2, Width(),
            Height());
}

void TForm::Show() {
  PlaceOnScreen();
  SetVisible(true);
  // Called only for its effect of bringing the window into being, so the caption and show calls
  // below find it allocated; the result is discarded.
  Handle();
  if (HandleAllocated() && !FCaption.empty())
    WsSetWindowText(Handle(), Utf16ToUtf8(FCaption).c_str());
  // A top-level form shown is the active window, as a window manager makes a window it maps;
  // the window system leaves popups and child windows as they are.
  if (HandleAllocated()) WsShowWindow(Handle(), WsSW_SHOW);
}

bool TForm::CloseQuery() {
  // Starts at true, so with no handler attached the form may close; a handler vetoes by setting it
  // to false.
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (!CloseQuery()) return;
  // caHide is the default that OnClose may change. caMinimize is treated like caHide.
  TCloseAction action = caHide;
  OnClose(this, action);
  switch (action) {
    case caHide:
    case caMinimize:
      Hide();
      // Inside a modal loop with no result set, hiding sets -1 so that ShowModal's loop ends.
      if (Application().ModalLevel() > 0 && FModalResult == 0) FModalResult = -1;
      break;
    case caFree:
      Release();
      break;
    case caNone:
      break;
  }
}

// The form is freed only when the message loop delivers CM_RELEASE to WndProc, after the current
// call chain has returned.
void TForm::Release() { WsPostMessage(Handle(), CM_RELEASE, 0, 0); }

int TForm::ShowModal() {
  // Clearing the result stops a value left over from an earlier showing from ending the loop at
  // once. The loop ends when SetModalResult or Close sets a non-zero result, or when the
  // application terminates; in that case 0 is returned.
  FModalResult = 0;
  Application().ModalStarted();
  Show();
  // The modal form is the one the user deals with: it becomes the active window.
  if (HandleAllocated()) WsSetActiveWindow(Handle());
  while (FModalResult == 0 && !Application().Terminated()) Application().HandleMessage();
  Application().ModalFinished();
  Hide();
  return FModalResult;
}

void TForm::WndProc(TMessage& Message) {
  // CM_RELEASE, WM_CLOSE, CM_FOCUSCHANGED and CM_ENTERING stop here. WM_ACTIVATE and all other
  // messages still reach TWinControl::WndProc.
  switch (Message.Msg) {
    case CM_RELEASE:
      // Returns at once, because the form no longer exists after Free.
      Free();
      return;
    case WsWM_CLOSE:
      Close();
      return;
    // Only a non-zero WParam restores the focus. The remembered control must still be inside the
    // form, able to take the focus, and not already focused.
    case WsWM_ACTIVATE:
      // The control that had the focus has it again.
      if (Message.WParam && FActiveControl && ContainsControl(FActiveControl) && FActiveControl->CanFocus() &&
          !FActiveControl->Focused())
        FActiveControl->SetFocus();
      break;
    case CM_FOCUSCHANGED: {
      // LParam carries the control that received the focus; the form itself and controls outside
      // it are not remembered.
      auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
      if (focused && focused != this && ContainsControl(focused)) RememberActiveControl(focused);
      return;
    }
    case CM_ENTERING:
      // A form inside another control is entered like a control: its own window takes the focus
      // before anything inside it does.
      if (Parent() && !ContainsFocus() && CanFocus()) WsSetFocus(Handle());
      return;
    default:
      break;
  }
  TWinControl::WndProc(Message);
}

const TClassInfo& TForm::StaticClassInfo() {
  using F = TForm;
  // Caption is built outside the static initializer so that it can be marked translatable. The
  // defaults listed match the field initializers, and each enum name list follows its enum's
  // order.
  auto caption = ValueProperty<std::u16string, F>("Caption", &F::Caption, &F::SetCaption,
                                                  std::u16string());
  caption.Translatable = true;
  static const TClassInfo info(
      "TForm", &TWinControl::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TForm(Owner); },
      {caption,
       EnumProperty<TFormBorderStyle, F>("BorderStyle", &F::BorderStyle, &F::SetBorderStyle,
                                         {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                          "bsToolWindow", "bsSizeToolWin"},
                                         bsSizeable),
       EnumProperty<TFormStyle, F>("FormStyle", &F::FormStyle, &F::SetFormStyle,
                                   {"fsNormal", "fsStayOnTop"}, fsNormal),
       EnumProperty<TPosition, F>("Position", &F::Position, &F::SetPosition,
                                  {"poDesigned", "poDefault", "poScreenCenter",
                                   "poMainFormCenter", "poOwnerFormCenter"},
                                  poDesigned),
       ValueProperty<int32_t, F>("PixelsPerInch", &F::PixelsPerInch, &F::SetPixelsPerInch,
                                 int64_t{96}),
       ValueProperty<bool, F>("Scaled", &F::Scaled, &F::SetScaled, true),
       ReferenceProperty<TWinControl, F>("ActiveControl", &F::ActiveControl, &F::SetActiveControl),
       EventProperty<F>("OnCreate", &F::OnCreate), EventProperty<F>("OnDestroy", &F::OnDestroy),
       EventProperty<F>("OnClose", &F::OnClose),
       EventProperty<F>("OnCloseQuery", &F::OnCloseQuery)});
  return info;
}

// A data module registers as a global root like a form, but not with the screen.
TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) { AddGlobalRoot(this); }

TDataModule::~TDataModule() { RemoveGlobalRoot(this); }

void TDataModule::AfterConstruction() {
  ReadFormText(*this);
  OnCreate(this);
}

void TDataModule::BeforeDestruction() { OnDestroy(this); }

const TClassInfo& TDataModule::StaticClassInfo() {
  using M = TDataModule;
  static const TClassInfo info(
      "TDataModule", &TComponent::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TDataModule(Owner); },
      {EventProperty<M>("OnCreate", &M::OnCreate), EventProperty<M>("OnDestroy", &M::OnDestroy)});
  return info;
}
