// The scrollers sheet: one row per track style, each with a horizontal scroller with arrows, one
// with the rounded-bar knob, a selection and a vertical scroller; then a row of the special
// cases (page cells, numbers, a caption, a pressed and a lit knob, the frame styles of knobs).

#include <string>

#include "DemoColours.h"
#include "SheetPictures.h"
#include "controls/Numb.h"
#include "controls/QuickScroller.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/QuickFont.h"

namespace {

// Each style row is 76 high so it fits the 17-high scrollers at y and y + 28 and the 64-high
// vertical ones; the sheet adds two more rows of height for the special cases, which use y and y +
// 36.
constexpr int32_t RowHeight = 76, Width = 660;
// Counts the styles from 0 up to ssRoundedEnds, so the loops below cover every value only while
// ssRoundedEnds stays the last one.
constexpr int32_t StyleCount = ssRoundedEnds + 1;

// Filled positionally in the order X, Y, W, H, Options, Knob, Position, SelLength, Max, PageSize,
// all at the 1× design size; Max and PageSize stay 100 and 10 unless given, as in the page-cell
// case {…, 2, 0, 4, 1}, which sets Max 4 and PageSize 1.
struct TPlacement {
  int32_t X, Y, W, H;
  TNumBarOptions Options;
  TBtnFrameStyle Knob;
  double Position, SelLength;
  double Max = 100, PageSize = 10;
};

// The knob and arrows take the scroller's metrics and font.
void Prepare(TQuickScroller& Scroller, TDispMetrics& Metrics) {
  // Draw calls this both before and after ChangeScale, so the scaled scroller and its children
  // also end up with these metrics and this font.
  ShareDisplayMetrics(Scroller, &Metrics);
  Scroller.QuickFont().SetName("P_Normal");
  Scroller.QuickFont().SetColor(0x202020);
  // Only children that are TQuickGraphicControl get the font and face colour; the dynamic_cast
  // skips any other child.
  for (int32_t i = 0; i < Scroller.ControlCount(); ++i)
    if (auto* child = dynamic_cast<TQuickGraphicControl*>(Scroller.Controls(i))) {
      child->QuickFont().SetName("P_Normal");
      child->QuickFont().SetColor(0x202020);
      child->SetColor(DemoFace);
    }
}

// Builds a parentless scroller at design size, scales it by Scale, then paints it into Sheet at
// (P.X, P.Y) times Scale; it is destroyed when Draw returns. A nonzero Lit is handed to the knob's
// ShowState.
void Draw(TDIB& Sheet, TDispMetrics& Metrics, int32_t Scale, const TPlacement& P, TQuickScrollerStyle Style,
          const std::u16string& Text = u"", bool Pressed = false, int32_t Lit = 0) {
  TQuickScroller scroller(nullptr);
  scroller.SetColor(DemoFace);
  // The shape decides the orientation: a 17 × 64 placement is taller than wide and becomes
  // vertical.
  if (P.H > P.W) scroller.SetOrientation(trVertical);
  scroller.SetBounds(0, 0, P.W, P.H);
  scroller.SetOptions(P.Options);
  scroller.SetPageSize(P.PageSize);
  scroller.SetMax(P.Max);
  Prepare(scroller, Metrics);
  scroller.SetStyle(Style);
  scroller.SetBtnStyle(P.Knob);
  scroller.SetText(Text);
  // At 1× the design bounds are already right, so scaling is skipped.
  if (Scale != 1) scroller.ChangeScale(Scale, 1);
  Prepare(scroller, Metrics);
  // The knob is brought up to date after style, frame and scale change, before the position or
  // selection is put on it.
  scroller.UpdateKnob();
  // A positive SelLength picks a selection from Position to Position + SelLength: {…, 20, 30}
  // selects 20 to 50. Otherwise only the position is set.
  if (P.SelLength > 0)
    scroller.SetSelection(P.Position, P.Position + P.SelLength, false, 0);
  else
    scroller.SetPosition(P.Position);
  if (Pressed) scroller.Knob().SetDown(true);
  if (Lit) scroller.Knob().ShowState(false, Lit);
  // The sheet is drawn at Scale, so the design position is multiplied too: X 240 at Scale 2 lands
  // at 480.
  PaintControlTo(scroller, Sheet, P.X * Scale, P.Y * Scale);
}

}  // namespace

std::unique_ptr<TDIB> ScrollerSheet(int32_t Scale) {
  TDispMetrics metrics;
  // Both axes at 96 × Scale PPI, matching the ChangeScale done on each scroller.
  SetPPI(metrics, 96 * Scale, 96 * Scale);
  // At Scale 2 the sheet is 1320 wide and (StyleCount + 2) × 152 high.
  auto sheet = std::make_unique<TDIB>(Width * Scale, (StyleCount + 2) * RowHeight * Scale);
  sheet->FillRect(sheet->BoundsRect(), DemoPanel, 256);
  for (int32_t style = 0; style < StyleCount; ++style) {
    const int32_t y = 8 + style * RowHeight;
    const auto s = static_cast<TQuickScrollerStyle>(style);
    Draw(*sheet, metrics, Scale, {8, y, 220, 17, 0, FS_GolFlat2, 30, 0}, s);
    Draw(*sheet, metrics, Scale, {8, y + 28, 220, 13, nbHideArrows, FS_VectorTransparent, 60, 0}, s);
    Draw(*sheet, metrics, Scale, {240, y, 200, 17, nbCanSelect, FS_Sober, 20, 30}, s);
    // FxFull goes in as Lit, so this knob is shown lit; every other call leaves Lit at 0.
    Draw(*sheet, metrics, Scale, {240, y + 28, 200, 17, nbHideArrows, FS_SoberLight, 80, 0}, s, u"", false, FxFull);
    Draw(*sheet, metrics, Scale, {460, y, 17, 64, 0, FS_GolFlat2, 50, 0}, s);
    Draw(*sheet, metrics, Scale, {490, y, 17, 64, nbHideArrows, FS_VectorTransparent, 20, 0}, s);
    // Page cells: Max 4 with PageSize 1.
    Draw(*sheet, metrics, Scale, {520, y, 130, 24, nbHideArrows | nbPages, FS_Sober, 2, 0, 4, 1}, s);
  }
  // The special-case row starts just below the last style row.
  const int32_t y = 8 + StyleCount * RowHeight;
  Draw(*sheet, metrics, Scale, {8, y, 220, 20, nbShowNumber, FS_Sober, 42, 0}, ssSoberOpaque);
  Draw(*sheet, metrics, Scale, {240, y, 200, 20, nbHideArrows, FS_SoberPlain, 1, 0, 3}, ssSober, u"Caption");
  Draw(*sheet, metrics, Scale, {460, y, 190, 20, nbHideArrows, FS_GolFlat2, 70, 0}, ssDefault, u"", true);
  Draw(*sheet, metrics, Scale, {8, y + 36, 220, 20, nbArrowsOnly, FS_Sober, 0, 0}, ssSimpleOpaque);
  Draw(*sheet, metrics, Scale, {240, y + 36, 200, 20, nbCanSelect, FS_VectorTransparent, 10, 60}, ssRoundedEnds);
  Draw(*sheet, metrics, Scale, {460, y + 36, 190, 20, nbHideArrows | nbSnapKnobWidth, FS_Glass, 90, 0}, ssDefault);
  return sheet;
}
