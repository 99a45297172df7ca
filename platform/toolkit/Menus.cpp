#include "platform/toolkit/Menus.h"

#include <algorithm>

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // Sub-items belong to the item whether or not a form owns them as components.
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    Remove(item);
    if (!item->Owner()) delete item;
  }
  if (FParent) FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item || Item == this) return;
  if (Item->FParent) Item->FParent->Remove(Item);
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto found = std::find(FItems.begin(), FItems.end(), Item);
  if (found == FItems.end()) return;
  FItems.erase(found);
  Item->FParent = nullptr;
}

void TMenuItem::Click() {
  if (FEnabled) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
  else if (auto* menu = dynamic_cast<TPopupMenu*>(Value))
    menu->Items()->Add(this);
}

const TClassInfo& TMenuItem::StaticClassInfo() {
  using I = TMenuItem;
  auto translatable = [](TPropertyInfo Info) {
    Info.Translatable = true;
    return Info;
  };
  static const TClassInfo info(
      "TMenuItem", &TComponent::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TMenuItem(Owner); },
      {translatable(ValueProperty<std::u16string, I>("Caption", &I::Caption, &I::SetCaption,
                                                     std::u16string())),
       translatable(
           ValueProperty<std::u16string, I>("Hint", &I::Hint, &I::SetHint, std::u16string())),
       ValueProperty<bool, I>("Checked", &I::Checked, &I::SetChecked, false),
       ValueProperty<bool, I>("Enabled", &I::Enabled, &I::SetEnabled, true),
       ValueProperty<bool, I>("Visible", &I::Visible, &I::SetVisible, true),
       ValueProperty<int32_t, I>("GroupIndex", &I::GroupIndex, &I::SetGroupIndex, int64_t{0}),
       EventProperty<I>("OnClick", &I::OnClick)});
  return info;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  FItems->SetMenu(this);
}

TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent) RemoveFreeNotification(FPopupComponent);
  FPopupComponent = Value;
  if (FPopupComponent) FreeNotification(FPopupComponent);
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  FPopupPoint = {X, Y};
  OnPopup(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent == FPopupComponent)
    FPopupComponent = nullptr;
  TComponent::Notification(AComponent, Operation);
}

const TClassInfo& TPopupMenu::StaticClassInfo() {
  static const TClassInfo info(
      "TPopupMenu", &TComponent::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TPopupMenu(Owner); },
      {EventProperty<TPopupMenu>("OnPopup", &TPopupMenu::OnPopup)});
  return info;
}
