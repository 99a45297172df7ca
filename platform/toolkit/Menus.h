#pragma once
// Menu items and the popup menu. A TMenuItem holds a caption, a hint, its state and its own
// items (which it owns); a TPopupMenu holds the root item. Popup(X, Y) is where a menu shows
// itself; the layer only remembers the point and fires OnPopup, and the framework's menus
// override it.

#include <string>
#include <vector>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Messages.h"
#include "platform/toolkit/Types.h"

class TCanvas;

// A key with its modifiers: the virtual key in the low byte, scShift, scCtrl, scAlt above it.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// "Shift+Ctrl+F5": the modifiers, then the key's name; empty for no key or a key without a name.
std::u16string ShortCutToText(TShortCut ShortCut);
// The shortcut a key-down message stands for: its key, the Shift and Control keys held now, Alt
// from the message's context bit.
TShortCut ShortCutOfKeyMessage(const TMessage& Key);

// Where an item starts a new column: not at all, after a plain gap, after a bar.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

// What an owner-drawn item is: the hot item, the default item, disabled.
enum TOwnerDrawStateBit : uint32_t { odSelected = 1, odDefault = 2, odDisabled = 4 };
using TOwnerDrawState = uint32_t;

// The owner's own size and painting of an item.
using TMenuMeasureItemEvent = TEvent<void*, TCanvas*, int32_t&, int32_t&>;
using TMenuDrawItemEvent = TEvent<void*, TCanvas*, TRect, bool>;
using TAdvancedMenuDrawItemEvent = TEvent<void*, TCanvas*, TRect, TOwnerDrawState>;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value) { FCaption = Value; }
  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& Value) { FHint = Value; }
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the radio items of its group among its siblings.
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value) { FGroupIndex = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  // The item a double-click on its parent chooses, shown in its own font.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  // Choosing the item toggles Checked.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value) { FBreak = Value; }
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value) { FImageIndex = Value; }
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t Value) { FHelpContext = Value; }
  // The number a posted menu command carries: unique among the living items, 1 to 65535.
  uint16_t Command() const { return FCommand; }
  // The living item with that command number, or nullptr.
  static TMenuItem* FindByCommand(uint16_t Command);

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TMenuItem* ParentItem() const { return FParent; }
  // Adds Item as the last child (or at Index); the item leaves its previous parent item.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  // An enabled item toggles Checked when it is AutoCheck, then fires OnClick.
  virtual void Click();
  // A caption of "-" is a separator line.
  virtual bool IsLine() const { return FCaption == u"-"; }
  // Whether its shortcut may click it now: enabled and visible, and so are all its parents.
  virtual bool ShortCutAvailable() const;
  // The menu whose root item this is: form text nests the root's items in the menu.
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* Value) { FMenu = Value; }

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

 private:
  std::u16string FCaption, FHint;
  bool FChecked = false, FEnabled = true, FVisible = true;
  bool FDefault = false, FRadioItem = false, FAutoCheck = false;
  int32_t FGroupIndex = 0;
  TShortCut FShortCut = 0;
  TMenuBreak FBreak = mbNone;
  int32_t FImageIndex = -1;
  int32_t FHelpContext = 0;
  uint16_t FCommand;
  TMenuItem* FParent = nullptr;
  TComponent* FMenu = nullptr;
  std::vector<TMenuItem*> FItems;
};

// Where a menu opened from a control lies against it: beside its right edge, below it, where
// the context menu would, beside its left edge, above it.
enum TPopupAlign { Popup_Right, Popup_Bottom, Popup_Normal, Popup_Left, Popup_Top };
// How a menu lines up with the point it opens at.
enum TPopupAlignment { paLeft, paRight, paCenter };
// Whether the menu looks after a part of its items itself (hotkeys, doubled separators).
enum TMenuAutoFlag { maAutomatic, maManual };

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TMenuItem* Items() const { return FItems; }
  // The control whose context menu this is right now.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  TPoint PopupPoint() const { return FPopupPoint; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { FAutoHotkeys = Value; }
  TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuAutoFlag Value) { FAutoLineReduction = Value; }
  // The owner control opens the menu on a right-click by itself.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The help asked for in the open menu when neither its hot item nor that item's parents have any.
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t Value) { FHelpContext = Value; }
  // A key-down message (WM_KEYDOWN or WM_SYSKEYDOWN) as a shortcut of this menu: the first item
  // in the tree whose ShortCut it is and that may take it is clicked. Answers whether one was.
  virtual bool IsShortCut(const TMessage& Key);
  // What the control opening the menu asks of it for this opening: the side it opens towards, its
  // least width, and the control that paints its items in its own look (nullptr: the menu's).
  // The framework's menus read them.
  TPopupAlign OpenAlign() const { return FOpenAlign; }
  int32_t MinWidth() const { return FMinWidth; }
  TComponent* ItemPainter() const { return FItemPainter; }
  void SetOpenRequest(TPopupAlign Align, int32_t MinWidth, TComponent* ItemPainter) {
    FOpenAlign = Align;
    FMinWidth = MinWidth;
    FItemPainter = ItemPainter;
  }
  // Shows the menu at a screen point. The layer remembers the point and fires OnPopup.
  virtual void Popup(int32_t X, int32_t Y);

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems;  // owned
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
  TPopupAlignment FAlignment = paLeft;
  TMenuAutoFlag FAutoHotkeys = maAutomatic, FAutoLineReduction = maAutomatic;
  bool FAutoPopup = true;
  int32_t FHelpContext = 0;
  TPopupAlign FOpenAlign = Popup_Normal;
  int32_t FMinWidth = 0;
  TComponent* FItemPainter = nullptr;
};
