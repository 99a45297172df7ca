#pragma once
// TForm: a top-level window of controls described by its form text, and TDataModule: a
// non-visual holder of components with form text of its own. Make both with CreateForm, which
// reads the form text and fires OnCreate once the constructors are done; free them with
// Free, which fires OnDestroy while all of them still exists. Closing asks OnCloseQuery, then
// OnClose chooses what happens; Release frees the form from the message loop.

#include <string>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/WinControl.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = TEvent<void*, TCloseAction&>;
using TCloseQueryEvent = TEvent<void*, bool&>;

// Modal results.
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

// A private message: the form frees itself when it takes it.
constexpr uint32_t CM_RELEASE = CM_BASE + 0x100;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::u16string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::u16string& Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // The client area is the whole of a frameless window.
  void SetClientWidth(int32_t Value) { SetWidth(Value); }
  void SetClientHeight(int32_t Value) { SetHeight(Value); }
  // The density the form text was designed at; with Scaled, loading scales to the screen's.
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }

  // Shows the form (placed by Position the first time).
  void Show();
  void Close();
  virtual bool CloseQuery();
  void Release();
  // The seam for modal showing: runs the loop until ModalResult is set.
  virtual int ShowModal();
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value) { FModalResult = Value; }

  // The control inside that has the focus, or last had it; it takes the focus again when the
  // form is activated. Setting it on an active form focuses it.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Value);
  // Moves the focus to the next tab stop after the focused control (or before it), round the
  // whole form.
  void SelectNext(bool Forward);

  void AfterConstruction() override;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(WsCREATEWINDOW& Params) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Tab and Shift+Tab that nothing inside used move the focus; a form inside another control
  // leaves them to the outermost form.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  void PlaceOnScreen();
  void RememberActiveControl(TWinControl* Value);

  std::u16string FCaption;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  int32_t FPixelsPerInch = 96;
  bool FScaled = true;
  int FModalResult = 0;
  bool FPlaced = false;
  TWinControl* FActiveControl = nullptr;
};

// The nearest form above Control, or nullptr.
TForm* ParentFormOf(const TControl* Control);

class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* AOwner);
  ~TDataModule() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  void AfterConstruction() override;
  void BeforeDestruction() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
};

// Makes a form or module: the constructors, then its form text and OnCreate.
template <typename T>
T* CreateForm(TComponent* Owner) {
  T* form = new T(Owner);
  try {
    form->AfterConstruction();
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}
