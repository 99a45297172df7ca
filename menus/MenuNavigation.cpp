/*
 * Keyboard navigation works on plain vectors with one entry per item, built from the level's
 * records and layout, so every search is index arithmetic. StepHotItem walks the selectable flags
 * round the level. ColumnNeighbour matches by vertical position in the adjacent column.
 * FindAccelerator compares upper-cased characters. Each returns -1, or an empty match, when
 * nothing qualifies.
 */
#include "menus/MenuNavigation.h"

#include "menus/QuickPopupMenu.h"

namespace {

// Only ASCII a to z are upper-cased; any other character is compared as it is.
char16_t Upper(char16_t C) { return C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - u'a' + u'A') : C; }

// FindAccelerator treats 0 as a caption without an accelerator.
char16_t AcceleratorOf(const std::u16string& Caption) { return Upper(PlainCaption(Caption).Accelerator); }

}  // namespace

int32_t StepHotItem(const std::vector<bool>& Selectable, int32_t Hot, TMenuStepKey Key) {
  const auto count = static_cast<int32_t>(Selectable.size());
  // An empty level returns at once, which also keeps the modulo below from dividing by zero.
  if (count == 0) return -1;
  const bool forward = Key == TMenuStepKey::Down || Key == TMenuStepKey::PageDown || Key == TMenuStepKey::Home;
  int32_t position = Hot;
  // With nothing hot, or with Home or End, the start sits just outside the items: -1 so the first
  // step forward lands on 0, or 0 so the first step back wraps to the last item (count 5 gives 4).
  if (Hot < 0 || Key == TMenuStepKey::Home || Key == TMenuStepKey::End) position = forward ? -1 : 0;
  const int32_t steps = Key == TMenuStepKey::PageUp || Key == TMenuStepKey::PageDown ? 8 : 1;
  for (int32_t step = 0; step < steps; ++step) {
    int32_t moved = 0;
    do {
      // Adding count keeps a step back from 0 from going negative: (−1 + 5) % 5 = 4.
      position = ((forward ? position + 1 : position - 1) + count) % count;
      ++moved;
    } while (!Selectable[static_cast<size_t>(position)] && moved < count);
  }
  // After a fruitless round the position is not selectable, so the result is -1.
  return Selectable[static_cast<size_t>(position)] ? position : -1;
}

TColumnNeighbour ColumnNeighbour(const std::vector<bool>& Selectable, const std::vector<TRect>& Rects,
                                 const std::vector<int32_t>& Columns, int32_t ColumnCount, int32_t Hot, bool Forward) {
  TColumnNeighbour result;
  if (Hot < 0 || ColumnCount <= 0) return result;
  const int32_t from = Columns[static_cast<size_t>(Hot)];
  int32_t column = Forward ? from + 1 : from - 1;
  if (column < 0 || column >= ColumnCount) {
    // Stepping left from column 0 wraps to the last column; stepping right from the last wraps to
    // 0.
    column = (column + ColumnCount) % ColumnCount;
    result.Wrapped = true;
  }
  const TRect& hot = Rects[static_cast<size_t>(Hot)];
  const int32_t middle = (hot.Top + hot.Bottom) / 2;
  const auto count = static_cast<int32_t>(Selectable.size());
  auto candidate = [&](int32_t index) {
    return Columns[static_cast<size_t>(index)] == column && Selectable[static_cast<size_t>(index)];
  };
  // The first scan finds the topmost candidate that reaches the hot item's middle; the second
  // scan, from the bottom, is the fallback for columns that end above it.
  for (int32_t index = 0; index < count; ++index)
    if (candidate(index) && Rects[static_cast<size_t>(index)].Bottom >= middle) {
      result.Item = index;
      return result;
    }
  for (int32_t index = count - 1; index >= 0; --index)
    if (candidate(index) && Rects[static_cast<size_t>(index)].Top <= middle) {
      result.Item = index;
      return result;
    }
  return result;
}

char16_t AcceleratorChar(uint16_t VirtualKey) {
  // Virtual key codes of digits and letters equal their characters.
  if ((VirtualKey >= '0' && VirtualKey <= '9') || (VirtualKey >= 'A' && VirtualKey <= 'Z'))
    return static_cast<char16_t>(VirtualKey);
  // 0x60 to 0x69 map to '0' to '9'.
  if (VirtualKey >= 0x60 && VirtualKey <= 0x69) return static_cast<char16_t>(u'0' + VirtualKey - 0x60);
  return 0;
}

TAcceleratorMatch FindAccelerator(const std::vector<TAcceleratorItem>& Items, int32_t Hot, char16_t Char) {
  const auto count = static_cast<int32_t>(Items.size());
  const char16_t wanted = Upper(Char);
  auto round = [&](auto Matches) {
    TAcceleratorMatch match;
    for (int32_t step = 1; step <= count; ++step) {
      // The scan starts just after Hot and ends on Hot itself; with Hot -1 it starts at item 0.
      const int32_t index = ((Hot < 0 ? -1 : Hot) + step + count) % count;
      const TAcceleratorItem& item = Items[static_cast<size_t>(index)];
      if (!item.Enabled || !item.Visible || item.NormalCaption || !Matches(item.Caption)) continue;
      // First keeps the earliest match in this order; Count counts every match.
      if (match.Count++ == 0) match.First = index;
    }
    return match;
  };
  // Checked before either round runs, so an empty list never reaches the modulo.
  if (wanted == 0 || count == 0) return {};
  TAcceleratorMatch match = round([&](const std::u16string& Caption) { return AcceleratorOf(Caption) == wanted; });
  if (match.Count > 0) return match;
  return round([&](const std::u16string& Caption) {
    // The fallback skips captions that have an accelerator of their own.
    return AcceleratorOf(Caption) == 0 && !Caption.empty() && Upper(Caption[0]) == wanted;
  });
}
