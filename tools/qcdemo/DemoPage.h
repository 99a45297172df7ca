#pragma once
// The demo page: the framework's pieces on one screen. A form with a menu bar at its top (FILE,
// EDIT, VIEW, a separator cell and HELP) mirroring a quick popup menu with sub-menus three levels
// deep, every kind of item and a long menu in columns; under the bar two drop-down buttons, a
// scroller and a number bar; under the form the forms page's vector and glass forms. VIEW opens
// the other pages' windows: buttons, knobs, scrollers, menus and the scene. With Log every
// chosen item prints "click NAME".

#include <cstdint>
#include <memory>
#include <string>

#include "framework/QuickControls.h"
#include "menus/NewMenu.h"
#include "menus/QuickPopupMenu.h"

class TButtonsPage;
class TFormsPage;
class TKnobsPage;
class TMenusPage;
class TScene;
class TScrollersPage;

class TDemoPage {
 public:
  // The form at (Left, Top) in 96-PPI screen pixels, scaled to Ppi with its place (Main PPI must
  // already be Ppi); nothing has a window yet.
  TDemoPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log);
  ~TDemoPage();
  TDemoPage(const TDemoPage&) = delete;
  TDemoPage& operator=(const TDemoPage&) = delete;

  TQuickCustomControl& Root() const { return *FRoot; }
  TNewMenu& Bar() const { return *FBar; }
  TQuickPopupMenu& BarMenu() const { return *FBarMenu; }
  const TFormsPage& Forms() const { return *FForms; }
  // Shows the form and the forms below it, the form active.
  void Show();
  // The application's message hook: Q quits; a right press on the menus page opens its menu.
  void Message(WsMSG& Message, bool& Handled);

 private:
  void BuildBarMenu();
  void Clicked(void* Sender);
  void Exit(void* Sender);
  // A VIEW item: its page's window, made the first time.
  void OpenPage(void* Sender);

  std::unique_ptr<TQuickCustomControl> FRoot;
  std::unique_ptr<TQuickPopupMenu> FBarMenu;
  TNewMenu* FBar = nullptr;  // owned by the form
  std::unique_ptr<TFormsPage> FForms;
  std::unique_ptr<TButtonsPage> FButtons;
  std::unique_ptr<TKnobsPage> FKnobs;
  std::unique_ptr<TScrollersPage> FScrollers;
  std::unique_ptr<TMenusPage> FMenus;
  std::unique_ptr<TScene> FScene;
  int32_t FPpi = 96;
  bool FLog = false;
};

// qcdemo run's demo pictures at Ppi, the screen as DemoScreenSize gives it: the page at rest, or
// with the bar's FILE menu open and its "Open recent" sub-menu open beside it.
enum class TDemoPicture { Page, BarMenu };
bool WriteDemoPicture(int32_t Ppi, TDemoPicture Picture, const std::string& Path);
// The headless screen the picture needs at 96 PPI.
TPoint DemoScreenSize(TDemoPicture Picture);
