// qcdemo x11: a page in one X window of its size, live. The scene (the default page): drag a
// card to move it (pressing raises it), the wheel over a translucent card or window changes its
// alpha; keys 1, 2, 3 set the scale, D fades the fade card, F flashes repainted regions, L
// outlines the paint list. The knobs page (--page knobs): drag, wheel and click the knobs and
// selectors; every event prints a line. The buttons page (--page buttons): every frame style,
// toggles, a glyph and a drop-down button, the border styles and two knobs; every click prints a
// line. The scrollers page (--page scrollers): scrollers of every style, a number bar, a selection,
// an elastic strip and a linked pair; every change and release prints a line. The menus page
// (--page menus): a right-click opens the demo menu, see MenusPage.h. The forms page
// (--page forms): three windows, see FormsPage.h. The demo page (--page demo): a menu bar
// and the pieces of the other pages, see DemoPage.h. Q quits any of them. With --embed the window
// is the one child of another program's window. The X window id goes to stdout as "window ID"
// once the page is shown.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "ButtonsPage.h"
#include "DemoPage.h"
#include "FormsPage.h"
#include "KnobsPage.h"
#include "MenusPage.h"
#include "ScrollersPage.h"
#include "QcDemo.h"
#include "SceneModel.h"
#include "framework/QuickDispMetrics.h"
#include "platform/toolkit/Application.h"
#include "platform/win/x11/WinSysX11.h"

namespace {

struct TX11Options {
  double Scale = 1;
  std::string Embed;  // the foreign window's id, decimal or 0x hex
  std::string Page = "scene";
};

constexpr int32_t KeyQ = WsVK_A + ('Q' - 'A');

// The knobs and buttons pages take their input from the pointer; only Q quits.
struct TPointerPageKeys {
  void Message(WsMSG& Message, bool& Handled) {
    if (Message.message != WsWM_KEYDOWN || static_cast<int32_t>(Message.wParam) != KeyQ) return;
    WsPostQuitMessage(0);
    Handled = true;
  }
};

class TSceneKeys {
 public:
  explicit TSceneKeys(TScene& AScene) : FScene(AScene) {}

  void Message(WsMSG& Message, bool& Handled) {
    if (Message.message != WsWM_KEYDOWN) return;
    Handled = Key(static_cast<int32_t>(Message.wParam));
  }

 private:
  bool Key(int32_t VirtualKey) {
    TSceneRoot& root = FScene.Root();
    switch (VirtualKey) {
      case WsVK_0 + 1: FScene.SetScale(1); return true;
      case WsVK_0 + 2: FScene.SetScale(1.5); return true;
      case WsVK_0 + 3: FScene.SetScale(2); return true;
      case WsVK_A + ('D' - 'A'): {
        auto& card = static_cast<TSceneCard&>(FScene.Control(u"Fading"));
        card.SetShowDisabled(!card.ShowDisabled());
        return true;
      }
      case WsVK_A + ('F' - 'A'): root.SetFlashing(!root.Flashing()); return true;
      case WsVK_A + ('L' - 'A'): root.SetOutlines(!root.Outlines()); return true;
      case KeyQ: WsPostQuitMessage(0); return true;
      default: return false;
    }
  }

  TScene& FScene;
};

// Chooses the X11 backend and connects. Done before the framework starts, so it reads the X
// screen once and a page's scale is not reset by the display change a later connection sends.
void ConnectX11() {
  if (!std::getenv("DISPLAY")) throw std::runtime_error("no X display: DISPLAY is not set");
  if (!WinSysSelectBackend(WsBackendX11) && WinSysGetBackend() != WsBackendX11)
    throw std::runtime_error("the X11 backend cannot be chosen");
  if (!WinSysOpenDisplay()) throw std::runtime_error("cannot open the X display");
}

// Puts the page's root into the foreign window when asked, shows it, reports its X window id
// and runs until Q. Keys goes to the application's message hook meanwhile.
template <typename TKeys>
int RunLive(TQuickCustomControl& Root, const std::string& Embed, TKeys& Keys) {
  if (!Embed.empty()) {
    const WsHWND host = WsWrapForeignWindow(std::stoull(Embed, nullptr, 0));
    if (!host) throw std::runtime_error("no X window " + Embed + " to embed into");
    Root.SetParentWindow(host);
  }
  const WsHWND window = Root.Handle();
  WsSetFocus(window);
  Application().ProcessMessages();
  std::printf("window %u\n", WinSysX11WindowId(window));
  std::fflush(stdout);

  Application().OnMessage = MakeEvent<&TKeys::Message>(&Keys);
  Application().Run();
  Application().OnMessage = {};
  return 0;
}

int RunX11(const TX11Options& Options) {
  TDemoEnvironment environment(TScreenOptions{});
  ConnectX11();
  TFrameworkRun framework;
  if (Options.Page == "forms") return RunFormsLive(static_cast<int32_t>(std::lround(96 * Options.Scale)));
  if (Options.Page == "knobs" || Options.Page == "buttons" || Options.Page == "scrollers" ||
      Options.Page == "menus" || Options.Page == "demo") {
    const int32_t ppi = static_cast<int32_t>(std::lround(96 * Options.Scale));
    ApplyDisplaySettings(ppi, 0, 0, 0, 0);
    // On its own it stands away from the screen's corner; in another window it fills the corner.
    const int32_t at = Options.Embed.empty() ? 100 : 0;
    TPointerPageKeys keys;
    if (Options.Page == "buttons") {
      TButtonsPage page(at, at, ppi, true);
      return RunLive(page.Root(), Options.Embed, keys);
    }
    if (Options.Page == "demo") {
      TDemoPage page(at, at, ppi, true);
      page.Show();
      return RunLive(page.Root(), Options.Embed, page);
    }
    if (Options.Page == "menus") {
      TMenusPage page(at, at, ppi, true);
      return RunLive(page.Root(), Options.Embed, page);
    }
    if (Options.Page == "scrollers") {
      TScrollersPage page(at, at, ppi, true);
      return RunLive(page.Root(), Options.Embed, keys);
    }
    TKnobsPage page(at, at, ppi);
    return RunLive(page.Root(), Options.Embed, keys);
  }
  TScene scene;
  scene.SetScale(Options.Scale);
  TSceneKeys keys(scene);
  return RunLive(scene.Root(), Options.Embed, keys);
}

}  // namespace

void AddX11Page(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TX11Options>();
  CLI::App* command = App.add_subcommand("x11", "show a page live in an X window");
  command->add_option("--page", options->Page, "scene (the default), knobs, buttons, scrollers, menus, forms or demo")
      ->check(CLI::IsMember({"scene", "knobs", "buttons", "scrollers", "menus", "forms", "demo"}));
  command->add_option("--scale", options->Scale, "1, 1.5 or 2")->check(CLI::IsMember({1.0, 1.5, 2.0}));
  command->add_option("--embed", options->Embed, "the X window to live in");
  command->callback([&Run, options] { Run = [options] { return RunX11(*options); }; });
}
