#pragma once
// Keyboard navigation in a menu level, over the level's item records: stepping the hot item
// with the arrow, page, Home and End keys, the neighbour in the next or previous column, and the
// items an accelerator key matches.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/Types.h"

enum class TMenuStepKey { Up, Down, PageUp, PageDown, Home, End };

// The item the key makes hot, or -1 when it lands on nothing that can be chosen. Down, Page Down
// and Home go forward. Each step moves one item round the level and on past items that cannot be
// chosen, at most one round; the page keys take 8 steps.
int32_t StepHotItem(const std::vector<bool>& Selectable, int32_t Hot, TMenuStepKey Key);

struct TColumnNeighbour {
  int32_t Item = -1;
  bool Wrapped = false;  // the search went round from the first column to the last or back
};
// In the column left (Forward false) or right of the hot item's: the first item from the top
// that can be chosen and ends at or below the hot item's middle, else the last from the bottom
// that starts at or above it.
TColumnNeighbour ColumnNeighbour(const std::vector<bool>& Selectable, const std::vector<TRect>& Rects,
                                 const std::vector<int32_t>& Columns, int32_t ColumnCount, int32_t Hot, bool Forward);

struct TAcceleratorItem {
  std::u16string Caption;
  bool Enabled = true, Visible = true, NormalCaption = false;
};
struct TAcceleratorMatch {
  int32_t First = -1;  // the first match after the hot item
  int32_t Count = 0;   // one match chooses it
  bool operator==(const TAcceleratorMatch&) const = default;
};
// The character a key types as an accelerator: letters, digits and the keypad's digits; 0 for
// other keys.
char16_t AcceleratorChar(uint16_t VirtualKey);
// The "&" accelerators first; when none matches, the captions without one that begin with the
// character. Both rounds start after the hot item and go round once; case does not matter.
TAcceleratorMatch FindAccelerator(const std::vector<TAcceleratorItem>& Items, int32_t Hot, char16_t Char);
