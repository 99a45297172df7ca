/*
 * Measures one item according to its separator kind: lines and headers from the look's metrics,
 * normal items from their caption and shortcut widths. All text widths come through the TextWidth
 * callback, so the caller chooses the measure. The owner's OnMeasureItem is called last for every
 * kind. Measuring also widens Look.IconWidth, which CollectLevelItems resets before a level is
 * measured.
 */
#include "menus/MenuMeasure.h"

#include <algorithm>

#include "menus/QuickPopupMenu.h"

int32_t MeasureMenuText(TQuickFont& Font, const std::u16string& Text, int32_t Flags) {
  int32_t width = 0, height = 0;
  // Only the width is used; the height is dropped.
  Font.MeasureTextRounded(Text, width, height, Flags);
  return width;
}

TMenuItemSize MeasureMenuItem(TMenuItem& Item, TQuickMenuProp& Look, TMenuColumns Columns,
                              const TMenuTextWidth& TextWidth, TCanvas* Canvas) {
  const TQuickMenuItemFlags flags = MenuItemFlags(Item);
  const int32_t gutter = Columns.Gutter ? Look.GutterWidth : Look.GutterWidthHidden;
  const int32_t arrow = Columns.Arrow ? Look.ArrowWidth : Look.ArrowWidthHidden;
  // A qmfNormalCaption item is measured with QTF_NoPrefix.
  const int32_t textFlags = (flags & qmfNormalCaption) ? QTF_NoPrefix : 0;
  TMenuItemSize size;
  switch (SeparatorKindOf(Item)) {
    case skLine:
      size.Height = 2 * Look.SeparatorMargin + Look.SeparatorThickness;
      break;
    case skHeader:
      size.Height = Look.HeaderHeight;
      // A header cut with an ellipsis takes what the other items leave.
      if (!(flags & (qmfStartEllipsis | qmfEndEllipsis))) {
        // The header runs over the gutter and the arrow column, indented from the frame.
        const int32_t indent = Look.HeaderIndent > 0 ? 2 * Look.HeaderIndent - gutter : Look.TextPad;
        // The caption's first character is left out of the measure. The width subtracts the arrow
        // column and adds the indent: HeaderIndent 6 with gutter 20 gives an indent of −8.
        size.Width = 2 * Look.TextPad + TextWidth(Look.HeaderFont, Item.Caption().substr(1), textFlags) + 1 -
                     arrow + indent;
      }
      break;
    case skNone: {
      int32_t total = TextWidth(Item.Default() ? Look.DefaultItemFont : Look.ItemFont, Item.Caption(), textFlags);
      const TMenuImage image = ReadImageIndex(Item.ImageIndex());
      // Only the level's widest icon glyph counts; narrower ones leave IconWidth alone.
      if (image.HasIcon)
        Look.IconWidth = std::max(Look.IconWidth, TextWidth(Look.GlyphFont, std::u16string(1, image.IconCode),
                                                            QTF_NoPrefix) + Look.IconPad);
      const std::u16string shortCut = ShortCutToText(Item.ShortCut());
      // The shortcut gap is added only when there is shortcut text.
      if (!shortCut.empty()) total += TextWidth(Look.ShortCutFont, shortCut, QTF_NoPrefix) + Look.ShortCutGap;
      size.Width = 2 * Look.TextPad + total + 1;
      size.Height = Look.ItemHeight;
      break;
    }
  }
  // It also runs for a header cut with an ellipsis, whose width is still 0 at this point.
  Item.OnMeasureItem(&Item, Canvas, size.Width, size.Height);
  return size;
}
