#pragma once
// The framework's popup menu and its items. A TQuickMenuItem adds flags and reads its image
// index as a gutter mark and an icon glyph; a TQuickPopupMenu adds the options, the events of
// its levels and its shortcut test around the toolkit's. Only one quick menu is open in the
// process at a time. The chosen item's command is posted (framework/MenuCommands), so its OnClick
// runs after Popup has returned. User-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/toolkit/Menus.h"
#include "platform/win/WinSys.h"

class TDIB;
class TQuickPopupMenuWindow;
class TQuickTimer;
class TWinControl;

enum TQuickMenuItemFlag : uint16_t {
  qmfNormalCaption = 1 << 0,      // no "&" accelerator, "-" is not a separator
  qmfStartEllipsis = 1 << 1,      // a long header loses its start; its width is not measured
  qmfEndEllipsis = 1 << 2,        // a long header loses its end; its width is not measured
  qmfClickIfInvisible = 1 << 3,   // the shortcut works while the item or a parent is hidden or disabled
  qmfNoAnim = 1 << 4,             // no flash when chosen
  qmfHideIfChild = 1 << 5,        // shown only in a menu opened as the top level
  qmfDraggable = 1 << 6,          // can be dragged out of the menu
  qmfNoClick = 1 << 7,            // button releases on it are ignored
  qmfNoClose = 1 << 8,            // chosen with the right button, touch or pen, the menu stays
  qmfCloseOnAutoCheck = 1 << 9,   // an auto-check item chosen so closes the menu anyway
};
using TQuickMenuItemFlags = uint16_t;

// What a caption makes of an item.
enum TSeparatorKind : uint8_t { skNone = 0, skLine = 1, skHeader = 2 };

// An image index read as the gutter shows it and as the icon left of the caption.
struct TMenuImage {
  enum TGutter : uint8_t { None, Mark, Glyph };
  TGutter Gutter = None;
  int32_t GutterCode = 0;  // a stock mark (0 … 11) or a glyph's character code
  bool HasIcon = false;    // an icon slot is kept; its glyph is IconCode of the glyph font
  char16_t IconCode = 0;
  bool operator==(const TMenuImage&) const = default;
};
// -1: nothing. 0 or more: the low word is a glyph of the small glyph font in the gutter. Below
// -1: the low word chooses the gutter (0xFFFF none, 0 … 11 a stock mark, else a glyph). Any high
// word but 0xFFFF is an icon glyph.
TMenuImage ReadImageIndex(int32_t ImageIndex);

class TQuickMenuItem : public TMenuItem {
 public:
  explicit TQuickMenuItem(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQuickMenuItemFlags Flags() const { return FFlags; }
  void SetFlags(TQuickMenuItemFlags Value) { FFlags = Value; }
  bool HasFlag(TQuickMenuItemFlag Flag) const { return (FFlags & Flag) != 0; }

  bool IsLine() const override;
  bool ShortCutAvailable() const override;
  // A checked radio item stays as it is and fires nothing.
  void Click() override;

 private:
  TQuickMenuItemFlags FFlags = 0;
};

// The flags of any item: a plain menu item has none.
TQuickMenuItemFlags MenuItemFlags(const TMenuItem& Item);
// A line ("-"), a header ("-" and its text) or a normal item; a qmfNormalCaption item is always
// normal.
TSeparatorKind SeparatorKindOf(const TMenuItem& Item);

enum TQuickPopupOption : uint16_t {
  poHideGutter = 1 << 0,
  poHideSubArrows = 1 << 1,
  poMultiAlphaBlend = 1 << 2,
  poSingleColumn = 1 << 3,
  poScrollOnMouseWheel = 1 << 4,
  poClickAnyOutside = 1 << 5,
  poEatClicks = 1 << 6,
};
using TQuickPopupOptions = uint16_t;

using TOnOpenWindow = TEvent<void*, TQuickPopupMenuWindow*>;
using TOnSelectItem = TEvent<void*, TMenuItem*>;
using TOnIsShortCut = TEvent<void*, const TMessage&, bool&>;

class TQuickPopupMenu : public TPopupMenu {
 public:
  explicit TQuickPopupMenu(TComponent* AOwner);
  ~TQuickPopupMenu() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQuickPopupOptions Options() const { return FOptions; }
  void SetOptions(TQuickPopupOptions Value) { FOptions = Value; }
  bool HasOption(TQuickPopupOption Option) const { return (FOptions & Option) != 0; }

  // OnBeforeIsShortCut may take the key; else the toolkit's search; else OnIsShortCut may.
  bool IsShortCut(const TMessage& Key) override;

  // Opens the menu at a screen point and runs it until it closes; the chosen item's OnClick
  // runs after this has returned. Another open quick menu closes first.
  void Popup(int32_t X, int32_t Y) override;
  // Opens Item's sub-menu at a screen point as a menu of its own, for a menu bar: the bar becomes
  // the popup component of this menu and of the item's own menu, which fires OnPopup; a disabled
  // item opens nothing. Runs until the menu closes, like Popup.
  void PopupFromBar(TWinControl& Bar, TMenuItem& Item, int32_t X, int32_t Y);
  // Closes Window's level and every deeper one, deepest first; null closes the whole menu.
  void CloseMenu(TQuickPopupMenuWindow* Window = nullptr);
  // Closes the levels deeper than Window's.
  void CloseLevelsBelow(TQuickPopupMenuWindow* Window);
  // Whether the menu's loop runs.
  bool Active() const { return FActive; }
  int32_t LevelCount() const { return static_cast<int32_t>(FLevels.size()); }
  TQuickPopupMenuWindow* LevelWindow(int32_t Level) const { return FLevels.at(static_cast<size_t>(Level)); }
  // The level under the mouse, or the one the keyboard moved in.
  TQuickPopupMenuWindow* CurrentLevel() const { return FCurrent; }
  // A key-down sent to a level's window past the loop (a host's menu navigation): handled as a
  // queued one. False when the menu does not run.
  bool HandleLevelKey(const TMessage& Key);

  // After a drag out of the menu: the item, where it was grabbed and a picture of it.
  TMenuItem* DraggedItem() const { return FDraggedItem; }
  TPoint DragOffset() const { return FDragOffset; }
  const TDIB* DragSnapshot() const { return FDragSnapshot.get(); }

  TOnOpenWindow OnOpenWindow;   // a level's window exists, before its layout
  TOnOpenWindow OnCloseWindow;  // a level closes
  TOnSelectItem OnSelectItem;   // the hot item changed; no item when the menu closes
  TNotifyEvent OnCloseMenu;     // the whole menu closed
  TOnIsShortCut OnIsShortCut, OnBeforeIsShortCut;

 private:
  friend struct TMenuLoop;
  // Opening and closing (QuickPopupMenu_Run.cpp).
  // Everything after the popup notification: the levels, the hooks, the loop and the clean-up.
  void Run(int32_t X, int32_t Y);
  TQuickPopupMenuWindow* OpenLevel(TMenuItem* Root, TPoint Point, int32_t Level);
  void RunLoop();
  bool HandleMessage(WsMSG& Message);
  void SetCurrentLevel(TQuickPopupMenuWindow* Window);
  void UpdateLevelAlphas();
  void RemoveHooks();
  // A request for help (WM_HELP) in the loop: the help of the hot item, its parents or the menu.
  void ShowHelp();
  // The hot item of a level changes: scrolled into view when asked, the level made current.
  void SetHotItem(TQuickPopupMenuWindow& Window, int32_t Index, bool Scroll, bool MakeCurrent);
  // Keyboard and mouse (QuickPopupMenu_Input.cpp).
  void HandleKey(const WsMSG& Message);
  void HandleMouse(const WsMSG& Message);
  // The hot item moves to the neighbour in the next or previous column; false when none is
  // taken (the key may then go to a menu bar).
  bool MoveToColumn(TQuickPopupMenuWindow& Window, bool Forward);
  void HoverTimerFired(void* Sender);
  void StartHoverTimer(int32_t Interval, TMenuItem* Item);
  // Chooses an item of a level with TActivationFlag bits.
  void Activate(TQuickPopupMenuWindow& Window, int32_t Index, uint32_t Flags);
  void PassClickOn(const WsMSG& Message);
  // A key the open menu has no use for goes to the active menu bar.
  void PassKeyToBar(const WsMSG& Message);
  // A move over the active menu bar goes to it, in its own coordinates.
  void PassMoveToBar(const WsMSG& Message);
  TQuickPopupMenuWindow* LevelAt(TPoint Screen) const;

  TQuickPopupOptions FOptions = poMultiAlphaBlend | poScrollOnMouseWheel;
  std::vector<TQuickPopupMenuWindow*> FLevels;  // index 0 the top level
  TQuickPopupMenuWindow* FCurrent = nullptr;
  TMenuItem* FRoot = nullptr;
  TQuickTimer* FHoverTimer = nullptr;
  TMenuItem* FHoverItem = nullptr;
  bool FActive = false;
  bool* FFreed = nullptr;  // the running loop's flag, set when the menu is freed under it
  bool FFromBar = false;  // opened for a menu bar's item
  bool FOpenedByRight = false;   // the release of the button that opened the menu chooses nothing
  bool FButtonPressed = false;   // a button went down during this menu
  TPoint FPopupPoint{};
  TPoint FLastMouse{-1, -1};
  WsHWND FActiveBefore = nullptr;
  WsHHOOK FMessageHook = nullptr, FMouseHook = nullptr;
  bool FDragPending = false;
  TPoint FDragStart{};
  TMenuItem* FDraggedItem = nullptr;
  TPoint FDragOffset{};
  std::unique_ptr<TDIB> FDragSnapshot;
};

// The quick menu that is open in the process, or null.
TQuickPopupMenu* OpenQuickPopupMenu();
// Closes the open quick menu, if any; with OnlyClickAnyOutside only one with poClickAnyOutside.
void CloseQuickPopupMenu(bool OnlyClickAnyOutside = false);
// The open menu's topmost level window, which takes key presses; null when none is open.
WsHWND QuickMenuKeyWindow();

// The menu bar whose sub-menu is open, and its window; null while none is. The open menu hands
// the bar the moves over it and the Left and Right keys it has no use for.
TWinControl* ActiveMenuBar();
WsHWND ActiveMenuBarWindow();
void SetActiveMenuBar(TWinControl* Bar);

// The program-wide switch that gives items without a hint their caption as hint when a menu
// opens. Off unless a program turns it on.
extern bool MenuHintsFromCaptions;
// Every enabled, visible item under Root (all levels) without a hint, whose caption is longer
// than one character and is not a separator, gets its caption without "&" as hint.
void GiveHintsFromCaptions(TMenuItem& Root);
// The caption without its accelerator marks: "&&" stays a single "&".
// A caption without its "&" marks, and the character the first single "&" marks (0 for none).
struct TPlainCaption {
  std::u16string Text;
  char16_t Accelerator = 0;
};
TPlainCaption PlainCaption(const std::u16string& Caption);
std::u16string StripAccelerators(const std::u16string& Caption);
