// qcdemo x11: the scene in one X window of its size, live. Drag a card to move it (pressing
// raises it), the wheel over a translucent card or window changes its alpha; keys 1, 2, 3 set
// the scale, D fades the fade card, F flashes repainted regions, L outlines the paint list, Q
// quits. With --embed the window is the one child of another program's window. The X window id
// goes to stdout as "window ID" once the scene is shown.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "QcDemo.h"
#include "SceneModel.h"
#include "platform/toolkit/Application.h"
#include "platform/win/x11/WinSysX11.h"

namespace {

struct TX11Options {
  double Scale = 1;
  std::string Embed;  // the foreign window's id, decimal or 0x hex
};

class TX11Page {
 public:
  explicit TX11Page(TScene& AScene) : FScene(AScene) {}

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
      case WsVK_A + ('Q' - 'A'): WsPostQuitMessage(0); return true;
      default: return false;
    }
  }

  TScene& FScene;
};

int RunX11(const TX11Options& Options) {
  if (!std::getenv("DISPLAY")) throw std::runtime_error("no X display: DISPLAY is not set");
  TDemoEnvironment environment(TScreenOptions{});
  if (!WinSysSelectBackend(WsBackendX11) && WinSysGetBackend() != WsBackendX11)
    throw std::runtime_error("the X11 backend cannot be chosen");
  // Connected before the framework starts, so it reads the X screen once and the scene's scale
  // is not reset by the display change a later connection sends.
  if (!WinSysOpenDisplay()) throw std::runtime_error("cannot open the X display");
  TFrameworkRun framework;
  TScene scene;
  scene.SetScale(Options.Scale);
  if (!Options.Embed.empty()) {
    const WsHWND host = WsWrapForeignWindow(std::stoull(Options.Embed, nullptr, 0));
    if (!host) throw std::runtime_error("no X window " + Options.Embed + " to embed into");
    scene.Root().SetParentWindow(host);
  }
  const WsHWND window = scene.Root().Handle();
  WsSetFocus(window);
  Application().ProcessMessages();
  std::printf("window %u\n", WinSysX11WindowId(window));
  std::fflush(stdout);

  TX11Page page(scene);
  Application().OnMessage = MakeEvent<&TX11Page::Message>(&page);
  Application().Run();
  Application().OnMessage = {};
  return 0;
}

}  // namespace

void AddX11Page(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TX11Options>();
  CLI::App* command = App.add_subcommand("x11", "show the quick-control scene in an X window");
  command->add_option("--scale", options->Scale, "1, 1.5 or 2")->check(CLI::IsMember({1.0, 1.5, 2.0}));
  command->add_option("--embed", options->Embed, "the X window to live in");
  command->callback([&Run, options] { Run = [options] { return RunX11(*options); }; });
}
