#pragma once
// One open level of a popup menu: a borderless, stay-on-top popup window that lays out its root
// item's children in columns, paints them with its own copy of the look, keeps the hot item and
// the open sub-menu, fades its alpha, animates the hover glow, the arrow bounce and the opening
// slide, and can end its life as the flash of the chosen item. The menu (TQuickPopupMenu) drives
// it: input reaches the menu's loop, not the window. User-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GlassForm.h"
#include "menus/MenuAnimation.h"
#include "menus/MenuLayout.h"
#include "menus/MenuLevelItems.h"
#include "menus/QuickPopup.h"
#include "menus/QuickPopupMenu.h"

class TNumBar;

// What a level is told about where it opens.
struct TLevelOpening {
  TPoint Point{};                     // screen
  TPopupAlignment Alignment = paLeft;
  TPopupAlign Align = Popup_Normal;   // the top level only
  TRect WorkArea{};
  int32_t BarHeight = 0;              // a menu bar the level opens from
  bool BarOpensUpward = false;
};

class TQuickPopupMenuWindow : public TBaseGlassForm {
 public:
  // Level 0 copies the process-wide look, a deeper level its parent level's copy.
  TQuickPopupMenuWindow(TQuickPopupMenu* Menu, TMenuItem* Root, int32_t Level, const TQuickMenuProp& Look);
  ~TQuickPopupMenuWindow() override;

  TQuickPopupMenu* Menu() const { return FMenu; }
  // The level has closed: nothing it hears reaches the menu any more.
  void Detach() { FMenu = nullptr; }
  TMenuItem* RootItem() const { return FRoot; }
  int32_t Level() const { return FLevel; }
  TQuickMenuProp& Prop() { return FProp; }
  const TQuickMenuProp& Prop() const { return FProp; }
  TNumBar* ScrollBar() const { return FScrollBar; }

  // The items, in the root item's order.
  int32_t ItemCount() const { return static_cast<int32_t>(FRecords.size()); }
  TMenuItem* Item(int32_t Index) const { return FRoot->Items(Index); }
  // The index of one of the items, or -1.
  int32_t IndexOfItem(const TMenuItem* Item) const;
  const TLevelItemRecord& Record(int32_t Index) const { return FRecords.at(static_cast<size_t>(Index)); }
  // Refreshes whether an item can be chosen (visible, enabled, not a separator).
  bool RefreshSelectable(int32_t Index);
  std::vector<bool> SelectableItems() const;
  const TLevelLayout& Layout() const { return FLayout; }
  // An item's rectangle in window coordinates, after scrolling.
  TRect ItemRect(int32_t Index) const;
  // The item under a point in window coordinates (-1: none, or the scroll bar).
  int32_t ItemAt(TPoint Point) const;
  // The rectangle of the items: the window less its frame and, when shown, the scroll bar.
  TRect ItemsArea() const;
  bool OverScrollBar(TPoint Point) const;

  // Measures and places the items, sizes and places the window; answers the item that starts
  // hot (-1: none).
  int32_t LayOut(const TLevelOpening& Opening);

  int32_t HotItem() const { return FHotItem; }
  // Makes Index hot (repainting both items); with Scroll the scroll bar brings it into view.
  // False when it already was.
  bool SetHot(int32_t Index, bool Scroll);
  int32_t SubMenuItem() const { return FSubMenuItem; }
  void SetSubMenuItem(int32_t Index);
  int32_t ScrollOffset() const { return FScrollOffset; }

  // The hover glow starts again from nothing (a chosen item that stays open).
  bool RestartHover(int32_t Index);
  // The sub-menu arrow jumps out.
  bool StartArrowBounce(int32_t Index);
  const TMenuItemMotion& Motion(int32_t Index) const { return FMotions.at(static_cast<size_t>(Index)); }
  double OpenAnim() const { return FOpenAnim; }

  // Registers the animation step for the window's whole life; false without an animation timer.
  bool Register();
  bool Registered() const { return FRegistered; }
  // Sets the level alpha: faded in transparency mode 2 while registered, else at once.
  void SetLevelAlpha(int32_t Alpha, int32_t Mode);
  double CurrentAlpha() const { return FCurrentAlpha; }
  int32_t TargetAlpha() const { return FTargetAlpha; }

  // The item as it looks now, over the background, in a surface of its own.
  std::unique_ptr<TDIB> SnapshotItem(int32_t Index);
  // The window becomes the chosen item's flash: a snapshot of the item, cut to it, click-through,
  // detached from the menu; it fades and then frees itself.
  void StartFlash(int32_t Index);
  bool Flashing() const { return FFlash != nullptr; }
  int32_t FlashTicks() const { return FFlashTicks; }
  // The menu the flash was chosen in, while that menu lives (compared, never followed).
  const TQuickPopupMenu* FlashedFor() const { return FFlashedFor; }
  // That menu is going.
  void ForgetFlashedFor() { FFlashedFor = nullptr; }

  // One step of the shared animation timer (tests call it on the manual clock).
  void AnimStep();

  void CreateParams(WsCREATEWINDOW& Params) override;
  int32_t HitZone(int32_t X, int32_t Y) const override;
  void Paint() override;
  void WndProc(TMessage& Message) override;

 protected:
  // A pan drags the columns through the scroll bar.
  void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) override;

 private:
  void PaintItem(TDIB& Surface, int32_t Index, const TRect& Rect);
  void PaintGutter(TDIB& Surface, int32_t Index, const TRect& Rect, const TRect& TextRect, uint32_t Colour);
  TRect TextRectOf(const TRect& ItemRect) const;
  bool Animate(int32_t Index);
  void ApplyAlpha();
  void ScrollBarChanged(void* Sender);
  void SetKnobWidth(void* Sender, int32_t& Width);

  TQuickPopupMenu* FMenu;
  TMenuItem* FRoot;
  int32_t FLevel;
  TQuickMenuProp FProp;
  TNumBar* FScrollBar = nullptr;
  TMenuColumns FShown;
  std::vector<TLevelItemRecord> FRecords;
  std::vector<TMenuItemMotion> FMotions;
  TLevelLayout FLayout;
  int32_t FHotItem = -1;
  int32_t FSubMenuItem = -1;
  int32_t FScrollOffset = 0;
  double FPanAnchor = 0;  // the bar's position plus the finger's x when the pan began
  std::vector<int32_t> FAnimating;  // items whose glow or arrow still moves
  double FOpenAnim = 0;
  double FCurrentAlpha = 255;
  int32_t FTargetAlpha = 255;
  double FAlphaFactor = 0;  // per tick, towards the target
  bool FRegistered = false;
  std::unique_ptr<TDIB> FFlash;
  TRect FFlashRect{};
  int32_t FFlashAlpha0 = 255;
  int32_t FFlashTicks = 0;
  const TQuickPopupMenu* FFlashedFor = nullptr;
};

// The level windows that live on as a chosen item's flash, detached from their menus, oldest
// first.
std::vector<TQuickPopupMenuWindow*> FlashWindows();
