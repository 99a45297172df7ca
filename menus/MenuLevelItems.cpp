/*
 * Builds a level's item list in one pass over Root's children, in order, so Items and Records stay
 * index-aligned with Root's items. The shown columns are decided first because each item's
 * measurement depends on them. Look.IconWidth is reset so that measuring can widen it to the
 * level's widest icon.
 */
#include "menus/MenuLevelItems.h"

namespace {

// A hidden gutter still shows when an item needs it for a mark; a hidden arrow column when an
// item has a sub-menu.
TMenuColumns ShownColumns(const TMenuItem& Root, TQuickPopupOptions Options) {
  TMenuColumns shown{!(Options & poHideGutter), !(Options & poHideSubArrows)};
  for (int index = 0; index < Root.Count(); ++index) {
    const TMenuItem& item = *Root.Items(index);
    // Every child counts here, including invisible ones, so a hidden item with a mark still brings
    // back the gutter.
    if (item.Checked() || item.RadioItem() || item.AutoCheck() || item.ImageIndex() != -1) shown.Gutter = true;
    if (item.Count() > 0) shown.Arrow = true;
  }
  return shown;
}

}  // namespace

TLevelItems CollectLevelItems(TMenuItem& Root, int32_t Level, TQuickPopupOptions Options, TQuickMenuProp& Look,
                              const TMenuTextWidth& TextWidth, TCanvas* Canvas) {
  TLevelItems level;
  level.Shown = ShownColumns(Root, Options);
  Look.IconWidth = 0;
  int32_t defaultItem = -1, checkedRadio = -1, radios = 0, visible = 0;
  for (int index = 0; index < Root.Count(); ++index) {
    TMenuItem& item = *Root.Items(index);
    TLevelItemRecord record;
    record.Flags = MenuItemFlags(item);
    record.SeparatorKind = SeparatorKindOf(item);
    // qmfHideIfChild applies only below the top level.
    const bool shown = item.Visible() && !(Level > 0 && (record.Flags & qmfHideIfChild));
    record.Selectable = shown && item.Enabled() && record.SeparatorKind == skNone;
    TLevelItem entry{shown, item.Break(), {}};
    if (shown) {
      ++visible;
      // The first selectable default item wins; later ones are ignored.
      if (item.Default() && record.Selectable && defaultItem < 0) defaultItem = index;
      if (item.RadioItem()) {
        ++radios;
        // With several checked radio items, the last one is kept.
        if (item.Checked()) checkedRadio = index;
      }
      entry.Size = MeasureMenuItem(item, Look, level.Shown, TextWidth, Canvas);
    }
    level.Items.push_back(entry);
    level.Records.push_back(record);
  }
  // visible > 0 keeps an empty level from matching 0 radios with 0 items. When every visible item
  // is a radio item and none is checked, checkedRadio stays -1.
  level.HotItem = defaultItem >= 0 ? defaultItem : (visible > 0 && radios == visible ? checkedRadio : -1);
  return level;
}
