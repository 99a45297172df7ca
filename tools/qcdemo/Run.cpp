// qcdemo run: the workbench, always headless. Loads form texts (--form, else the built-in demo
// forms, or the forms page with --forms, or the demo page with --demo), plays an input script
// (--script) and prints what happened; without a script, --out gets every built-in demo form and
// the forms, demo and menus pictures at 1× and 2×. The headless compositor is off (possible, not running) unless --compositor says
// otherwise; --glass on sets the program-wide glass switch. The screen is its work area, 1280 × 800 at 96 PPI
// times --scale, unless the screen options say otherwise.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ButtonsPage.h"
#include "DemoPage.h"
#include "FormsPage.h"
#include "KnobsPage.h"
#include "MenusPage.h"
#include "ScrollersPage.h"
#include "QcDemo.h"
#include "Workbench.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/FormText.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSysHeadless.h"

namespace {

constexpr int32_t PageLeft = 100, PageTop = 100;  // where the built-in forms stand

struct TRunOptions {
  std::string Out = ".";
  std::vector<std::string> Forms;
  std::string Script;
  double Scale = 1;
  std::string Device = "mouse";  // the pointing device the headless screen says it has
  std::string Glass = "off";     // the program-wide glass switch
  bool FormsPage = false;        // the forms page instead of the buttons page
  bool DemoPage = false;         // the demo page instead of the buttons page
  TScreenOptions Screen;
};

std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path);
  if (!in) throw std::runtime_error("cannot read " + Path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The root class a form text names in its first line, "object Name: TClass".
std::string RootClassOf(const std::string& Text) {
  std::istringstream in(Text);
  std::string word, name, className;
  in >> word >> name >> className;
  if (word != "object" || className.empty()) throw std::runtime_error("a form text starts with object NAME: CLASS");
  return className;
}

// A form read from its text; shown when it is a window.
std::unique_ptr<TComponent> LoadForm(const std::string& Path) {
  const std::string text = ReadFile(Path);
  const std::string className = RootClassOf(text);
  const TClassInfo* info = FindClass(className);
  if (!info || !info->Creator()) throw std::runtime_error("no class " + className + " to make " + Path + " from");
  std::unique_ptr<TComponent> root(info->Creator()(nullptr));
  ReadFormTextFrom(*root, text, Path);
  return root;
}

void Show(TComponent& Root) {
  if (auto* window = dynamic_cast<TWinControl*>(&Root)) WsShowWindow(window->Handle(), WsSW_SHOWNA);
  Application().ProcessMessages();
}

// The headless screen of a scale: the work area is the whole screen.
void SetScreen(double Scale, int32_t Width = 1280, int32_t Height = 800) {
  WsSCREEN screen{};
  WinSysHeadlessDefaultScreen(&screen);
  screen.desktopWidth = static_cast<int32_t>(std::lround(Width * Scale));
  screen.desktopHeight = static_cast<int32_t>(std::lround(Height * Scale));
  screen.ppi = static_cast<int32_t>(std::lround(96 * Scale));
  screen.monitors[0].bounds = screen.monitors[0].workArea = {0, 0, screen.desktopWidth, screen.desktopHeight};
  WinSysHeadlessSetScreen(&screen);
}

// The headless screen's pointing devices for --device: a touch screen, a pen, or a mouse alone.
void SetDevice(const std::string& Device) {
  WsSCREEN screen{};
  if (!WsGetScreen(&screen)) return;
  screen.input = WsINPUTDEVICES{};
  if (Device == "touch") {
    screen.input.integratedTouch = screen.input.slate = true;
    screen.input.maxTouches = 10;
  } else if (Device == "pen") {
    screen.input.pen = true;
  } else if (Device != "mouse") {
    throw std::invalid_argument("--device is mouse, pen or touch, not " + Device);
  }
  WinSysHeadlessSetScreen(&screen);
}

int WritePictures(const std::string& Out) {
  for (const int32_t scale : {1, 2}) {
    SetScreen(scale);
    ApplyDisplaySettings(96 * scale, 0, 0, 0, 0);
    const std::string suffix = "@" + std::to_string(scale) + "x.png";
    TButtonsPage buttons(PageLeft, PageTop, 96 * scale, false);
    TKnobsPage knobs(PageLeft, PageTop, 96 * scale);
    TScrollersPage scrollers(PageLeft, PageTop, 96 * scale, false);
    for (const auto& [name, root] : {std::pair{"buttons", &buttons.Root()}, std::pair{"knobs", &knobs.Root()},
                                     std::pair{"scrollers", &scrollers.Root()}}) {
      Show(*root);
      const std::string path = Out + "/" + name + suffix;
      if (!WinSysHeadlessWritePng(root->Handle(), path.c_str())) {
        std::fprintf(stderr, "qcdemo run: cannot write %s\n", path.c_str());
        return 1;
      }
      WsShowWindow(root->Handle(), WsSW_HIDE);
      std::printf("%s\n", path.c_str());
    }
    SetScreen(scale, 800, 560);
    const std::string forms = Out + "/forms" + suffix;
    if (!WriteFormsPicture(96 * scale, forms)) {
      std::fprintf(stderr, "qcdemo run: cannot write %s\n", forms.c_str());
      return 1;
    }
    std::printf("%s\n", forms.c_str());
    for (const auto& [name, picture] :
         {std::pair{"/demo", TDemoPicture::Page}, std::pair{"/demo-bar", TDemoPicture::BarMenu}}) {
      const TPoint size = DemoScreenSize(picture);
      SetScreen(scale, size.X, size.Y);
      const std::string path = Out + name + suffix;
      if (!WriteDemoPicture(96 * scale, picture, path)) {
        std::fprintf(stderr, "qcdemo run: cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%s\n", path.c_str());
    }
    SetScreen(scale, 800, 560);
    for (const auto& [name, picture] : {std::pair{"/menus", TMenusPicture::TwoLevels},
                                        std::pair{"/menus-columns", TMenusPicture::Columns}}) {
      const std::string path = Out + name + suffix;
      if (!WriteMenusPicture(96 * scale, picture, path)) {
        std::fprintf(stderr, "qcdemo run: cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%s\n", path.c_str());
    }
  }
  return 0;
}

int RunWorkbench(TRunOptions Options) {
  if (Options.Screen.Screen.empty()) {
    Options.Screen.Screen = std::to_string(std::lround(1280 * Options.Scale)) + "x" +
                            std::to_string(std::lround(800 * Options.Scale));
  }
  if (Options.Screen.Ppi == 0) Options.Screen.Ppi = static_cast<int32_t>(std::lround(96 * Options.Scale));
  if (Options.Screen.Compositor.empty()) Options.Screen.Compositor = "off";
  GlassSwitch = Options.Glass == "on" ? 1 : 0;
  TDemoEnvironment environment(Options.Screen);
  SetDevice(Options.Device);
  TFrameworkRun framework;
  SetAnimInterval(16);
  const std::string& out = MakeOutFolder(Options.Out);
  if (Options.Script.empty() && Options.Forms.empty()) return WritePictures(out);

  // The forms go before the workbench whose watchers they hold.
  TWorkbench bench(out);
  std::vector<std::unique_ptr<TComponent>> forms;
  std::unique_ptr<TButtonsPage> buttons;
  std::unique_ptr<TFormsPage> formsPage;
  std::unique_ptr<TDemoPage> demoPage;
  if (Options.Forms.empty() && Options.DemoPage) {
    demoPage = std::make_unique<TDemoPage>(PageLeft, PageTop, Options.Screen.Ppi, true);
    bench.AddRoot(demoPage->Root());
    for (TWinControl* root : demoPage->Forms().Roots()) bench.AddRoot(*root);
    demoPage->Show();
  } else if (Options.Forms.empty() && Options.FormsPage) {
    formsPage = std::make_unique<TFormsPage>(PageLeft, PageTop, Options.Screen.Ppi);
    for (TWinControl* root : formsPage->Roots()) bench.AddRoot(*root);
    formsPage->Show();
  } else if (Options.Forms.empty()) {
    buttons = std::make_unique<TButtonsPage>(PageLeft, PageTop, Options.Screen.Ppi, false);
    bench.AddRoot(buttons->Root());
    Show(buttons->Root());
  }
  for (const std::string& path : Options.Forms) {
    forms.push_back(LoadForm(path));
    bench.AddRoot(*forms.back());
    Show(*forms.back());
  }
  std::vector<std::string> lines;
  if (!Options.Script.empty()) {
    std::istringstream script(ReadFile(Options.Script));
    for (std::string line; std::getline(script, line);) lines.push_back(line);
  }
  return bench.Play(lines);
}

}  // namespace

void AddRunPage(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TRunOptions>();
  CLI::App* command = App.add_subcommand("run", "the workbench: load forms, play an input script headless, print what happens");
  command->add_option("--out", options->Out, "the folder for pictures (snap, grab, or every demo form)");
  command->add_option("--form", options->Forms, "a form text to load (repeatable); default: the demo forms");
  command->add_option("--script", options->Script, "the input script");
  command->add_option("--scale", options->Scale, "scale of the screen and the forms")->check(CLI::Range(1.0, 4.0));
  command->add_option("--device", options->Device, "the pointing device the screen has: mouse, pen or touch")
      ->check(CLI::IsMember({"mouse", "pen", "touch"}))
      ->capture_default_str();
  command->add_option("--glass", options->Glass, "the program-wide glass switch: on or off")
      ->check(CLI::IsMember({"on", "off"}))
      ->capture_default_str();
  command->add_flag("--forms", options->FormsPage, "the forms page instead of the buttons page");
  command->add_flag("--demo", options->DemoPage, "the demo page instead of the buttons page");
  AddScreenOptions(*command, options->Screen);
  command->callback([&Run, options] { Run = [options] { return RunWorkbench(*options); }; });
}
