/*
 * Behaviour of the framework's popup menu items and menus outside the running loop. An item's
 * flags change how its caption is read as a separator, when its shortcut counts and whether a
 * checked radio item fires. The menu wraps the toolkit's shortcut search in two events. Both
 * classes are described for streaming and registered with the framework at static initialization.
 * Free helpers decode image indexes and strip "&" marks for display and hints.
 */
#include "menus/QuickPopupMenu.h"

#include "framework/QuickFramework.h"
#include "graphics/DIBmp.h"

bool MenuHintsFromCaptions = false;

TMenuImage ReadImageIndex(int32_t ImageIndex) {
  TMenuImage image;
  // -1 leaves every part empty.
  if (ImageIndex == -1) return image;
  const auto bits = static_cast<uint32_t>(ImageIndex);
  const uint32_t low = bits & 0xFFFF, high = bits >> 16;
  // A non-negative index has a high word below 0x8000, so it always keeps an icon slot. Index 5
  // gives glyph 5 in the gutter and icon code 0.
  if (ImageIndex >= 0) {
    image.Gutter = TMenuImage::Glyph;
    image.GutterCode = static_cast<int32_t>(low);
  } else if (low < 12) {
    image.Gutter = TMenuImage::Mark;
    image.GutterCode = static_cast<int32_t>(low);
  } else if (low != 0xFFFF) {
    image.Gutter = TMenuImage::Glyph;
    image.GutterCode = static_cast<int32_t>(low);
  }
  if (high != 0xFFFF) {
    image.HasIcon = true;
    image.IconCode = static_cast<char16_t>(high);
  }
  return image;
}

TQuickMenuItem::TQuickMenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}

// With qmfNormalCaption set, a "-" caption is never a line.
bool TQuickMenuItem::IsLine() const { return !HasFlag(qmfNormalCaption) && TMenuItem::IsLine(); }

bool TQuickMenuItem::ShortCutAvailable() const {
  // The item itself may be disabled: it is found, and refuses the click later.
  return HasFlag(qmfClickIfInvisible) ||
         (Visible() && (!ParentItem() || ParentItem()->TMenuItem::ShortCutAvailable()));
}

void TQuickMenuItem::Click() {
  // Re-choosing the selected radio item neither unchecks it nor fires OnClick.
  if (RadioItem() && Checked()) return;
  TMenuItem::Click();
}

const TClassInfo& TQuickMenuItem::StaticClassInfo() {
  using I = TQuickMenuItem;
  // The flag names follow the bit order, and the stored default is 0.
  static const TClassInfo info(
      "TQuickMenuItem", &TMenuItem::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TQuickMenuItem(Owner); },
      {SetProperty<TQuickMenuItemFlags, I>(
          "Flags", &I::Flags, &I::SetFlags,
          {"qmfNormalCaption", "qmfStartEllipsis", "qmfEndEllipsis", "qmfClickIfInvisible", "qmfNoAnim",
           "qmfHideIfChild", "qmfDraggable", "qmfNoClick", "qmfNoClose", "qmfCloseOnAutoCheck"},
          0)});
  return info;
}

TQuickMenuItemFlags MenuItemFlags(const TMenuItem& Item) {
  const auto* quick = dynamic_cast<const TQuickMenuItem*>(&Item);
  // A plain TMenuItem, or any item that is not a TQuickMenuItem, reports no flags.
  return quick ? quick->Flags() : 0;
}

TSeparatorKind SeparatorKindOf(const TMenuItem& Item) {
  // Order matters here. A line wins first; after that, qmfNormalCaption protects a "-" caption.
  // Only then does a leading "-" make a header.
  if (Item.IsLine()) return skLine;
  if (MenuItemFlags(Item) & qmfNormalCaption) return skNone;
  const std::u16string& caption = Item.Caption();
  return !caption.empty() && caption[0] == u'-' ? skHeader : skNone;
}

TQuickPopupMenu::TQuickPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

bool TQuickPopupMenu::IsShortCut(const TMessage& Key) {
  bool handled = false;
  // Both events share the handled flag. OnIsShortCut runs only when neither OnBeforeIsShortCut nor
  // the toolkit took the key, so it starts with handled false.
  OnBeforeIsShortCut(this, Key, handled);
  if (handled) return true;
  if (TPopupMenu::IsShortCut(Key)) return true;
  OnIsShortCut(this, Key, handled);
  return handled;
}

const TClassInfo& TQuickPopupMenu::StaticClassInfo() {
  using M = TQuickPopupMenu;
  static const TClassInfo info(
      "TQuickPopupMenu", &TPopupMenu::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TQuickPopupMenu(Owner); },
      {SetProperty<TQuickPopupOptions, M>("Options", &M::Options, &M::SetOptions,
                                          {"poHideGutter", "poHideSubArrows", "poMultiAlphaBlend",
                                           "poSingleColumn", "poScrollOnMouseWheel", "poClickAnyOutside",
                                           "poEatClicks"},
                                          poMultiAlphaBlend | poScrollOnMouseWheel),
       EventProperty<M>("OnOpenWindow", &M::OnOpenWindow), EventProperty<M>("OnCloseWindow", &M::OnCloseWindow),
       EventProperty<M>("OnSelectItem", &M::OnSelectItem), EventProperty<M>("OnCloseMenu", &M::OnCloseMenu),
       EventProperty<M>("OnIsShortCut", &M::OnIsShortCut),
       EventProperty<M>("OnBeforeIsShortCut", &M::OnBeforeIsShortCut)});
  return info;
}

TPlainCaption PlainCaption(const std::u16string& Caption) {
  TPlainCaption plain;
  plain.Text.reserve(Caption.size());
  for (size_t index = 0; index < Caption.size(); ++index) {
    // "A&&B&c" traces to the text "A&Bc" with accelerator 'c'. Only the first single "&" sets the
    // accelerator.
    if (Caption[index] == u'&') {
      if (++index == Caption.size()) break;  // a trailing "&" marks nothing
      // "&&" is one "&"; a single "&" marks the character after it.
      if (Caption[index] != u'&' && !plain.Accelerator) plain.Accelerator = Caption[index];
    }
    plain.Text += Caption[index];
  }
  return plain;
}

std::u16string StripAccelerators(const std::u16string& Caption) { return PlainCaption(Caption).Text; }

void GiveHintsFromCaptions(TMenuItem& Root) {
  for (int index = 0; index < Root.Count(); ++index) {
    TMenuItem& item = *Root.Items(index);
    // The caption's length counts its "&" marks, so "&A" qualifies and gets the hint "A". Existing
    // hints are never replaced.
    if (item.Enabled() && item.Visible() && item.Hint().empty() && item.Caption().size() > 1 &&
        SeparatorKindOf(item) == skNone)
      item.SetHint(StripAccelerators(item.Caption()));
    // The recursion enters every item, hidden or disabled ones too, so their children can still
    // get hints.
    GiveHintsFromCaptions(item);
  }
}

namespace {

void RegisterMenus() {
  RegisterClass(TQuickPopupMenu::StaticClassInfo());
  RegisterClass(TQuickMenuItem::StaticClassInfo());
}

// The comma expression hands RegisterMenus to AddFrameworkClasses during static initialization.
// The bool only serves to make that call.
[[maybe_unused]] const bool Registered = (AddFrameworkClasses(&RegisterMenus), true);

}  // namespace
