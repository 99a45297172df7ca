// Keyboard navigation over a level's records: the step keys with wrap-around and skipping, the
// column neighbours, and accelerators in both rounds.

#include <gtest/gtest.h>

#include <vector>

#include "menus/MenuNavigation.h"

namespace {

using K = TMenuStepKey;

// The Step Keys wrap and skip items that cannot be selected. The page keys take eight steps: from
// item 0 in the shape level, page down visits 2, 4, 0, 2, 4, 0, 2, 4 and ends on 4. In the
// twelve-item level, 1 + 8 = 9, and 1 − 8 wraps to 5.
TEST(MenuNavigation, StepKeys) {
  // 0 ok, 1 separator, 2 ok, 3 disabled, 4 ok
  const std::vector<bool> shape{true, false, true, false, true};
  // When nothing can be selected, one full round gives up and returns -1.
  const std::vector<bool> nothing(3, false);
  const std::vector<bool> twelve(12, true);
  struct TCase {
    const char* Name;
    const std::vector<bool>* Selectable;
    int32_t Hot;
    TMenuStepKey Key;
    int32_t Expected;
  };
  const TCase cases[] = {
      {"down skips the separator", &shape, 0, K::Down, 2},
      {"down skips the disabled item", &shape, 2, K::Down, 4},
      {"down wraps to the first", &shape, 4, K::Down, 0},
      {"up wraps to the last", &shape, 0, K::Up, 4},
      {"up skips back", &shape, 4, K::Up, 2},
      {"no hot item: down lands on the first", &shape, -1, K::Down, 0},
      {"no hot item: up lands on the last", &shape, -1, K::Up, 4},
      {"home from anywhere: the first", &shape, 4, K::Home, 0},
      {"end from anywhere: the last", &shape, 0, K::End, 4},
      {"page down takes eight steps round", &shape, 0, K::PageDown, 4},
      {"page up takes eight steps back", &shape, 0, K::PageUp, 2},
      {"page down in a long level", &twelve, 1, K::PageDown, 9},
      {"page up wraps in a long level", &twelve, 1, K::PageUp, 5},
      {"nothing selectable: nothing after one round", &nothing, -1, K::Down, -1},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_EQ(StepHotItem(*test.Selectable, test.Hot, test.Key), test.Expected);
  }
}

// The header at item 4 cannot be selected, so a move to the right from column 0 lands on 5. A move
// to the left from 5, whose middle is at 60, lands on item 2, whose bottom reaches 60. Wrapping
// past the first or last column sets Wrapped.
TEST(MenuNavigation, ColumnNeighbours) {
  // Column 0: items 0-3 (rows of 20 from 0), column 1: items 4-5 (a tall header at 4), column 2: item 6.
  const std::vector<TRect> rects{{0, 0, 50, 20},   {0, 20, 50, 40},   {0, 40, 50, 60},  {0, 60, 50, 80},
                                 {55, 0, 90, 50},  {55, 50, 90, 70},  {95, 0, 140, 20}};
  const std::vector<int32_t> columns{0, 0, 0, 0, 1, 1, 2};
  const std::vector<bool> selectable{true, true, true, true, false, true, true};
  struct TCase {
    const char* Name;
    int32_t Hot;
    bool Forward;
    TColumnNeighbour Expected;
  };
  const TCase cases[] = {
      {"right from the top row: the first selectable reaching the middle", 0, true, {5, false}},
      {"right from the last row", 3, true, {5, false}},
      {"left from the second column: the item at the same height", 5, false, {2, false}},
      {"left from the first column wraps to the last, from the bottom up", 2, false, {6, true}},
      {"left from the first column's top wraps to the item reaching its middle", 0, false, {6, true}},
      {"right from the last column wraps to the first", 6, true, {0, true}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // The 3 is the column count.
    const TColumnNeighbour found = ColumnNeighbour(selectable, rects, columns, 3, test.Hot, test.Forward);
    EXPECT_EQ(found.Item, test.Expected.Item);
    EXPECT_EQ(found.Wrapped, test.Expected.Wrapped);
  }
}

// The first field is the chosen item and the second is how many items matched; an empty match
// means none. Letters match without regard to case. Marked accelerators are tried first. Only when
// none matches are the first letters of captions tried; item 7 carries its own mark on C, so its
// leading F matches in neither round.
TEST(MenuNavigation, Accelerators) {
  const std::vector<TAcceleratorItem> items{
      {u"&Open"},                               // 0
      {u"&Options"},                            // 1
      {u"Print"},                               // 2
      {u"&Save", false},                        // 3 disabled
      {u"&Close", true, false},                 // 4 hidden
      {u"&Plain", true, true, true},            // 5 plain caption: never an accelerator
      {u"Paste"},                               // 6
      {u"Fish && &Chips"},                      // 7
      {u"&1 Recent"},                           // 8
  };
  struct TCase {
    const char* Name;
    int32_t Hot;
    char16_t Char;
    TAcceleratorMatch Expected;
  };
  const TCase cases[] = {
      {"two share a letter: the next after the hot item, not chosen", 0, u'O', {1, 2}},
      {"from no hot item the first", -1, u'o', {0, 2}},
      {"round again from the last match", 1, u'O', {0, 2}},
      {"no accelerator: captions beginning with it", -1, u'P', {2, 2}},
      {"second round after the hot item", 2, u'p', {6, 2}},
      {"a disabled item does not count", -1, u'S', {}},
      {"a hidden item does not count", -1, u'C', {7, 1}},
      {"the doubled mark is text", -1, u'F', {}},
      {"a digit", -1, u'1', {8, 1}},
      {"nothing for a key without a character", -1, 0, {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_EQ(FindAccelerator(items, test.Hot, test.Char), test.Expected);
  }
  // AcceleratorChar maps virtual-key codes: 0x63 is the Windows keypad-3 key and gives '3', and
  // 0x70 is F1, which has no character.
  EXPECT_EQ(AcceleratorChar('K'), u'K');
  EXPECT_EQ(AcceleratorChar(0x63), u'3') << "the keypad's digits are digits";
  EXPECT_EQ(AcceleratorChar(0x70), 0) << "F1 is no accelerator";
}

}  // namespace
