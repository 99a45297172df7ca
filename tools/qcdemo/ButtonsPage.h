#pragma once
// The buttons page: every frame style at rest, as a toggle held down and disabled; toggles, a
// glyph button and a drop-down button with its menu; every border style on a bordered control;
// two knobs; a button that opens a modal dialog. With Log, every click prints "OnClick NAME
// VALUE" and the menu prints "Popup NAME X Y". The workbench and the live window both show this
// page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/CommonQuickControls.h"
#include "controls/CommonQuickControls_Bordered.h"
#include "controls/MyTransBtn.h"
#include "framework/WPControl.h"

// A button of the demo pages, owned by Owner: the face colour, the normal font in near-black,
// a blend while the pointer is over it.
TQuickBtn* AddPageButton(TComponent& Owner, TWinControl& Parent, const std::u16string& Name, TRect Bounds);
// Makes Button a drop-down button: a down arrow, and Menu opening beside it (Align) on a left press.
void MakeDropDown(TQuickBtn& Button, TPopupMenu& Menu, TPopupAlign Align);

class TButtonsPage {
 public:
  // The page at (Left, Top) on the screen, scaled from 96 PPI to Ppi by the main metrics (Main
  // PPI must already be Ppi); the root has no window yet.
  TButtonsPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log);
  ~TButtonsPage();
  TButtonsPage(const TButtonsPage&) = delete;
  TButtonsPage& operator=(const TButtonsPage&) = delete;

  TQuickCustomControl& Root() const { return *FRoot; }
  // The style buttons, style by style: at rest, held down, disabled.
  const std::vector<TQuickBtn*>& StyleButtons() const { return FStyleButtons; }

 private:
  void Clicked(void* Sender);
  void OpenDialog(void* Sender);
  void CloseDialog(void* Sender);

  std::unique_ptr<TQuickCustomControl> FRoot;
  TCustomWPForm* FDialog = nullptr;
  std::vector<TQuickBtn*> FStyleButtons;
};
