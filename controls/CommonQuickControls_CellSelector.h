#pragma once
// Cell selectors: a grid of NumCols × NumRows cells whose selected cell is Value.
// TNoPaintSelector holds the grid, hit testing, per-cell hints, selection by mouse and wheel and
// a fading selection level per cell, and paints nothing; TPaintBoxSelector paints through
// OnPaint and OnPaintCell. UI thread only.

#include <cstdint>
#include <vector>

#include "controls/CommonQuickControls_Selector.h"
#include "platform/toolkit/Types.h"

enum TSelectorOption : uint32_t {
  seCanSlide = 1u << 0,
  seNoAutoMax = 1u << 1,
  seAnimate = 1u << 2,
  seEndless = 1u << 3,
  seAltOrder = 1u << 4,
  seMustFit = 1u << 5,
  seCacheCellRect = 1u << 6,
  seMultiImage = 1u << 7,
};
using TSelectorOptions = uint32_t;

// CellAt's answer when no cell is there.
constexpr int32_t NoCell = 2147483647;

struct TSelectorCell {
  TRect Rect;
  float Level = 0;  // selection level 0..1
};

class TNoPaintSelector : public TCustomSelector {
 public:
  explicit TNoPaintSelector(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  ~TNoPaintSelector() override;

  int32_t NumCols() const { return FNumCols; }
  int32_t NumRows() const { return FNumRows; }
  void SetNumCols(int32_t Value);
  void SetNumRows(int32_t Value);
  int32_t CellWidth() const { return FCellWidth; }
  int32_t CellHeight() const { return FCellHeight; }
  TSelectorOptions Options() const { return FOptions; }
  // Per-cell hint texts, by cell index.
  std::vector<std::u16string> Hints;
  // The cell cache (with seAnimate or seCacheCellRect), one record per value 0..Max.
  const std::vector<TSelectorCell>& Cells() const { return FCells; }

  // Virtual operations in slot order after the selector's.
  virtual void Relayout();
  // Stores the set; no relayout.
  virtual void SetOptions(TSelectorOptions Value);

  int32_t CellAt(int32_t X, int32_t Y) const;
  void CellRect(int32_t Index, TRect& R) const;
  void CellInfo(int32_t Index, TRect& R, float& Level) const;
  void SelectAt(int32_t X, int32_t Y, bool Select);
  void InvalidateCell(int32_t Index);

  void SetValueEx(int32_t Value, bool Notify) override;
  // One tick of the selection fade.
  void FadeTick();

  // Published but never fired by this class.
  TNotifyEvent OnPaint;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  bool HasCache() const { return !FCells.empty(); }

 private:
  // A value's column and row.
  void GridPosition(int32_t Index, int32_t& Column, int32_t& Row) const;

  int32_t FCellWidth = 1, FCellHeight = 1;
  TSelectorOptions FOptions = 0;
  int32_t FNumCols = 3, FNumRows = 3;
  std::vector<TSelectorCell> FCells;
};

// (Sender, CellNum, CellValue: the selection level, R).
using TOnPaintCell_PaintBoxSelector = TEvent<void*, int32_t, float, const TRect&>;

class TPaintBoxSelector : public TNoPaintSelector {
 public:
  explicit TPaintBoxSelector(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Called first in every paint.
  TNotifyEvent OnPaint;
  TOnPaintCell_PaintBoxSelector OnPaintCell;

  // OnPaint, then every cell but Value in ascending order, then Value on top.
  void Paint() override;

 protected:
  void Resize() override;
};
