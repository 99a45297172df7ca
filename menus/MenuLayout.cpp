/*
 * Lays out one level in stages that depend on each other. Items are first stacked into columns by
 * height. The columns then get the shared extra widths and the minimum width. Each visible item
 * takes its left and right edges from its column. Last, the window is sized, given a scroll bar
 * when needed, and clamped into the work area. ItemRects and ItemColumns get one entry per item,
 * visible or not, so their indexes match Items.
 */
#include "menus/MenuLayout.h"

#include <algorithm>

namespace {

// Setting the low bit makes the value odd: 34 becomes 35, 17 stays 17.
int32_t Odd(int32_t Value) { return Value | 1; }

// Into [Low, High]; a window larger than the room keeps to Low.
int32_t Clamp(int32_t Value, int32_t Low, int32_t High) { return std::max(Low, std::min(Value, High)); }

}  // namespace

TLevelLayout LayOutLevel(const std::vector<TLevelItem>& Items, const TQuickMenuProp& Look, TMenuColumns Shown,
                         bool SingleColumn, const TLevelPlacement& Placement) {
  TLevelLayout layout;
  // With Scale 2 the scroll bar is 35 pixels high.
  layout.ScrollBarHeight = Odd(RoundToInt32(Look.Scale * 17));
  const int32_t frame = Look.FrameWidth;

  // One pixel from the work area's left, top and right, twelve from its bottom.
  const TRect& area = Placement.WorkArea;
  const int32_t availableWidth = area.Width() - 2;
  // 13 is the one pixel at the top plus the twelve at the bottom; the frame is taken off at both
  // the top and the bottom.
  int32_t availableHeight = area.Height() - 13 - 2 * frame;
  const int32_t leftLimit = area.Left + 1;
  int32_t topLimit = area.Top + 1;
  if (Placement.BarHeight > 0) {
    availableHeight -= Placement.BarHeight;
    // A bar that opens downward moves the band's top below the bar; an upward one only shortens
    // it.
    if (!Placement.BarOpensUpward) topLimit += Placement.BarHeight;
  }

  // Columns: a column's height counts its paddings; items stack from the frame and top padding.
  const int32_t startHeight = Look.PadTop + Look.PadBottom;
  // An item starts a new column when the column's height plus the item's would pass fit, which
  // leaves room below for the scroll bar.
  const int32_t fit = availableHeight - layout.ScrollBarHeight + 1;
  // The first column starts at item 0 even when that item is invisible.
  layout.Columns.push_back({0, 0, 0});
  int32_t columnHeight = startHeight, tallest = startHeight;
  bool columnUsed = false;
  for (size_t index = 0; index < Items.size(); ++index) {
    const TLevelItem& item = Items[index];
    layout.ItemRects.push_back({});
    if (!item.Visible) {
      // An invisible item keeps an empty rectangle and the current column, so indexes stay
      // aligned.
      layout.ItemColumns.push_back(static_cast<int32_t>(layout.Columns.size()) - 1);
      continue;
    }
    const int32_t height = item.Size.Height;
    // columnUsed keeps the first column from staying empty: an item taller than fit, or a first
    // visible item with a break, still goes into the current column.
    if (columnUsed && (columnHeight + height > fit || item.Break != mbNone)) {
      layout.Columns.back().Gap =
          (item.Break == mbBreak ? frame : Look.BarBreakGap) + Look.PadRight + Look.PadLeft;
      layout.Columns.push_back({static_cast<int32_t>(index), 0, 0});
      columnHeight = startHeight;
    }
    // columnHeight already counts both paddings, so startHeight is taken off to get the height of
    // the items above.
    const int32_t top = frame + Look.PadTop + columnHeight - startHeight;
    layout.ItemRects.back() = {0, top, 0, top + height};
    layout.ItemColumns.push_back(static_cast<int32_t>(layout.Columns.size()) - 1);
    layout.Columns.back().Width = std::max(layout.Columns.back().Width, item.Size.Width);
    columnHeight += height;
    tallest = std::max(tallest, columnHeight);
    columnUsed = true;
  }
  int32_t windowHeight = tallest + 2 * frame;

  // Every column gets the same extra width for the gutter, the arrow and the icons.
  const int32_t extra = (Shown.Gutter ? Look.GutterWidth : Look.GutterWidthHidden) +
                        (Shown.Arrow ? Look.ArrowWidth : Look.ArrowWidthHidden) + Look.IconWidth;
  int32_t content = Look.PadRight + 2 * frame + Look.PadLeft, widest = 0;
  for (size_t column = 0; column < layout.Columns.size(); ++column) {
    TMenuColumn& c = layout.Columns[column];
    c.Width += extra;
    // The last column gets no gap, so the content ends at its right edge.
    if (column + 1 == layout.Columns.size()) c.Gap = 0;
    content += c.Width + c.Gap;
  }
  if (content < Look.MinWidth) {
    // The last column takes up whatever width MinWidth still asks for.
    layout.Columns.back().Width += Look.MinWidth - content;
    content = Look.MinWidth;
  }
  std::vector<int32_t> columnLeft;
  int32_t x = frame + Look.PadLeft;
  for (const TMenuColumn& c : layout.Columns) {
    columnLeft.push_back(x);
    widest = std::max(widest, c.Width);
    x += c.Width + c.Gap;
  }
  for (size_t index = 0; index < Items.size(); ++index) {
    if (!Items[index].Visible) continue;
    const auto column = static_cast<size_t>(layout.ItemColumns[index]);
    layout.ItemRects[index].Left = columnLeft[column];
    layout.ItemRects[index].Right = columnLeft[column] + layout.Columns[column].Width;
  }
  layout.ContentWidth = content;

  // A single column shows one column at a time, plus its frame and paddings; otherwise the content
  // is cut down to the room available.
  const int32_t width =
      SingleColumn ? widest + 2 * frame + Look.PadLeft + Look.PadRight : std::min(availableWidth, content);
  // Only a level with more than one column scrolls; the window grows by the scroll bar's height
  // less one pixel.
  if (layout.Columns.size() > 1 && (width < content || SingleColumn)) {
    layout.ScrollBarVisible = true;
    layout.ScrollRange = content - width;
    windowHeight += layout.ScrollBarHeight - 1;
  }

  int32_t left = Placement.Point.X, top = Placement.Point.Y;
  // Popup_Left and Popup_Top are applied only to the top level.
  if (Placement.TopLevel && Placement.Align == Popup_Left) left -= width;
  if (Placement.TopLevel && Placement.Align == Popup_Top) top -= windowHeight;
  // paRight puts the window's last pixel on the point: a width of 100 at X 500 gives a left edge
  // of 401.
  if (Placement.Alignment == paRight) left += 1 - width;
  else if (Placement.Alignment == paCenter) left -= width / 2;
  // The left edge is clamped before the right one, so a window wider than the room keeps to
  // leftLimit; the same holds for the height.
  left = Clamp(left, leftLimit, leftLimit + availableWidth - width);
  top = Clamp(top, topLimit, topLimit + availableHeight - windowHeight);
  layout.Bounds = {left, top, left + width, top + windowHeight};
  return layout;
}
