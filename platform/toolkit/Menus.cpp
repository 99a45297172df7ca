/*
 * Keeps a map from command numbers to living menu items, builds item trees, and matches key
 * messages against item shortcuts. Each TMenuItem takes a fresh command number when constructed
 * and drops it when destroyed; FindByCommand maps a number back to its item. Items form a tree
 * through FParent and FItems, and a parent deletes any sub-items that have no owner. TPopupMenu
 * holds an ownerless root item, and IsShortCut searches that tree depth-first and clicks the first
 * available match.
 */
#include "platform/toolkit/Menus.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Set when the book below is gone: items of static objects may outlive it. A plain flag, so it
// can be read at any time.
bool CommandsGone = false;

// The living items by command number. A static object, not one on the heap: a module that is
// unloaded must leave nothing behind.
struct TCommandBook {
  std::unordered_map<uint16_t, TMenuItem*> Items;
  // Runs at static teardown; after it, item destructors leave the map alone.
  ~TCommandBook() { CommandsGone = true; }
};

std::unordered_map<uint16_t, TMenuItem*>& Commands() {
  static TCommandBook book;
  return book.Items;
}

// The next free number after the last one given, so a freed number is not reused at once (a
// command posted for a freed item must not reach its successor).
uint16_t TakeCommand(TMenuItem* Item) {
  static uint16_t last = 0;
  auto& commands = Commands();
  // Numbers run from 1 to 0xFFFF and wrap back to 1, so 0 is never handed out, and numbers still
  // in use are skipped. For example, with last at 0xFFFF and 1 taken, the next item gets 2.
  do last = static_cast<uint16_t>(last == 0xFFFF ? 1 : last + 1);
  while (commands.count(last));
  commands[last] = Item;
  return last;
}

}  // namespace

namespace {

// Digits and letters name themselves, 0x60–0x69 become "Num 0" to "Num 9", 0x70–0x87 become F1 to
// F24, and a fixed set of editing and navigation keys get names; any other key gives an empty
// string. Example: 0x7B gives number 12, which becomes "F" then '1' then '2', so "F12".
std::u16string KeyName(uint16_t Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return std::u16string(1, static_cast<char16_t>(Key));
  if (Key >= 0x60 && Key <= 0x69) return u"Num " + std::u16string(1, static_cast<char16_t>(u'0' + Key - 0x60));
  if (Key >= 0x70 && Key <= 0x87) {
    const int number = Key - 0x70 + 1;
    std::u16string name = u"F";
    if (number >= 10) name += static_cast<char16_t>(u'0' + number / 10);
    return name + static_cast<char16_t>(u'0' + number % 10);
  }
  switch (Key) {
    case 8: return u"BkSp";
    case 9: return u"Tab";
    case 13: return u"Enter";
    case 27: return u"Esc";
    case 32: return u"Space";
    case 33: return u"PgUp";
    case 34: return u"PgDn";
    case 35: return u"End";
    case 36: return u"Home";
    case 37: return u"Left";
    case 38: return u"Up";
    case 39: return u"Right";
    case 40: return u"Down";
    case 45: return u"Ins";
    case 46: return u"Del";
    default: return u"";
  }
}

}  // namespace

// Modifiers come out in the order Shift, Ctrl, Alt, so Ctrl and Shift with 'S' read
// "Shift+Ctrl+S". An unnamed key gives an empty string whatever the modifiers.
std::u16string ShortCutToText(TShortCut ShortCut) {
  const std::u16string key = KeyName(ShortCut & 0xFF);
  if (key.empty()) return key;
  std::u16string text;
  if (ShortCut & scShift) text += u"Shift+";
  if (ShortCut & scCtrl) text += u"Ctrl+";
  if (ShortCut & scAlt) text += u"Alt+";
  return text + key;
}

TShortCut ShortCutOfKeyMessage(const TMessage& Key) {
  // The key is WParam's low byte. Shift and Ctrl come from the current key state, where negative
  // means down; Alt comes from bit 29 of LParam.
  TShortCut result = static_cast<TShortCut>(Key.WParam & 0xFF);
  if (WsGetKeyState(WsVK_SHIFT) < 0) result |= scShift;
  if (WsGetKeyState(WsVK_CONTROL) < 0) result |= scCtrl;
  if (Key.LParam & (WsLPARAM{1} << 29)) result |= scAlt;
  return result;
}

// The number is taken in the initializer, so the map points at this item from construction on.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(TakeCommand(this)) {}

TMenuItem* TMenuItem::FindByCommand(uint16_t Command) {
  auto found = Commands().find(Command);
  return found == Commands().end() ? nullptr : found->second;
}

bool TMenuItem::ShortCutAvailable() const {
  // One disabled or hidden item anywhere above switches off every shortcut in its branch.
  for (const TMenuItem* item = this; item; item = item->FParent)
    if (!item->FEnabled || !item->FVisible) return false;
  return true;
}

TMenuItem::~TMenuItem() {
  // The map is skipped if the book is already gone at exit. Sub-items are detached from the back;
  // those with an owner are left for that owner to delete.
  if (!CommandsGone) Commands().erase(FCommand);
  // Sub-items belong to the item whether or not a form owns them as components.
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    Remove(item);
    if (!item->Owner()) delete item;
  }
  // Last, the item leaves its own parent.
  if (FParent) FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // Null and the item itself are ignored. An item already in a parent is moved, and the index is
  // clamped, so -1 inserts first and anything past Count() appends.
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

void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  // Checking a radio item clears the siblings in the same group under the same parent by writing
  // their field directly, so their own SetChecked does not run. Unchecking touches no sibling.
  if (!Value || !FRadioItem || !FParent) return;
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

void TMenuItem::Click() {
  // A disabled item ignores clicks. With AutoCheck the check flips before OnClick, so the handler
  // sees the new state.
  if (!FEnabled) return;
  if (FAutoCheck) SetChecked(!FChecked);
  OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // Items directly under a popup menu's root report the menu as their parent, so the root item
  // stays out of view.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // Reading form text attaches an item to a parent item or to a popup menu's root; any other
  // parent leaves it detached.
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
       ValueProperty<TShortCut, I>("ShortCut", &I::ShortCut, &I::SetShortCut, int64_t{0}),
       ValueProperty<bool, I>("Default", &I::Default, &I::SetDefault, false),
       ValueProperty<bool, I>("RadioItem", &I::RadioItem, &I::SetRadioItem, false),
       ValueProperty<bool, I>("AutoCheck", &I::AutoCheck, &I::SetAutoCheck, false),
       EnumProperty<TMenuBreak, I>("Break", &I::Break, &I::SetBreak, {"mbNone", "mbBreak", "mbBarBreak"},
                                   mbNone),
       ValueProperty<int32_t, I>("ImageIndex", &I::ImageIndex, &I::SetImageIndex, int64_t{-1}),
       ValueProperty<int32_t, I>("HelpContext", &I::HelpContext, &I::SetHelpContext, int64_t{0}),
       EventProperty<I>("OnClick", &I::OnClick),
       EventProperty<I>("OnMeasureItem", &I::OnMeasureItem),
       EventProperty<I>("OnDrawItem", &I::OnDrawItem),
       EventProperty<I>("OnAdvancedDrawItem", &I::OnAdvancedDrawItem)});
  return info;
}

// The root item has no owner; the menu's destructor deletes it, and that in turn deletes its
// unowned sub-items.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  FItems->SetMenu(this);
}

TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  // The free notification moves from the old component to the new one, so Notification can clear
  // the pointer when that component is freed.
  if (FPopupComponent) RemoveFreeNotification(FPopupComponent);
  FPopupComponent = Value;
  if (FPopupComponent) FreeNotification(FPopupComponent);
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  // Only records the point and fires OnPopup.
  FPopupPoint = {X, Y};
  OnPopup(this);
}

namespace {

TMenuItem* FindShortCut(TMenuItem* Parent, TShortCut Key) {
  // Depth-first: each item is tried before its own sub-items, and the first available match in
  // order wins.
  for (int index = 0; index < Parent->Count(); ++index) {
    TMenuItem* item = Parent->Items(index);
    if (item->ShortCut() == Key && item->ShortCutAvailable()) return item;
    if (TMenuItem* found = FindShortCut(item, Key)) return found;
  }
  return nullptr;
}

}  // namespace

bool TPopupMenu::IsShortCut(const TMessage& Key) {
  const TShortCut shortCut = ShortCutOfKeyMessage(Key);
  // A zero low byte carries no key and matches nothing. True is returned only when an item was
  // found and clicked.
  if ((shortCut & 0xFF) == 0) return false;
  TMenuItem* item = FindShortCut(FItems, shortCut);
  if (!item) return false;
  item->Click();
  return true;
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  // The pointer is cleared before the base class handles the removal.
  if (Operation == TOperation::opRemove && AComponent == FPopupComponent)
    FPopupComponent = nullptr;
  TComponent::Notification(AComponent, Operation);
}

const TClassInfo& TPopupMenu::StaticClassInfo() {
  static const TClassInfo info(
      "TPopupMenu", &TComponent::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TPopupMenu(Owner); },
      {EnumProperty<TPopupAlignment, TPopupMenu>("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment,
                                                 {"paLeft", "paRight", "paCenter"}, paLeft),
       EnumProperty<TMenuAutoFlag, TPopupMenu>("AutoHotkeys", &TPopupMenu::AutoHotkeys,
                                               &TPopupMenu::SetAutoHotkeys, {"maAutomatic", "maManual"},
                                               maAutomatic),
       EnumProperty<TMenuAutoFlag, TPopupMenu>("AutoLineReduction", &TPopupMenu::AutoLineReduction,
                                               &TPopupMenu::SetAutoLineReduction, {"maAutomatic", "maManual"},
                                               maAutomatic),
       ValueProperty<bool, TPopupMenu>("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true),
       ValueProperty<int32_t, TPopupMenu>("HelpContext", &TPopupMenu::HelpContext, &TPopupMenu::SetHelpContext,
                                          int64_t{0}),
       EventProperty<TPopupMenu>("OnPopup", &TPopupMenu::OnPopup)});
  return info;
}
