// qcdemo knobs: the editor's four knob set-ups, an endless knob, a linked pair, a knob with
// increment zones and the editor's 1 × 2 and 1 × 3 selectors beside an animated 3 × 3 one. The
// headless run plays a short scripted session (drag, wheel, clicks, a reset) on the manual clock,
// prints every event as a log line and writes the page as knobs@Sx.png.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QcDemo.h"
#include "controls/CommonQuickControls.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

struct TKnobsOptions {
  double Scale = 1;
  std::string OutFolder;
};

constexpr int32_t PageWidth = 480, PageHeight = 200;
constexpr int32_t PageLeft = 100, PageTop = 100;  // screen position of the page

// The page: a plain background that the controls draw over.
class TKnobsPage : public TQuickCustomControl {
 public:
  using TQuickCustomControl::TQuickCustomControl;
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, 0xFF7B8489, 256);
  }
};

// Logs every OnChange and OnRelease, and paints the selector cells: a lamp whose brightness is
// the cell's level.
class TKnobsLog {
 public:
  void Watch(TCustomSelector& Control) {
    Control.OnChange = MakeEvent<&TKnobsLog::Changed>(this);
    Control.OnRelease = MakeEvent<&TKnobsLog::Released>(this);
  }
  void PaintCell(void* Sender, int32_t Cell, float Level, const TRect& R) {
    auto& selector = *static_cast<TPaintBoxSelector*>(Sender);
    TDIB* target = selector.QuickCanvas()->Target;
    const uint32_t grey = 0x48, lit = static_cast<uint32_t>(std::lround(grey + Level * (0xF0 - grey)));
    const uint32_t colour = 0xFF000000 | (lit << 16) | (static_cast<uint32_t>(std::lround(grey + Level * (0x90 - grey))) << 8) | grey;
    target->FillRect({R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, Cell % 2 ? 0xFF3A3A3A : 0xFF444444, 256);
    const int32_t d = std::max(4, std::min(R.Width(), R.Height()) - 6);
    const double cx = R.Left + 3 + d / 2.0, cy = (R.Top + R.Bottom) / 2.0;
    target->DrawDisc(cx, cy, 0, d / 2.0, colour, 1);
  }

 private:
  static void Line(const char* Event, void* Sender) {
    auto& control = *static_cast<TCustomSelector*>(Sender);
    std::printf("%s %s %d\n", Event, std::string(control.Name().begin(), control.Name().end()).c_str(),
                control.Value());
  }
  void Changed(void* Sender) { Line("OnChange", Sender); }
  void Released(void* Sender) { Line("OnRelease", Sender); }
};

struct TKnobSetUp {
  const char16_t* Name;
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

void Pump() { Application().ProcessMessages(); }

void Tick(int Count) {
  for (int i = 0; i < Count; ++i) {
    WinSysHeadlessAdvance(16);
    Pump();
  }
}

// Screen point of a control's own point.
void PointAt(const TControl& Control, int32_t X, int32_t Y) {
  const TPoint p = Control.ClientToScreen({X, Y});
  WinSysHeadlessMouseMove(p.X, p.Y);
  Pump();
}

void Click(WsButton Button) {
  WinSysHeadlessMouseButton(Button, true);
  Pump();
  WinSysHeadlessMouseButton(Button, false);
  Pump();
}

int RunKnobs(const TKnobsOptions& Options) {
  const int32_t ppi = static_cast<int32_t>(std::lround(96 * Options.Scale));
  TScreenOptions screenOptions;
  screenOptions.Screen = "1920x1080";
  screenOptions.Settings.push_back("Main PPI=" + std::to_string(ppi));
  TDemoEnvironment environment(screenOptions);
  TFrameworkRun framework;
  SetAnimInterval(16);

  TKnobsLog log;
  auto page = std::make_unique<TKnobsPage>(nullptr);
  page->SetBounds(PageLeft, PageTop, PageWidth, PageHeight);
  page->SetQuickFlags(page->QuickFlags() | qcPaintRoot | qcNoFlicker);
  // The page scales by the main metrics; its controls adopt them and read motion through them.
  page->QuickCanvas()->Metrics = MainMetrics;
  std::vector<TVectorWheel*> knobs;
  for (const TKnobSetUp& s : KnobSetUps) {
    auto* knob = new TVectorWheel(page.get());
    knob->SetName(s.Name);
    knob->SetBounds(s.Left, s.Top, s.Size, s.Size);
    knob->SetParent(page.get());
    knob->SetMin(s.Min);
    knob->SetMax(s.Max);
    knob->SetOptions(s.Options);
    knob->SetDefaultValue(s.Default);
    knob->SetMoveSpeed(s.Speed);
    knob->SetValue(s.Value);
    knob->SetFXWhen(FX_OnOver);
    knob->SetLook(EditorKnobLook(s.Look));
    log.Watch(*knob);
    knobs.push_back(knob);
  }
  knobs[5]->SetLinkedWheel(knobs[6]);
  struct TCellsSetUp {
    const char16_t* Name;
    int32_t Left, Top, Width, Height, Cols, Rows, Value, Default;
    TSelectorOptions Options;
  };
  const TCellsSetUp cellSetUps[] = {
      {u"PosSelect", 90, 17, 44, 32, 1, 2, 1, 1, 0},
      {u"InvSelect", 216, 17, 43, 48, 1, 3, 0, 0, 0},
      {u"GridSelect", 300, 120, 60, 60, 3, 3, 4, NoDefaultValue, seAnimate | seMustFit},
  };
  std::vector<TPaintBoxSelector*> selectors;
  for (const TCellsSetUp& s : cellSetUps) {
    auto* cells = new TPaintBoxSelector(page.get());
    cells->SetName(s.Name);
    cells->SetBounds(s.Left, s.Top, s.Width, s.Height);
    cells->SetParent(page.get());
    cells->SetOptions(s.Options);
    cells->SetNumCols(s.Cols);
    cells->SetNumRows(s.Rows);
    cells->SetDefaultValue(s.Default);
    cells->SetValue(s.Value);
    cells->OnPaintCell = MakeEvent<&TKnobsLog::PaintCell>(&log);
    log.Watch(*cells);
    selectors.push_back(cells);
  }
  if (ppi != 96) page->ChangeScale(ppi, 96);
  WsShowWindow(page->Handle(), WsSW_SHOWNA);
  Pump();

  // The scripted session: a pan drag through its pause, wheel notches on the volume, a
  // cross-axis drag of the linked pair, selector clicks and wheel, a middle-click reset.
  TVectorWheel& pan = *knobs[2];
  PointAt(pan, pan.Width() / 2, pan.Height() / 2);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  Pump();
  WsPOINT at{};
  for (int i = 0; i < 12; ++i) {
    WsGetCursorPos(&at);
    WinSysHeadlessMouseMove(at.x, at.y - static_cast<int32_t>(std::lround(2 * Options.Scale)));
    Pump();
  }
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  Pump();
  PointAt(*knobs[3], 20, 20);
  WinSysHeadlessWheel(-120, false);
  Pump();
  WinSysHeadlessWheel(-120, false);
  Pump();
  PointAt(*knobs[5], 20, 20);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  Pump();
  WsGetCursorPos(&at);
  WinSysHeadlessMouseMove(at.x + static_cast<int32_t>(std::lround(15 * Options.Scale)),
                          at.y - static_cast<int32_t>(std::lround(10 * Options.Scale)));
  Pump();
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  Pump();
  PointAt(*selectors[1], 10, selectors[1]->Height() - 4);
  Click(WsButtonLeft);
  PointAt(*selectors[0], 10, 4);
  Click(WsButtonLeft);
  PointAt(*selectors[2], selectors[2]->Width() - 4, selectors[2]->Height() - 4);
  Click(WsButtonLeft);
  PointAt(*knobs[1], 20, 20);
  WinSysHeadlessWheel(120, false);
  Pump();
  Click(WsButtonMiddle);
  // Rest the pointer over the volume knob: its highlight rises, the glides and the fade run out.
  PointAt(*knobs[3], 20, 20);
  Tick(40);
  // The whole page once more: partial repaints of a paint root misplace its controls for now.
  page->Invalidate();
  Pump();

  char name[32];
  std::snprintf(name, sizeof name, "knobs@%gx.png", Options.Scale);
  const std::string path = MakeOutFolder(Options.OutFolder) + "/" + name;
  if (!WinSysHeadlessWritePng(page->Handle(), path.c_str())) {
    std::fprintf(stderr, "qcdemo: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}

}  // namespace

void AddKnobsPage(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TKnobsOptions>();
  CLI::App* command = App.add_subcommand("knobs", "play a knob and selector session, log its events, write knobs@Sx.png");
  command->add_option("--scale", options->Scale, "display scale: 1, 1.5 or 2")->check(CLI::Range(1.0, 4.0));
  command->add_option("--out", options->OutFolder, "output folder")->required();
  command->callback([&Run, options] { Run = [options] { return RunKnobs(*options); }; });
}
