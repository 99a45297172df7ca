/*
 * Pure functions for a menu bar's cells. They turn a caption into cell text, share a bar's width
 * out as gapless edges, find the cell under a point and step the hot cell for the arrow keys. No
 * state is kept between calls.
 */
#include "menus/NewMenuCells.h"

#include <cmath>

#include "platform/toolkit/TextCase.h"

std::u16string BarCellText(const std::u16string& Caption) {
  std::u16string text;
  for (const char16_t c : Caption)
    if (c != u'&') text += c;
  return UpperCase(text);
}

std::vector<TBarCellEdges> LayOutBarCells(const std::vector<int32_t>& NaturalWidths, int32_t BarWidth, float Scale) {
  std::vector<TBarCellEdges> cells(NaturalWidths.size());
  if (cells.empty()) return cells;
  double sum = 0;
  for (const int32_t width : NaturalWidths) sum += width;
  // The share is negative when the natural widths exceed the bar, so every cell shrinks by the
  // same amount. Widths 40 and 60 on a 200-wide bar give a share of 50 and right edges 90 and 200.
  const double share = (BarWidth - sum) / static_cast<double>(cells.size());
  double x = 0;
  for (size_t index = 0; index < cells.size(); ++index) {
    // Rounding the running sum rather than each width keeps the last right edge at BarWidth with
    // no build-up of rounding error.
    cells[index].Right = static_cast<int32_t>(std::nearbyint(NaturalWidths[index] + share + x));
    x += NaturalWidths[index] + share;
  }
  const auto nudge = static_cast<int32_t>(std::nearbyint(3 * static_cast<double>(Scale)));
  cells.front().Right += nudge;
  // With exactly two cells the next-to-last cell is the first, so the two nudges cancel.
  if (cells.size() >= 2) cells[cells.size() - 2].Right -= nudge;
  // The first cell's Left stays 0.
  for (size_t index = 1; index < cells.size(); ++index) cells[index].Left = cells[index - 1].Right;
  return cells;
}

int32_t BarCellAt(const std::vector<TBarCellEdges>& Cells, int32_t X) {
  int32_t found = -1;
  // This relies on the left edges rising; any X right of the bar still yields the last cell.
  for (size_t index = 0; index < Cells.size(); ++index)
    if (Cells[index].Left <= X) found = static_cast<int32_t>(index);
  return found;
}

int32_t StepBarCell(const std::vector<bool>& Separators, int32_t Hot, bool Forward) {
  const auto count = static_cast<int32_t>(Separators.size());
  if (Hot < 0 || Hot >= count) return -1;
  for (int32_t step = 1; step < count; ++step) {
    // The second modulo keeps a negative sum in range: Hot 0 stepping back among 4 cells gives (-1
    // % 4 + 4) % 4 = 3.
    const int32_t candidate = ((Hot + (Forward ? step : -step)) % count + count) % count;
    if (!Separators[static_cast<size_t>(candidate)]) return candidate;
  }
  return -1;
}
