#pragma once
// The size of one menu item in a level: separators and headers from the look's metrics, normal
// items from their caption and shortcut texts; the owner's OnMeasureItem has the last word.

#include <cstdint>
#include <functional>
#include <string>

#include "menus/QuickPopup.h"
#include "platform/toolkit/Menus.h"

class TCanvas;

struct TMenuItemSize {
  int32_t Width = 0, Height = 0;
  bool operator==(const TMenuItemSize&) const = default;
};

// The width of Text in Font with the text flags (QTF_NoPrefix or 0), rounded up.
using TMenuTextWidth = std::function<int32_t(TQuickFont& Font, const std::u16string& Text, int32_t Flags)>;
// The font's own measure.
int32_t MeasureMenuText(TQuickFont& Font, const std::u16string& Text, int32_t Flags);

// Which of a level's optional columns are shown.
struct TMenuColumns {
  bool Gutter = true, Arrow = true;
};

// Measures a visible item. An icon glyph widens Look.IconWidth to at least its width plus IconPad.
TMenuItemSize MeasureMenuItem(TMenuItem& Item, TQuickMenuProp& Look, TMenuColumns Columns,
                              const TMenuTextWidth& TextWidth, TCanvas* Canvas);
