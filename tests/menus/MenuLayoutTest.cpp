// Laying out a menu level: columns from the work area's height and from breaks, the widths the
// optional columns add, the least width, the scroll bar of a single column, and the placement
// against the point, the alignments, the corners of the work area and the band beside a bar.

#include <gtest/gtest.h>

#include <vector>

#include "menus/MenuLayout.h"

namespace {

// Scale 1 with round numbers: frame 2, paddings 2, bar-break gap 1, gutter and arrow 16.
void SetLook(TQuickMenuProp& Look) {
  // Every case expects an item 21 high to take a row 21 high and a rectangle starting at 4 from
  // the edge, frame plus padding.
  Look.SetScale(1);
  Look.FrameWidth = 2;
  Look.PadLeft = Look.PadTop = Look.PadRight = Look.PadBottom = 2;
  Look.BarBreakGap = 1;
  Look.GutterWidth = Look.ArrowWidth = 16;
  Look.GutterWidthHidden = 3;
  Look.ArrowWidthHidden = 8;
  Look.IconWidth = 0;
  Look.MinWidth = 0;
}

// Each row is visible, has no break and is 21 high.
std::vector<TLevelItem> Rows(std::vector<int32_t> Widths) {
  std::vector<TLevelItem> items;
  for (int32_t width : Widths) items.push_back({true, mbNone, {width, 21}});
  return items;
}

TEST(MenuLayout, ColumnsRectanglesBoundsAndScrollBar) {
  const TRect screen{0, 0, 1000, 700}, low{0, 0, 1000, 150};
  struct TCase {
    const char* Name;
    std::vector<TLevelItem> Items;
    TLevelPlacement Placement;
    TMenuColumns Shown{};
    bool SingleColumn = false;
    int32_t MinWidth = 0;
    std::vector<TMenuColumn> Columns;
    std::vector<TRect> Rects;
    TRect Bounds{};
    bool ScrollBar = false;
    int32_t ScrollRange = 0;
  };
  auto withBreak = [](std::vector<TLevelItem> Items, size_t Index, TMenuBreak Break) {
    Items[Index].Break = Break;
    return Items;
  };
  auto hidden = [](std::vector<TLevelItem> Items, size_t Index) {
    Items[Index].Visible = false;
    return Items;
  };
  // In the first row each column is 80 + 16 gutter + 16 arrow = 112, and the bounds add 8 of frame
  // and padding: 120 wide and 3 * 21 + 8 = 71 high. Each column's third number is the gap to the
  // next, so the second column starts at 86 + 5 = 91. In the hidden-columns row the least width,
  // 200, less 8, makes the column 192.
  const TCase cases[] = {
      {"one column at the point", Rows({50, 80, 60}), {.WorkArea = screen, .Point = {100, 100}}, {}, false, 0,
       {{0, 112, 0}},
       {{4, 4, 116, 25}, {4, 25, 116, 46}, {4, 46, 116, 67}},
       {100, 100, 220, 171}},
      {"a low work area overflows into a second column; the right edge clamps", Rows({50, 50, 50, 50, 50, 50}),
       {.WorkArea = low, .Point = {900, 100}}, {}, false, 0,
       {{0, 82, 5}, {5, 82, 0}},
       {{4, 4, 86, 25}, {4, 25, 86, 46}, {4, 46, 86, 67}, {4, 67, 86, 88}, {4, 88, 86, 109}, {91, 4, 173, 25}},
       {822, 21, 999, 134}},
      {"a single column scrolls to the other", Rows({50, 50, 50, 50, 50, 50}),
       {.WorkArea = low, .Point = {100, 100}}, {}, true, 0,
       {{0, 82, 5}, {5, 82, 0}},
       {{4, 4, 86, 25}, {4, 25, 86, 46}, {4, 46, 86, 67}, {4, 67, 86, 88}, {4, 88, 86, 109}, {91, 4, 173, 25}},
       {100, 5, 190, 134}, true, 87},
      {"a column break leaves a frame's gap; right alignment", withBreak(Rows({50, 80}), 1, mbBreak),
       {.WorkArea = screen, .Point = {500, 300}, .Alignment = paRight}, {}, false, 0,
       {{0, 82, 6}, {1, 112, 0}},
       {{4, 4, 86, 25}, {92, 4, 204, 25}},
       {293, 300, 501, 329}},
      {"a bar break leaves the bar gap; centred", withBreak(Rows({50, 80}), 1, mbBarBreak),
       {.WorkArea = screen, .Point = {500, 300}, .Alignment = paCenter}, {}, false, 0,
       {{0, 82, 5}, {1, 112, 0}},
       {{4, 4, 86, 25}, {91, 4, 203, 25}},
       {397, 300, 604, 329}},
      {"hidden columns, the least width, an invisible item; above the point", hidden(Rows({50, 70, 60}), 1),
       {.WorkArea = screen, .Point = {10, 10}, .Align = Popup_Top}, {false, false}, false, 200,
       {{0, 192, 0}},
       {{4, 4, 196, 25}, {}, {4, 25, 196, 46}},
       {10, 1, 210, 51}},
      {"left of the point, kept inside the left edge", Rows({50}),
       {.WorkArea = screen, .Point = {50, 100}, .Align = Popup_Left}, {}, false, 0,
       {{0, 82, 0}},
       {{4, 4, 86, 25}},
       {1, 100, 91, 129}},
      {"the band below a bar", Rows({50, 80, 60}), {.WorkArea = screen, .BarHeight = 30, .Point = {100, 690}}, {},
       false, 0,
       {{0, 112, 0}},
       {{4, 4, 116, 25}, {4, 25, 116, 46}, {4, 46, 116, 67}},
       {100, 613, 220, 684}},
      {"a bar opening upward keeps the top", Rows({50, 80, 60}),
       {.WorkArea = screen, .BarHeight = 30, .BarOpensUpward = true, .Point = {100, -50}}, {}, false, 0,
       {{0, 112, 0}},
       {{4, 4, 116, 25}, {4, 25, 116, 46}, {4, 46, 116, 67}},
       {100, 1, 220, 72}},
      {"sub-menus ignore the top level's side", Rows({50}),
       {.WorkArea = screen, .Point = {300, 100}, .TopLevel = false, .Align = Popup_Left}, {}, false, 0,
       {{0, 82, 0}},
       {{4, 4, 86, 25}},
       {300, 100, 390, 129}},
  };
  // The look is rebuilt on every pass, so one case's MinWidth never carries into the next.
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TQuickMenuProp look;
    SetLook(look);
    look.MinWidth = test.MinWidth;
    const TLevelLayout layout = LayOutLevel(test.Items, look, test.Shown, test.SingleColumn, test.Placement);
    EXPECT_EQ(layout.Columns, test.Columns);
    EXPECT_EQ(layout.ItemRects, test.Rects);
    EXPECT_EQ(layout.Bounds, test.Bounds);
    EXPECT_EQ(layout.ScrollBarVisible, test.ScrollBar);
    EXPECT_EQ(layout.ScrollRange, test.ScrollRange);
  }
}

TEST(MenuLayout, TooManyColumnsForTheScreenScroll) {
  TQuickMenuProp look;
  SetLook(look);
  // Forty items 200 wide in a work area 150 high: five rows fit a column, so there are 8 columns
  // of 200 + 32 = 232.
  const TLevelLayout layout =
      LayOutLevel(Rows(std::vector<int32_t>(40, 200)), look, {}, false, {.WorkArea = {0, 0, 500, 150}});
  ASSERT_EQ(layout.Columns.size(), 8u);
  // Frame and padding on both sides give 8, plus 8 columns, plus 7 gaps of 5 between them.
  EXPECT_EQ(layout.ContentWidth, 8 + 8 * 232 + 7 * 5);
  EXPECT_EQ(layout.Bounds.Width(), 498) << "the work area less a pixel on each side";
  EXPECT_TRUE(layout.ScrollBarVisible);
  EXPECT_EQ(layout.ScrollRange, layout.ContentWidth - 498);
  // The bounds' height below is 5 rows of 21 plus 4 of frame and padding, then 4 more below, then
  // the bar.
  EXPECT_EQ(layout.ScrollBarHeight, 17);
  EXPECT_EQ(layout.Bounds.Height(), 109 + 4 + 16) << "the bar adds its height less one";
}

}  // namespace
