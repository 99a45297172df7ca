// A menu bar's cells without a window: how the bar's width is shared out, what a caption shows,
// the cell under a point and the cell the arrow keys step to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/NewMenuCells.h"

namespace {

TEST(MenuBarCells, TheWidthIsSharedOutWithoutGaps) {
  struct TCase {
    std::vector<int32_t> Widths;
    int32_t BarWidth;
    float Scale;
    std::vector<int32_t> Rights;
  };
  const TCase cases[] = {
      {{40, 60, 50}, 300, 1.0f, {93, 197, 300}},
      {{60, 90, 75}, 450, 1.5f, {139, 296, 450}},  // 3 × 1.5 rounds to 4
      {{80, 120, 100}, 600, 2.0f, {186, 394, 600}},
      {{40, 0, 60}, 200, 1.0f, {76, 104, 200}},    // a separator gets the spare share only
      {{10, 10}, 25, 1.0f, {12, 25}},              // 12.5 rounds to even; the first is the next-to-last
      {{30, 20, 10, 40}, 100, 1.0f, {33, 50, 57, 100}},
      {{100, 100}, 150, 1.0f, {75, 150}},          // texts wider than the bar share the shortfall
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.Widths) + " in " + std::to_string(test.BarWidth) + " at " +
                 std::to_string(test.Scale));
    const std::vector<TBarCellEdges> cells = LayOutBarCells(test.Widths, test.BarWidth, test.Scale);
    std::vector<int32_t> rights;
    for (const TBarCellEdges& cell : cells) rights.push_back(cell.Right);
    EXPECT_EQ(rights, test.Rights);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front().Left, 0);
    for (size_t index = 1; index < cells.size(); ++index) EXPECT_EQ(cells[index].Left, cells[index - 1].Right);
  }
  EXPECT_TRUE(LayOutBarCells({}, 300, 1.0f).empty());
}

TEST(MenuBarCells, ThePointerFindsTheLastCellStartingAtOrLeftOfIt) {
  const std::vector<TBarCellEdges> cells = LayOutBarCells({40, 60, 50}, 300, 1.0f);
  const std::pair<int32_t, int32_t> cases[] = {{-1, -1}, {0, 0}, {92, 0}, {93, 1}, {196, 1}, {197, 2}, {400, 2}};
  for (const auto& [x, cell] : cases) {
    SCOPED_TRACE(x);
    EXPECT_EQ(BarCellAt(cells, x), cell);
  }
}

TEST(MenuBarCells, CaptionsShowInCapitalsWithoutMarkers) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"&File", u"FILE"}, {u"E&xit", u"EXIT"}, {u"Help", u"HELP"}, {u"Save && Quit", u"SAVE  QUIT"}, {u"-", u"-"},
      {u"&\u00fcber", u"\u00dcBER"}, {u"\u00e9&dition", u"\u00c9DITION"}};
  for (const auto& [caption, text] : cases) {
    SCOPED_TRACE(std::string(caption.begin(), caption.end()));
    EXPECT_EQ(BarCellText(caption), text);
  }
}

// Cells File, Edit, a separator, Help.
TEST(MenuBarCells, TheArrowKeysWrapRoundTheBarPastSeparators) {
  const std::vector<bool> separators = {false, false, true, false};
  struct TCase {
    int32_t Hot;
    bool Forward;
    int32_t Next;
  };
  const TCase cases[] = {{0, true, 1}, {1, true, 3}, {3, true, 0}, {0, false, 3}, {3, false, 1}, {1, false, 0},
                         {-1, true, -1}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(std::to_string(test.Hot) + (test.Forward ? " Right" : " Left"));
    EXPECT_EQ(StepBarCell(separators, test.Hot, test.Forward), test.Next);
  }
  // Going round comes back to the only cell that is not a separator: nothing new becomes hot.
  EXPECT_EQ(StepBarCell({true, false, true}, 1, true), -1);
  EXPECT_EQ(StepBarCell({true, false, true}, 1, false), -1);
}

}  // namespace
