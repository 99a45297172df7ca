/*
 * Checks two list types: TQuickList, a growable array of pointers, and TBufList, which owns
 * fixed-size blocks. For TQuickList the tests pin the capacity schedule, the difference between
 * ordered and unordered deletion, first-match lookup, and that Clear releases the array. For
 * TBufList they check that a deleted block is not freed. It is parked in a slot just past Count,
 * and the next Add or Insert takes it back with its old contents. SetCount creates blocks, and
 * Clear releases them.
 */
#include "graphics/QuickLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Only the addresses of these elements go into the lists; their values are never read.
int Values[8];

TEST(QuickList, GrowsBySixteenUpToSixtyFourThenByAQuarter) {
  TQuickList list;
  std::vector<std::pair<int, int>> seen;  // (count after Add, capacity)
  for (int i = 0; i < 81; ++i) {
    const int before = list.Capacity();
    list.Add(&Values[0]);
    if (list.Capacity() != before) seen.emplace_back(list.Count(), list.Capacity());
  }
  // Capacity starts at 0 and grows by 16 up to 64, then by a quarter: 64 + 16 = 80, then 80 + 20 =
  // 100 at the 81st Add.
  const std::vector<std::pair<int, int>> expected = {{1, 16}, {17, 32}, {33, 48}, {49, 64}, {65, 80}, {81, 100}};
  EXPECT_EQ(seen, expected);
}

TEST(QuickList, DeleteKeepsOrderOnlyWhenOrdered) {
  struct TCase {
    bool Ordered;
    int Index;
    std::vector<int> Expected;  // indices into Values
  };
  // Unordered deletion moves the last pointer into the hole, so removing index 1 of 0, 1, 2, 3
  // gives 0, 3, 2. Ordered deletion shifts the tail down.
  const TCase cases[] = {
      {true, 1, {0, 2, 3}},
      {false, 1, {0, 3, 2}},
      {true, 3, {0, 1, 2}},  // the last entry: only the count changes
      {false, 3, {0, 1, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ordered " << c.Ordered << " index " << c.Index);
    TQuickList list(c.Ordered);
    for (int i = 0; i < 4; ++i) list.Add(&Values[i]);
    list.Delete(c.Index);
    ASSERT_EQ(list.Count(), static_cast<int>(c.Expected.size()));
    for (size_t i = 0; i < c.Expected.size(); ++i) EXPECT_EQ(list.Item(static_cast<int>(i)), &Values[c.Expected[i]]);
  }
}

TEST(QuickList, IndexOfFindsTheFirstMatchOrMinusOne) {
  TQuickList list;
  list.Add(&Values[1]);
  list.Add(&Values[2]);
  list.Add(&Values[1]);
  EXPECT_EQ(list.IndexOf(&Values[1]), 0);
  EXPECT_EQ(list.IndexOf(&Values[2]), 1);
  EXPECT_EQ(list.IndexOf(&Values[5]), -1);
}

TEST(QuickList, ClearEmptiesAndFreesTheArray) {
  TQuickList list;
  list.Add(&Values[0]);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(list.Items(), nullptr);
}

// Blocks are written and read through memcpy, so no alignment of the block is assumed.
void Write(void* Block, int Value) { std::memcpy(Block, &Value, sizeof Value); }
int Read(const void* Block) {
  int value;
  std::memcpy(&value, Block, sizeof value);
  return value;
}

TEST(BufList, UnorderedDeleteParksTheBlockForTheNextAdd) {
  TBufList list(sizeof(int), false);
  void* a = list.Add();
  void* b = list.Add();
  void* c = list.Add();
  Write(a, 1);
  Write(b, 2);
  Write(c, 3);
  // Unordered: c moves into slot 0, and a is kept in slot 2, past Count, until the next Add hands
  // it out again.
  list.Delete(0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(0), c);
  EXPECT_EQ(list.Item(1), b);
  EXPECT_EQ(list.Items()[2], a);
  void* again = list.Add();
  EXPECT_EQ(again, a);
  EXPECT_EQ(Read(again), 1);  // content is not cleared
}

TEST(BufList, OrderedDeleteMovesTheBlockToTheFreedLastSlot) {
  TBufList list(sizeof(int), true);
  void* a = list.Add();
  void* b = list.Add();
  void* c = list.Add();
  list.Delete(0);
  EXPECT_EQ(list.Item(0), b);
  EXPECT_EQ(list.Item(1), c);
  EXPECT_EQ(list.Items()[2], a);
}

TEST(BufList, InsertReusesTheParkedBlockAtTheIndex) {
  TBufList list(sizeof(int), true);
  void* a = list.Add();
  void* b = list.Add();
  void* c = list.Add();
  list.Delete(2);  // c parks in slot 2
  // The block parked in slot 2 is reused and placed at index 0, and a and b shift up.
  void* inserted = list.Insert(0);
  EXPECT_EQ(inserted, c);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(0), c);
  EXPECT_EQ(list.Item(1), a);
  EXPECT_EQ(list.Item(2), b);
  void* appended = list.Insert(3);  // at the end: a new block in a null slot
  EXPECT_NE(appended, nullptr);
  EXPECT_EQ(list.Item(3), appended);
}

TEST(BufList, SetCountFillsNullSlotsAndShrinkingCapacityFreesBlocks) {
  TBufList list(64, false);
  list.SetCount(5);
  for (int i = 0; i < 5; ++i) EXPECT_NE(list.Item(i), nullptr);
  // Shrinking the count keeps the blocks in slots 2 to 4 owned by the list.
  list.SetCount(2);
  EXPECT_NE(list.Items()[4], nullptr);  // parked, still owned
  list.SetCapacity(3);
  EXPECT_EQ(list.Capacity(), 3);
  list.Clear();  // frees used and parked blocks (the sanitizer build checks for leaks)
  EXPECT_EQ(list.Capacity(), 0);
}

}  // namespace
