/*
 * Implements the grid selectors. Relayout works out the cell size and, with seAnimate or
 * seCacheCellRect, a cache holding each cell's rect and selection level. CellRect, CellInfo and
 * CellAt read that cache when it exists and compute from the grid otherwise. Mouse and wheel input
 * go through SelectAt and SetValueEx, which wraps or clamps the value. SetValueEx then either sets
 * the levels at once or registers FadeTick, which moves each cached level toward 0 or 1 and
 * unregisters itself once nothing changes. TPaintBoxSelector relays out on resize and hands each
 * cell's rect and level to OnPaintCell.
 */
#include "controls/CommonQuickControls_CellSelector.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/WinControl.h"

namespace {

// These are snap thresholds: a rising level at or above LevelEndHigh becomes exactly 1, and a
// falling level at or below LevelEndLow becomes exactly 0, so a fade reaches its target and stops.
constexpr float LevelEndHigh = 0.99951171875f;
constexpr float LevelEndLow = 0.00048828125f;
// The largest double below 0.5: Round(x − it) is the floor of x for x ≥ 0.
constexpr double BelowHalf = 0.49999999999999994;

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives 2
// and 3.5 gives 4.
int32_t RoundHalfEven(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

// The long part of a hint: after the bar, or all of it.
std::u16string LongHint(const std::u16string& Hint) {
  // Only the first bar splits the text: "a|b|c" gives "b|c", and text with no bar is returned
  // whole.
  const size_t bar = Hint.find(u'|');
  return bar == std::u16string::npos ? Hint : Hint.substr(bar + 1);
}

}  // namespace

// ---- TNoPaintSelector

TNoPaintSelector::TNoPaintSelector(TComponent* AOwner) : TCustomSelector(AOwner) { Relayout(); }

TNoPaintSelector::~TNoPaintSelector() { UnregisterAnimObject(this); }

void TNoPaintSelector::SetNumCols(int32_t Value) {
  // The count is at least one column, which keeps the divisions in Relayout and GridPosition off
  // zero.
  FNumCols = std::max(1, Value);
  Relayout();
}

void TNoPaintSelector::SetNumRows(int32_t Value) {
  FNumRows = std::max(1, Value);
  Relayout();
}

void TNoPaintSelector::SetOptions(TSelectorOptions Value) { FOptions = Value; }

void TNoPaintSelector::Relayout() {
  // Unless seNoAutoMax is set, Max follows the grid: 4 columns × 3 rows give Max 11.
  if (!(FOptions & seNoAutoMax)) FMax = FNumCols * FNumRows - 1;
  // Cell sizes are integers of at least 1. A control 50 pixels wide with 4 columns gets 12-pixel
  // cells, and the last 2 pixels hit-test into column 3 although they lie outside its rect.
  FCellWidth = std::max(1, Width() / FNumCols);
  FCellHeight = std::max(1, Height() / FNumRows);
  FCells.clear();
  // There is no cache without seAnimate or seCacheCellRect, or when Max is negative; every lookup
  // then computes from the grid.
  if (!(FOptions & (seAnimate | seCacheCellRect)) || FMax < 0) return;
  // Computed while the cache is empty, so CellRect takes the grid.
  std::vector<TSelectorCell> cells(static_cast<size_t>(FMax) + 1);
  for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i) {
    CellRect(i, cells[i].Rect);
    // Only the current value starts fully lit, so a relayout drops any fade in progress.
    cells[i].Level = i == FValue ? 1.0f : 0.0f;
  }
  FCells = std::move(cells);
}

void TNoPaintSelector::GridPosition(int32_t Index, int32_t& Column, int32_t& Row) const {
  uint32_t i = static_cast<uint32_t>(Index);
  const uint32_t cols = static_cast<uint32_t>(FNumCols), rows = static_cast<uint32_t>(FNumRows);
  // seAltOrder numbers the cells down the columns. With 3 rows and 4 columns, index 5 maps to 5/3
  // + (5%3)·4 = 9, which is row 2, column 1.
  if (FOptions & seAltOrder) i = (i / rows) + (i % rows) * cols;  // column-major to row-major
  Row = static_cast<int32_t>(i / cols);
  Column = static_cast<int32_t>(i % cols);
}

void TNoPaintSelector::CellRect(int32_t Index, TRect& R) const {
  // A cached rect comes first; any index outside the cache is computed from the grid.
  if (Index >= 0 && Index < static_cast<int32_t>(FCells.size())) {
    R = FCells[Index].Rect;
    return;
  }
  int32_t column = 0, row = 0;
  GridPosition(Index, column, row);
  // seMustFit spreads the exact control size over the grid, so the cells tile it with nothing left
  // over. With width 50 and 4 columns, column 1 runs from round(12.5) = 12 to 25, and column 2
  // from 25 to round(37.5) = 38.
  if (FOptions & seMustFit) {
    const double w = Width(), h = Height();
    R = {RoundHalfEven(column * w / FNumCols), RoundHalfEven(row * h / FNumRows),
         RoundHalfEven((column + 1) * w / FNumCols), RoundHalfEven((row + 1) * h / FNumRows)};
  } else {
    // Otherwise each cell has the fixed integer size from Relayout, and any remainder at the right
    // and bottom is left uncovered.
    R.Left = column * FCellWidth;
    R.Top = row * FCellHeight;
    R.Right = R.Left + FCellWidth;
    R.Bottom = R.Top + FCellHeight;
  }
}

void TNoPaintSelector::CellInfo(int32_t Index, TRect& R, float& Level) const {
  CellRect(Index, R);
  // The level comes from the cache when the index is cached; without a cache, a cell is 1 if it is
  // Value and 0 otherwise.
  if (Index >= 0 && Index < static_cast<int32_t>(FCells.size()))
    Level = FCells[Index].Level;
  else
    Level = Index == FValue ? 1.0f : 0.0f;
}

int32_t TNoPaintSelector::CellAt(int32_t X, int32_t Y) const {
  if (HasCache()) {
    // The point is clamped into the control first, so a drag beyond the edge still reaches the
    // edge cell; a point that lies in no cached rect gives NoCell.
    const TPoint p{std::clamp(X, 0, std::max(0, Width() - 1)), std::clamp(Y, 0, std::max(0, Height() - 1))};
    for (size_t i = 0; i < FCells.size(); ++i)
      if (PtInRect(FCells[i].Rect, p)) return static_cast<int32_t>(i);
    return NoCell;
  }
  int32_t column, row;
  if ((FOptions & seMustFit) && Width() > 0 && Height() > 0) {
    // Subtracting BelowHalf makes the half-even rounding act as a floor. With width 50, 4 columns
    // and X = 30, 2.4 − 0.4999… ≈ 1.9 rounds to 2, the column spanning 25 to 38.
    column = RoundHalfEven(static_cast<double>(X) * FNumCols / Width() - BelowHalf);
    row = RoundHalfEven(static_cast<double>(Y) * FNumRows / Height() - BelowHalf);
  } else {
    // Without seMustFit this is plain integer division by the cell size; results past the grid, or
    // below zero, are clamped next.
    column = X / FCellWidth;
    row = Y / FCellHeight;
  }
  column = std::clamp(column, 0, FNumCols - 1);
  row = std::clamp(row, 0, FNumRows - 1);
  // The column and row are turned back into an index with the same ordering that GridPosition
  // uses.
  return (FOptions & seAltOrder) ? row + column * FNumRows : column + FNumCols * row;
}

void TNoPaintSelector::SelectAt(int32_t X, int32_t Y, bool Select) {
  int32_t c = CellAt(X, Y);
  if (c == NoCell) return;
  // A cell outside the range shows the hint of the nearest value; Min and Max may be set from
  // code to anything, so the hint looked up is checked, not the cell.
  const int32_t hinted = std::min(FMax, std::max(FMin, c));
  // A hint is shown only when its index exists in Hints. The text is the control's Hint, then ":
  // ", then the cell's hint, and LongHint drops everything up to the first bar.
  if (hinted >= 0 && hinted < static_cast<int32_t>(Hints.size())) {
    std::u16string text = Hint();
    if (!text.empty()) text += u": ";
    text += Hints[static_cast<size_t>(hinted)];
    Application().SetHint(LongHint(text));
  }
  if (!Select) return;
  // A two-value selector toggles wherever it is clicked.
  if (FMax == FMin + 1 && !(FOptions & seCanSlide)) c = FValue == FMin ? FMax : FMin;
  // A cell outside Min..Max selects nothing, although its hint was still shown above.
  if (c >= FMin && c <= FMax) SetValueEx(c, true);
}

void TNoPaintSelector::InvalidateCell(int32_t Index) {
  // With seMultiImage the whole control is invalidated instead of one cell.
  if (FOptions & seMultiImage) {
    Invalidate();
    return;
  }
  TRect r;
  CellRect(Index, r);
  InvalidateRect(r);
}

void TNoPaintSelector::SetValueEx(int32_t Value, bool Notify) {
  int64_t v = Value;
  // seEndless wraps the value into Min..Max: with Min 0 and Max 9, a Value of −1 gives 9 and 12
  // gives 2. Working in int64 keeps n and the steps from overflowing.
  if (FOptions & seEndless) {
    const int64_t n = static_cast<int64_t>(FMax) - FMin + 1;
    if (n > 0) {
      while (v < FMin) v += n;
      while (v > FMax) v -= n;
    }
  } else {
    // Otherwise the value is clamped. max(FMin, FMax) keeps the bounds ordered when Max is below
    // Min, which gives Min.
    v = std::clamp<int64_t>(v, FMin, std::max(FMin, FMax));
  }
  if (v == FValue) return;
  // A fade needs seAnimate, a cache and both animation checks; without any one of them the levels
  // change at once.
  const bool animate = (FOptions & seAnimate) && HasCache() && MayAnimate() && AnimationLevel >= 1;
  const int32_t old = FValue;
  // On the immediate path the old cell is dimmed and invalidated before Value changes, and the new
  // cell is lit and invalidated after, so both repaint.
  if (!animate) {
    if (old >= 0 && old < static_cast<int32_t>(FCells.size())) FCells[old].Level = 0;
    InvalidateCell(old);
  }
  FValue = static_cast<int32_t>(v);
  // Change runs after FValue is stored, so handlers see the new value.
  if (Notify) Change();
  if (animate) {
    // On the animated path, FadeTick moves the old and new levels over later ticks.
    RegisterAnim(MakeEvent<&TNoPaintSelector::FadeTick>(this), true);
  } else {
    if (FValue >= 0 && FValue < static_cast<int32_t>(FCells.size())) FCells[FValue].Level = 1;
    InvalidateCell(FValue);
  }
}

void TNoPaintSelector::FadeTick() {
  bool changed = false;
  // Rising uses TickDecay(150) and falling uses TickDecay(450), so lighting and dimming proceed at
  // different rates.
  const double rise = TickDecay(150), fall = TickDecay(450);
  for (size_t i = 0; i < FCells.size(); ++i) {
    TSelectorCell& cell = FCells[i];
    const float target = static_cast<int32_t>(i) == FValue ? 1.0f : 0.0f;
    if (cell.Level == target) continue;
    if (target == 1) {
      // A rising level closes the gap to 1 by the factor each tick: from 0 with a factor of 0.5 it
      // goes 0.5, 0.75, 0.875 and so on, until it snaps to 1.
      cell.Level = static_cast<float>((cell.Level - 1.0) * rise + 1.0);
      if (cell.Level >= LevelEndHigh) cell.Level = 1;
    } else {
      cell.Level = static_cast<float>(cell.Level * fall);
      if (cell.Level <= LevelEndLow) cell.Level = 0;
    }
    changed = true;
    InvalidateRect(cell.Rect);
  }
  // A tick that changes no level means every cell has reached its target, so the animation removes
  // itself.
  if (!changed) UnregisterAnim(MakeEvent<&TNoPaintSelector::FadeTick>(this));
}

void TNoPaintSelector::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomSelector::MouseDown(Button, Shift, X, Y);
  // A right click on a control with a popup menu is left to the menu.
  if (Button == mbRight && PopupMenu()) return;
  // A middle click, or any click with Alt, resets to the default when there is one and ends any
  // capture instead of selecting.
  if ((Button == mbMiddle || (FullShift(Shift) & ssAlt)) && HasDefault()) {
    ResetToDefault();
    ReleaseMouse(this);
    SetMouseCapture(false);
    return;
  }
  SelectAt(X, Y, true);
  // Only non-left buttons take capture here; MouseMove selects while dragging only with a captured
  // right button, or when seCanSlide is set.
  if (Button != mbLeft) CaptureMouse(this);
}

void TNoPaintSelector::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // Hovering and dragging react only with three or more values or with seCanSlide; a two-value
  // toggle ignores movement.
  if (FMin + 1 < FMax || (FOptions & seCanSlide)) {
    const bool captured = Parent() && Parent()->CaptureControl() == this;
    SelectAt(X, Y, captured && ((Shift & ssRight) || (FOptions & seCanSlide)));
  }
  TCustomSelector::MouseMove(Shift, X, Y);
}

void TNoPaintSelector::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  ReleaseMouse(this);
  SetMouseCapture(false);
  TCustomSelector::MouseUp(Button, Shift, X, Y);
}

bool TNoPaintSelector::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  // The horizontal wheel is not the selector's: it goes on to the parent.
  if (Shift & ssDouble) return false;
  bool handled = false;
  OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // While any window holds the mouse capture, the wheel is swallowed and Value is left unchanged.
  if (WsGetCapture()) return true;
  const int32_t s = WheelDelta < 0 ? -1 : 1;
  // A negative delta raises Value by one and a positive delta lowers it; Shift doubles the step.
  SetValueEx(FValue - ((FullShift(Shift) & ssShift) ? 2 * s : s), true);
  Release();
  return true;
}

// ---- TPaintBoxSelector

TPaintBoxSelector::TPaintBoxSelector(TComponent* AOwner) : TNoPaintSelector(AOwner) {
  SetQuickFlags(QuickFlags() | qcNoFlicker | qcClipRects | qcNoCanvasHandle);
  QuickFont();
}

void TPaintBoxSelector::Resize() {
  // Relayout runs before the inherited Resize, so the cell sizes and the cache already match the
  // new size.
  Relayout();
  TNoPaintSelector::Resize();
}

void TPaintBoxSelector::Paint() {
  if (!QuickCanvas()->Target) return;
  OnPaint(this);
  if (!OnPaintCell) return;
  auto paintCell = [this](int32_t Index) {
    TRect r;
    float level = 0;
    CellInfo(Index, r, level);
    OnPaintCell(this, Index, level, r);
  };
  for (int32_t i = FMin; i <= FMax; ++i)
    if (i != FValue) paintCell(i);
  paintCell(FValue);
}
