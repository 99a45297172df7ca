// The demo pictures of qcdemo run: the demo page at rest, and with the bar's FILE menu open and
// its "Open recent" sub-menu open beside it, composed as the screen shows them.

#include <functional>
#include <vector>

#include "DemoPage.h"
#include "QcDemo.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

constexpr int32_t Margin = 20;

struct TScript {
  std::vector<std::function<void()>> Steps;
  size_t Next = 0;
  static bool Feed(void* Context) {
    auto& script = *static_cast<TScript*>(Context);
    if (script.Next >= script.Steps.size()) return false;
    script.Steps[script.Next++]();
    return true;
  }
};

void Key(int32_t VirtualKey) {
  WinSysHeadlessKey(VirtualKey, true, 0);
  WinSysHeadlessKey(VirtualKey, false, 0);
}

// Presses the FILE cell; inside the menu's loop the release, R for "Open recent", which opens
// it, and Down twice to its second entry; then the animations settle, the screen is written and
// Escape closes both levels.
bool WriteBarMenu(TDemoPage& Page, const std::string& Path) {
  bool written = false;
  TScript script;
  script.Steps = {[] { WinSysHeadlessMouseButton(WsButtonLeft, false); },
                  [] { Key(WsVK_A + ('R' - 'A')); },
                  [] { Key(WsVK_DOWN); },
                  [] { Key(WsVK_DOWN); },
                  [] { WinSysHeadlessAdvance(2000); },
                  [&] { written = WinSysHeadlessWritePng(nullptr, Path.c_str()); },
                  [] { Key(WsVK_ESCAPE); },
                  [] { Key(WsVK_ESCAPE); }};
  const TNewMenuCell& file = Page.Bar().Cells().front();
  const TPoint at = Page.Bar().ClientToScreen({(file.Edges.Left + file.Edges.Right) / 2, Page.Bar().Height() / 2});
  WinSysHeadlessSetFeeder(&TScript::Feed, &script);
  WinSysHeadlessMouseMove(at.X, at.Y);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  Application().ProcessMessages();
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  Application().ProcessMessages();
  return written;
}

}  // namespace

TPoint DemoScreenSize(TDemoPicture Picture) {
  // The form, the gap and the forms page below it; the FILE menu and its sub-menu stay on the form.
  return Picture == TDemoPicture::Page ? TPoint{640, 840} : TPoint{640, 300};
}

bool WriteDemoPicture(int32_t Ppi, TDemoPicture Picture, const std::string& Path) {
  // The pointer away from the page, so that nothing glows under it.
  WinSysHeadlessMouseMove(0, 0);
  TDemoPage page(Margin, Margin, Ppi, false);
  page.Show();
  AdvanceFrames(70);  // every focus fade settles
  if (Picture == TDemoPicture::BarMenu) return WriteBarMenu(page, Path);
  return WinSysHeadlessWritePng(nullptr, Path.c_str());
}
