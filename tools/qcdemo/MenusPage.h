#pragma once
// The menus page: a panel whose right-click opens the demo menu, drawn by the framework: a
// header, separators, check, radio and auto-check items, glyph icons, shortcut texts, disabled
// and default items, sub-menus three levels deep and a long one that falls into columns. Every
// chosen item prints "click NAME"; every opening "popup NAME returned" when it has closed, and
// a dragged item its name and grab offset.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/QuickControls.h"
#include "menus/QuickPopupMenu.h"

class TMenusPage {
 public:
  // The page at (Left, Top) on the screen, scaled from 96 PPI to Ppi (Main PPI must already be
  // Ppi); the root has no window yet.
  TMenusPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log);
  ~TMenusPage();
  TMenusPage(const TMenusPage&) = delete;
  TMenusPage& operator=(const TMenusPage&) = delete;

  TQuickCustomControl& Root() const { return *FRoot; }
  TQuickPopupMenu& Menu() const { return *FMenu; }
  // Opens the menu at a screen point and reports it when it has closed.
  void Open(int32_t X, int32_t Y);
  // The application's message hook: a right press on the page opens the menu; Q quits.
  void Message(WsMSG& Message, bool& Handled);

 private:
  void Clicked(void* Sender);

  std::unique_ptr<TQuickCustomControl> FRoot;
  std::unique_ptr<TQuickPopupMenu> FMenu;
  bool FLog = false;
};

// A quick menu item of Menu under Parent, choosing which calls OnClick.
TQuickMenuItem* AddQuickItem(TPopupMenu& Menu, TMenuItem& Parent, const char16_t* Caption,
                             const TNotifyEvent& OnClick);
// The demo menu's items under Parent: a header, separators, check, radio and auto-check items,
// glyph icons, a shortcut text, disabled and default items, sub-menus three levels deep and a
// long one that falls into columns.
void AddDemoMenuItems(TPopupMenu& Menu, TMenuItem& Parent, const TNotifyEvent& OnClick);

// The menu open on the page, as the screen shows it: with a sub-menu and a hot item in it, or
// with its long sub-menu in columns, one shown and the scroll bar to the others, its last item hot.
enum class TMenusPicture { TwoLevels, Columns };
bool WriteMenusPicture(int32_t Ppi, TMenusPicture Picture, const std::string& Path);
