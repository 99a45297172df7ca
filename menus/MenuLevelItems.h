#pragma once
// What a level makes of its root item's children before the layout: which optional columns it
// shows, each item's record (flags, whether it can be chosen, separator kind), its measured size
// and the item that is hot when the level opens.

#include <cstdint>
#include <vector>

#include "menus/MenuLayout.h"
#include "menus/MenuMeasure.h"
#include "menus/QuickPopupMenu.h"

struct TLevelItemRecord {
  TQuickMenuItemFlags Flags = 0;
  bool Selectable = false;  // visible, enabled and not a separator
  TSeparatorKind SeparatorKind = skNone;
  bool operator==(const TLevelItemRecord&) const = default;
};

struct TLevelItems {
  TMenuColumns Shown;
  std::vector<TLevelItem> Items;
  std::vector<TLevelItemRecord> Records;
  int32_t HotItem = -1;  // the default item, else the checked one when every visible item is a radio item
};

// Level 0 is the top level; below it qmfHideIfChild items are left out.
TLevelItems CollectLevelItems(TMenuItem& Root, int32_t Level, TQuickPopupOptions Options, TQuickMenuProp& Look,
                              const TMenuTextWidth& TextWidth, TCanvas* Canvas);
