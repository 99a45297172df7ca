#pragma once
// Menu items and the popup menu. A TMenuItem holds a caption, a hint, its state and its own
// items (which it owns); a TPopupMenu holds the root item. Popup(X, Y) is where a menu shows
// itself; the layer only remembers the point and fires OnPopup, and the framework's menus
// override it.

#include <string>
#include <vector>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Types.h"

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
  void SetChecked(bool Value) { FChecked = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value) { FGroupIndex = Value; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TMenuItem* ParentItem() const { return FParent; }
  // Adds Item as the last child (or at Index); the item leaves its previous parent item.
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  // Fires OnClick.
  virtual void Click();
  // The menu whose root item this is: form text nests the root's items in the menu.
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* Value) { FMenu = Value; }

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;

 private:
  std::u16string FCaption, FHint;
  bool FChecked = false, FEnabled = true, FVisible = true;
  int32_t FGroupIndex = 0;
  TMenuItem* FParent = nullptr;
  TComponent* FMenu = nullptr;
  std::vector<TMenuItem*> FItems;
};

// Where a menu opened from a control lies against it: beside its right edge, below it, where
// the context menu would, beside its left edge, above it.
enum TPopupAlign { Popup_Right, Popup_Bottom, Popup_Normal, Popup_Left, Popup_Top };
// How a menu lines up with the point it opens at.
enum TPopupAlignment { paLeft, paRight, paCenter };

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
  TPopupAlign FOpenAlign = Popup_Normal;
  int32_t FMinWidth = 0;
  TComponent* FItemPainter = nullptr;
};
