#pragma once
// The arithmetic of a menu bar's cells: the text a caption shows, how the bar's width is shared
// out among the cells, the cell under a point, and the cell the arrow keys step to.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMenuItem;
class TQuickFont;

// The caption in capitals without its "&" marks ("&File" shows as "FILE").
std::u16string BarCellText(const std::u16string& Caption);

struct TBarCellEdges {
  int32_t Left = 0, Right = 0;
  bool operator==(const TBarCellEdges&) const = default;
};

// Every cell gets its natural width plus an equal share of the spare width; the right edges are
// rounded from the running sum, then the first moves right and the next-to-last left by 3
// scaled pixels. Each cell starts where the one before ends, so the cells leave no gaps.
std::vector<TBarCellEdges> LayOutBarCells(const std::vector<int32_t>& NaturalWidths, int32_t BarWidth, float Scale);

// The last cell whose left edge is at or left of X; -1 left of the first or with no cells.
int32_t BarCellAt(const std::vector<TBarCellEdges>& Cells, int32_t X);

// The cell the Left (Forward false) or Right key makes hot: the neighbour round the bar, past
// separators, at most once round. -1 when the search comes back to Hot or finds only separators.
int32_t StepBarCell(const std::vector<bool>& Separators, int32_t Hot, bool Forward);
