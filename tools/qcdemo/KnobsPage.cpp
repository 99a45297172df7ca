/*
 * Builds the knobs page: a plain paint root holding eight vector wheels and three paint-box
 * selectors, each made from a row of a constant table. The constructor sets every bound in 96 PPI
 * units, links the sixth knob to the seventh and scales the whole tree once at the end. Watch
 * hooks each control's OnChange and OnRelease to members that print one line through Line, and
 * PaintCell draws the selectors' cells.
 */
#include "KnobsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DemoColours.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"

namespace {

// In 96 PPI units, like every bound in the tables below; the constructor sets them before any
// scaling.
constexpr int32_t PageWidth = 480, PageHeight = 200;

// The page: a plain background that the controls draw over.
class TKnobsBackground : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  // Fills the whole client area with the panel colour; with no target canvas it draws nothing.
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, DemoPanel, 256);
  }
};

struct TKnobSetUp {
  const char16_t* Name;
  // Min and Max bound the value, Value is the start, Default the reset value (NoDefaultValue for
  // none) and Speed goes to SetMoveSpeed.
  int32_t Left, Top, Size, Min, Max, Value, Default, Speed;
  TWheelOptions Options;
  TEditorKnob Look;
};

// The editor's four knobs at their places, then the demo's own.
const TKnobSetUp KnobSetUps[] = {
    {u"SepWheel", 10, 32, 58, -96, 96, 0, 0, 16, wwPause | wwSmoothing | wwBigLine, ekSeparation},
    {u"PhaseWheel", 142, 15, 62, -512, 512, 0, 0, 64, wwPause | wwSmoothing | wwBigLine, ekPhase},
    {u"PanWheel", 277, 45, 58, -128, 128, 0, 0, 32, wwPause | wwSmoothing, ekPan},
    {u"VolWheel", 338, 45, 58, 0, 320, 256, 256, 32, wwSmoothing, ekVolume},
    {u"EndlessWheel", 10, 120, 58, 0, 359, 0, 0, 16, wwEndless | wwSmoothing, ekSeparation},
    {u"LinkedMain", 80, 120, 58, 0, 100, 50, 50, 16, wwPause | wwSmoothing, ekPan},
    {u"LinkedCross", 150, 120, 58, 0, 100, 50, NoDefaultValue, 16, wwSmoothing, ekVolume},
    {u"IncWheel", 220, 120, 58, 0, 100, 50, 50, 32, wwIncMode | wwSmoothing, ekSeparation},
};

struct TCellsSetUp {
  const char16_t* Name;
  // Cols × Rows cells; Value and Default are cell indexes.
  int32_t Left, Top, Width, Height, Cols, Rows, Value, Default;
  TSelectorOptions Options;
};

const TCellsSetUp CellSetUps[] = {
    {u"PosSelect", 90, 17, 44, 32, 1, 2, 1, 1, 0},
    {u"InvSelect", 216, 17, 43, 48, 1, 3, 0, 0, 0},
    {u"GridSelect", 300, 120, 60, 60, 3, 3, 4, NoDefaultValue, seAnimate | seMustFit},
};

// Sender is cast to TCustomSelector because Watch is the only place this is hooked up, and it
// takes TCustomSelector. Each UTF-16 unit of the name is narrowed to one char, which is exact for
// the tables' ASCII names.
void Line(const char* Event, void* Sender) {
  auto& control = *static_cast<TCustomSelector*>(Sender);
  std::printf("%s %s %d\n", Event, std::string(control.Name().begin(), control.Name().end()).c_str(),
              control.Value());
  // Someone may be reading the log live through a pipe.
  std::fflush(stdout);
}

}  // namespace

TKnobsPage::TKnobsPage(int32_t Left, int32_t Top, int32_t Ppi) : FRoot(std::make_unique<TKnobsBackground>(nullptr)) {
  FRoot->SetBounds(Left, Top, PageWidth, PageHeight);
  FRoot->SetQuickFlags(FRoot->QuickFlags() | qcPaintRoot | qcNoFlicker);
  // The page scales by the main metrics; its controls adopt them and read motion through them.
  FRoot->QuickCanvas()->Metrics = MainMetrics;
  for (const TKnobSetUp& s : KnobSetUps) {
    auto* knob = new TVectorWheel(FRoot.get());
    knob->SetName(s.Name);
    knob->SetBounds(s.Left, s.Top, s.Size, s.Size);
    knob->SetParent(FRoot.get());
    // Min and Max are set before the default and the value, so both are taken against the table's
    // range.
    knob->SetMin(s.Min);
    knob->SetMax(s.Max);
    knob->SetOptions(s.Options);
    knob->SetDefaultValue(s.Default);
    knob->SetMoveSpeed(s.Speed);
    knob->SetValue(s.Value);
    knob->SetFXWhen(FX_OnOver);
    knob->SetLook(EditorKnobLook(s.Look));
    Watch(*knob);
    FKnobs.push_back(knob);
  }
  // Indexes 5 and 6 are LinkedMain and LinkedCross, by the order of KnobSetUps.
  FKnobs[5]->SetLinkedWheel(FKnobs[6]);
  for (const TCellsSetUp& s : CellSetUps) {
    auto* cells = new TPaintBoxSelector(FRoot.get());
    cells->SetName(s.Name);
    cells->SetBounds(s.Left, s.Top, s.Width, s.Height);
    cells->SetParent(FRoot.get());
    cells->SetOptions(s.Options);
    cells->SetNumCols(s.Cols);
    cells->SetNumRows(s.Rows);
    cells->SetDefaultValue(s.Default);
    cells->SetValue(s.Value);
    cells->OnPaintCell = MakeEvent<&TKnobsPage::PaintCell>(this);
    Watch(*cells);
    FSelectors.push_back(cells);
  }
  // At 96 nothing changes; at 144 every bound built above scales by 144/96 = 1.5.
  if (Ppi != 96) FRoot->ChangeScale(Ppi, 96);
}

TKnobsPage::~TKnobsPage() = default;

void TKnobsPage::Watch(TCustomSelector& Control) {
  Control.OnChange = MakeEvent<&TKnobsPage::Changed>(this);
  Control.OnRelease = MakeEvent<&TKnobsPage::Released>(this);
}

void TKnobsPage::Changed(void* Sender) { Line("OnChange", Sender); }
void TKnobsPage::Released(void* Sender) { Line("OnRelease", Sender); }

void TKnobsPage::PaintCell(void* Sender, int32_t Cell, float Level, const TRect& R) {
  auto& selector = *static_cast<TPaintBoxSelector*>(Sender);
  TDIB* target = selector.QuickCanvas()->Target;
  // Red runs from 0x48 to 0xF0 and green from 0x48 to 0x90 as Level goes from 0 to 1; blue stays
  // 0x48. At Level 0.5, red is round(72 + 0.5 × 168) = 156 and green is round(72 + 0.5 × 72) =
  // 108.
  const uint32_t grey = 0x48, lit = static_cast<uint32_t>(std::lround(grey + Level * (0xF0 - grey)));
  const uint32_t colour = 0xFF000000 | (lit << 16) | (static_cast<uint32_t>(std::lround(grey + Level * (0x90 - grey))) << 8) | grey;
  // Inset one pixel on every side so neighbouring cells keep a gap; odd and even cells get
  // different greys.
  target->FillRect({R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, Cell % 2 ? 0xFF3A3A3A : 0xFF444444, 256);
  // Lamp diameter: for a 20 × 16 cell d = 16 − 6 = 10, centred 3 + 5 pixels from the cell's left
  // edge; d never drops below 4.
  const int32_t d = std::max(4, std::min(R.Width(), R.Height()) - 6);
  const double cx = R.Left + 3 + d / 2.0, cy = (R.Top + R.Bottom) / 2.0;
  target->DrawDisc(cx, cy, 0, d / 2.0, colour, 1);
}
