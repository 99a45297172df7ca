// Cell selectors: the grid arithmetic over option combinations, selection by click, slide and
// wheel, resets, the invalidation order, the paint order and the selection fade.

#include "ValueControlsTestSupport.h"

#include <cmath>

#include "graphics/DIBmp.h"

namespace {

class CellSelectorTest : public ValueControlTest {
 protected:
  TPaintBoxSelector* AddCells(int32_t Cols, int32_t Rows, int32_t Width, int32_t Height,
                              TSelectorOptions Options = 0) {
    auto* cells = Add<TPaintBoxSelector>(u"Cells", 20, 20, Width, Height);
    // Options go in before the grid because an Options write alone does not relayout; the NumCols
    // and NumRows writes then lay the cells out under the chosen options.
    cells->SetOptions(Options);
    cells->SetNumCols(Cols);
    cells->SetNumRows(Rows);
    return cells;
  }
  static std::string Name(TControl& C) { return std::string(C.Name().begin(), C.Name().end()); }
};

TEST_F(CellSelectorTest, CellArithmeticOverOptions) {
  struct TCase {
    const char* Title;
    int32_t Cols, Rows, Width, Height;
    TSelectorOptions Options;
    int32_t Index;
    TRect Rect;
    TPoint Probe;
    int32_t CellThere;
  };
  // Worked cases: 3 × 3 in 30 × 30 gives 10 × 10 cells, and index 5 is column 5 mod 3 = 2, row 5 /
  // 3 = 1, so {20, 10, 30, 20}. With seAltOrder the indices run down the columns: in 2 × 3, index
  // 1 is column 0, row 1, and index 3 is column 1, row 0. Without seMustFit, 32 / 3 gives 10-wide
  // cells from the left, and the 2 pixels left over belong to no cell, yet x = 31 still maps to
  // cell 2.
  const TCase cases[] = {
      {"row-major 3 × 3", 3, 3, 30, 30, 0, 5, {20, 10, 30, 20}, {25, 15}, 5},
      {"alternate order: value 1 is column 0, row 1", 2, 3, 20, 30, seAltOrder, 1, {0, 10, 10, 20}, {5, 15}, 1},
      {"alternate order, cached", 2, 3, 20, 30, seAltOrder | seCacheCellRect, 3, {10, 0, 20, 10}, {15, 5}, 3},
      {"cells from the top-left leave a remainder", 3, 1, 32, 10, 0, 2, {20, 0, 30, 10}, {31, 5}, 2},
      {"must fit fills the bounds", 3, 1, 32, 10, seMustFit, 2, {21, 0, 32, 10}, {22, 5}, 2},
      {"must fit: hits floor while edges round", 3, 1, 32, 10, seMustFit, 2, {21, 0, 32, 10}, {21, 5}, 1},
      {"must fit, left of a boundary", 3, 1, 32, 10, seMustFit, 1, {11, 0, 21, 10}, {20, 5}, 1},
      {"points outside clamp to the grid", 1, 3, 43, 48, 0, 2, {0, 32, 43, 48}, {10, 60}, 2},
      {"cached points outside clamp too", 1, 3, 43, 48, seCacheCellRect, 0, {0, 0, 43, 16}, {-5, -5}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* cells = AddCells(c.Cols, c.Rows, c.Width, c.Height, c.Options);
    EXPECT_EQ(cells->Max(), c.Cols * c.Rows - 1);
    TRect r;
    cells->CellRect(c.Index, r);
    EXPECT_EQ(r, c.Rect);
    // Under seMustFit the cell edges round 32 × 1/3 and 32 × 2/3 to 11 and 21, while the expected
    // hits follow floor(x × 3 / 32): x = 20 and x = 21 give 1 and x = 22 gives 2. A probe at 21
    // therefore lands in cell 1, although cell 2's rect starts there.
    EXPECT_EQ(cells->CellAt(c.Probe.X, c.Probe.Y), c.CellThere);
    delete cells;
  }
}

TEST_F(CellSelectorTest, RelayoutOnGridWritesAndResizeButNotOnOptions) {
  auto* cells = AddCells(1, 3, 43, 48);
  EXPECT_EQ(cells->CellHeight(), 16);
  cells->SetOptions(seNoAutoMax | seCacheCellRect);
  // The seCacheCellRect cache is filled only on a relayout; the resize to 60 then yields three
  // 20-high rects.
  EXPECT_TRUE(cells->Cells().empty()) << "an Options write does not relayout";
  cells->SetHeight(60);
  EXPECT_EQ(cells->CellHeight(), 20);
  EXPECT_EQ(cells->Cells().size(), 3u);
  cells->SetMax(1);
  cells->SetNumRows(4);
  // The grid alone would give Max 3, while the cells still relayout to 60 / 4 = 15 high.
  EXPECT_EQ(cells->Max(), 1) << "seNoAutoMax keeps Max";
  EXPECT_EQ(cells->CellHeight(), 15);
}

TEST_F(CellSelectorTest, ClicksSelectAndTwoValuesToggle) {
  auto* pos = AddCells(1, 2, 44, 32);
  pos->SetValue(1);
  // With two values and no seCanSlide, a click flips the value even on the selected cell: 1 → 0 →
  // 1 → 0, with the pointer over cell 1 each time.
  for (int32_t expected : {0, 1, 0}) {
    MoveTo(*pos, 10, 30);  // always the lower cell
    Button(WsButtonLeft, true);
    Button(WsButtonLeft, false);
    EXPECT_EQ(pos->Value(), expected);
  }
  EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Cells", 0, 0}, {"change", "Cells", 1, 0}, {"change", "Cells", 0, 0}}));
  pos->SetOptions(seCanSlide);
  MoveTo(*pos, 10, 30);
  Button(WsButtonLeft, true);
  Button(WsButtonLeft, false);
  EXPECT_EQ(pos->Value(), 1) << "sliding selectors take the clicked cell";
}

TEST_F(CellSelectorTest, RightDragLeavingTheControlKeepsTheLastRow) {
  auto* inv = AddCells(1, 3, 43, 48);
  // Three rows of 16 in 48: y = 40 is row 2, y = 10 is row 0, and y = 60 lies below the control
  // and clamps to row 2.
  MoveTo(*inv, 10, 40);
  Button(WsButtonRight, true);
  EXPECT_EQ(inv->Value(), 2);
  MoveTo(*inv, 10, 10);
  EXPECT_EQ(inv->Value(), 0) << "a right drag slides";
  MoveTo(*inv, 10, 60);
  EXPECT_EQ(inv->Value(), 2) << "the row is clamped";
  Button(WsButtonRight, false);
  MoveTo(*inv, 10, 10);
  EXPECT_EQ(inv->Value(), 2) << "moving without the capture only updates the hint";
}

TEST_F(CellSelectorTest, CellHintReachesTheApplicationAtOnce) {
  auto* inv = AddCells(1, 3, 43, 48);
  inv->SetHint(u"|^b^aPhase inversion");
  inv->Hints = {u"NONE", u"LEFT", u"RIGHT"};
  MoveTo(*inv, 10, 40);
  // The expected text is the part of the hint after the bar, then ": " and the hint of the cell
  // under the pointer (row 2 of three rows of 16). With no control hint, only the cell's hint is
  // shown.
  EXPECT_EQ(Application().Hint(), u"^b^aPhase inversion: RIGHT");
  inv->SetHint(u"");
  MoveTo(*inv, 10, 20);
  EXPECT_EQ(Application().Hint(), u"LEFT");
}

// Min and Max set from code: the cell under the pointer shows the hint of the nearest value in
// the range, and nothing when that value has no hint.
TEST_F(CellSelectorTest, CellHintOfACellOutsideTheRange) {
  struct TCase {
    const char* Title;
    int32_t Min, Max;
    int32_t Y;  // in one of four rows of 16
    const char16_t* Expected;
  };
  const TCase cases[] = {
      {"below Min: Min's hint", 1, 3, 8, u"LEFT"},
      {"above Max: Max's hint", 0, 2, 56, u"RIGHT"},
      {"Min beyond the hints: none", 3, 5, 8, u"before"},
      {"Min beyond the cells and the hints: none", 5, 7, 8, u"before"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // Four rows of 16 and three hints. Row 0 maps to Min 1 and row 3 maps to Max 2, and both have
    // hints. In the last two cases the nearest value, 3 or 5, has no hint.
    auto* inv = AddCells(1, 4, 43, 64);
    inv->Hints = {u"NONE", u"LEFT", u"RIGHT"};
    inv->SetMax(c.Max);
    inv->SetMin(c.Min);
    // Preset, so that showing nothing is seen as this text left in place.
    Application().SetHint(u"before");
    MoveTo(*inv, 10, c.Y);
    EXPECT_EQ(Application().Hint(), c.Expected);
    delete inv;
  }
}

TEST_F(CellSelectorTest, WheelAndResets) {
  struct TCase {
    const char* Title;
    TSelectorOptions Options;
    int32_t Start;
    uint32_t Held;
    int32_t Delta;
    int32_t After;
  };
  const TCase cases[] = {
      {"forward goes to the previous cell", 0, 1, 0, 120, 0},
      {"forward at the first cell stays", 0, 0, 0, 120, 0},
      {"backward at the last cell stays", 0, 2, 0, -120, 2},
      {"Shift moves two", 0, 0, WsMK_SHIFT, -120, 2},
      {"endless wraps", seEndless, 0, 0, 120, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* inv = AddCells(1, 3, 43, 48, c.Options);
    inv->SetValue(c.Start);
    MoveTo(*inv, 10, 10);
    Modifiers(c.Held);
    Notch(c.Delta);
    Modifiers(0);
    TRecords expected;
    // A notch always ends with a release record and adds a change before it only when the value
    // moved. A positive delta lowers the value.
    if (c.After != c.Start) expected.push_back({"change", "Cells", c.After, 0});
    expected.push_back({"release", "Cells", c.After, 0});
    EXPECT_EQ(Recorder.Taken(), expected);
    delete inv;
  }
  auto* pos = AddCells(1, 2, 44, 32);
  pos->SetDefaultValue(1);
  for (uint32_t alt : {0u, 1u}) {
    SCOPED_TRACE(alt ? "Alt+click" : "middle click");
    pos->SetValue(0);
    // y = 5 is in cell 0, which holds the current value, so the 1 that follows comes from
    // DefaultValue, not from the cell under the pointer.
    MoveTo(*pos, 10, 5);
    Modifiers(alt ? WsMK_ALT : 0);
    Button(alt ? WsButtonLeft : WsButtonMiddle, true);
    Button(alt ? WsButtonLeft : WsButtonMiddle, false);
    Modifiers(0);
    EXPECT_EQ(Recorder.Taken(), (TRecords{{"change", "Cells", 1, 0}, {"release", "Cells", 1, 0}}));
    EXPECT_EQ(WsGetCapture(), nullptr);
  }
}

struct TWheelTaker {
  // Setting Handled marks the wheel event as taken, so the selector's value must stay where it
  // was.
  void Take(void*, TShiftState, int32_t, TPoint, bool& Handled) { Handled = true; }
};

TEST_F(CellSelectorTest, WheelDoesNothingWhenTakenOrUnderCapture) {
  auto* inv = AddCells(1, 3, 43, 48);
  inv->SetValue(1);
  MoveTo(*inv, 10, 10);
  TWheelTaker taker;
  inv->OnMouseWheel = MakeEvent<&TWheelTaker::Take>(&taker);
  Notch(120);
  EXPECT_EQ(inv->Value(), 1);
  EXPECT_TRUE(Recorder.Taken().empty()) << "no release either";
  inv->OnMouseWheel = {};
  WsSetCapture(Form->Handle());
  // The wheel delta sits in the high word of wParam.
  EXPECT_EQ(inv->Perform(WsWM_MOUSEWHEEL, static_cast<WsWPARAM>(120) << 16, WsMAKELPARAM(130, 130)), 1)
      << "reported handled";
  WsReleaseCapture();
  EXPECT_EQ(inv->Value(), 1);
  EXPECT_TRUE(Recorder.Taken().empty());
}

// Records the paint calls in order.
struct TPaintWatch {
  std::vector<std::string> Steps;
  void Painted(void*, int32_t Cell, float Level, const TRect&) {
    // std::to_string prints a float with six decimals, hence the expected "1.000000".
    Steps.push_back("cell " + std::to_string(Cell) + " at " + std::to_string(Level));
  }
  void Background(void*) { Steps.push_back("background"); }
};

// What is invalid in the form when OnChange runs.
struct TDirtyAtChange {
  TQuickCustomControl* Form = nullptr;
  WsRECT Dirty{};
  // Reads the form's pending update rectangle at the moment OnChange fires, before the new cell is
  // invalidated.
  void Changed(void*) { WsGetUpdateRect(Form->Handle(), &Dirty); }
};

TEST_F(CellSelectorTest, ChangesRepaintOldCellThenFireThenNewCell) {
  auto* inv = AddCells(1, 3, 43, 48);
  Pump();
  // Everything is validated first, so the update rectangle holds only what the value change
  // invalidates.
  WsValidateRect(Form->Handle(), nullptr);
  TDirtyAtChange watch{Form};
  inv->OnChange = MakeEvent<&TDirtyAtChange::Changed>(&watch);
  inv->SetValueEx(2, true);
  // Cells are 16 high from y = 20 in the form: old cell 0 spans 20 to 36 and new cell 2 spans 52
  // to 68, so the union afterwards is 20 to 68.
  EXPECT_EQ(watch.Dirty.top, 20);
  EXPECT_EQ(watch.Dirty.bottom, 36) << "only the old cell is invalid at OnChange";
  WsRECT r{};
  WsGetUpdateRect(Form->Handle(), &r);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 68) << "then the new cell";
}

TEST_F(CellSelectorTest, PaintsBackgroundThenCellsWithTheSelectedLast) {
  auto* inv = AddCells(1, 3, 43, 48);
  inv->SetValue(1);
  TPaintWatch watch;
  inv->OnPaint = MakeEvent<&TPaintWatch::Background>(&watch);
  inv->OnPaintCell = MakeEvent<&TPaintWatch::Painted>(&watch);
  TDIB surface(43, 48);
  // Background first, then the unselected cells in index order at level 0, and the selected cell 1
  // last at full level.
  PaintControlTo(*inv, surface, 0, 0);
  EXPECT_EQ(watch.Steps, (std::vector<std::string>{"background", "cell 0 at 0.000000", "cell 2 at 0.000000",
                                                   "cell 1 at 1.000000"}));
}

TEST_F(CellSelectorTest, SelectionFadesAndSnaps) {
  auto* inv = AddCells(1, 3, 43, 48, seAnimate);
  ASSERT_EQ(inv->Cells().size(), 3u);
  inv->SetValue(2);
  EXPECT_EQ(inv->Cells()[0].Level, 1.0f) << "the call-now tick has nothing elapsed";
  Tick();
  // After one 16 ms tick the new cell rises as 1 - 0.01^(t / 150) and the old one falls as 0.01^(t
  // / 450). The rise is therefore 99 % done after 150 ms and the fall after 450 ms.
  EXPECT_NEAR(inv->Cells()[2].Level, 1 - std::pow(0.01, 16 / 150.0), 1e-6);
  EXPECT_NEAR(inv->Cells()[0].Level, std::pow(0.01, 16 / 450.0), 1e-6);
  int risen = 0, fallen = 0;
  // Tick 1 has already run. The loop records the first tick at which each level snaps to exactly 1
  // or 0, and stops once both have snapped or after 200 ticks.
  for (int tick = 2; tick <= 200 && (!risen || !fallen); ++tick) {
    Tick();
    if (!risen && inv->Cells()[2].Level == 1.0f) risen = tick;
    if (!fallen && inv->Cells()[0].Level == 0.0f) fallen = tick;
  }
  // 0.01^(16 n / 150) ≤ 1/2048 from n = 16; 0.01^(16 n / 450) ≤ 1/2048 from n = 47.
  EXPECT_EQ(risen, 16);
  EXPECT_EQ(fallen, 47);
}

}  // namespace
