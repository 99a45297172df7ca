// qcdemo knobs: the knobs page headless. The run plays a short scripted session (drag, wheel,
// clicks, a reset) on the manual clock, prints every event as a log line and writes the page as
// knobs@Sx.png.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "KnobsPage.h"
#include "QcDemo.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

struct TKnobsOptions {
  double Scale = 1;
  std::string OutFolder;
};

constexpr int32_t PageLeft = 100, PageTop = 100;  // screen position of the page

void Pump() { Application().ProcessMessages(); }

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

  TKnobsPage knobsPage(PageLeft, PageTop, ppi);
  TQuickCustomControl* page = &knobsPage.Root();
  const std::vector<TVectorWheel*>& knobs = knobsPage.Knobs();
  const std::vector<TPaintBoxSelector*>& selectors = knobsPage.Selectors();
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
  AdvanceFrames(40);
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
