// The demo's environment: a settings store of the page's own values and, on request, a headless
// screen of given facts.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "QcDemo.h"
#include "framework/QuickFramework.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/RegistryStore_p.h"
#include "platform/win/WinSysHeadless.h"

namespace {

std::pair<int32_t, int32_t> Pair(const std::string& Text, char Separator) {
  const size_t at = Text.find(Separator);
  if (at == std::string::npos) throw std::invalid_argument("expected A" + std::string(1, Separator) + "B: " + Text);
  return {std::stoi(Text.substr(0, at)), std::stoi(Text.substr(at + 1))};
}

}  // namespace

void AddScreenOptions(CLI::App& Command, TScreenOptions& Options) {
  Command.add_option("--screen", Options.Screen, "desktop size WxH (headless)");
  Command.add_option("--ppi", Options.Ppi, "screen pixels per inch (headless)");
  Command.add_option("--raw-dpi", Options.RawDpi, "first monitor's raw density XxY (headless)");
  auto* refresh = Command.add_option("--refresh", Options.RefreshHz, "display mode refresh in Hz (headless)");
  Command.add_option("--compositor", Options.Compositor, "compositor: none, off or composing at refresh NUM/DEN (headless)")->excludes(refresh);
  Command.add_option("--set", Options.Settings, "a setting under General, NAME=VALUE");
}

TDemoEnvironment::TDemoEnvironment(const TScreenOptions& Options) {
  std::string folder = (std::filesystem::temp_directory_path() / "qcdemo-XXXXXX").string();
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot make a temporary folder");
  FFolder = folder;
  // qcdemo finds the shared folder from its own folder in the install tree, not through the
  // settings, so a store of only these values does.
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\General]\n";
  for (const std::string& setting : Options.Settings) {
    const size_t at = setting.find('=');
    if (at == std::string::npos) throw std::invalid_argument(std::string("--set takes NAME=VALUE: ").append(setting));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(std::stoi(setting.substr(at + 1))));
    // Appended piece by piece: a string built from a literal trips GCC's -Wrestrict at -O3.
    text.append("\"").append(setting, 0, at).append("\"=dword:").append(hex).append("\n");
  }
  const std::string file = FFolder + "/registry.reg";
  std::ofstream(file) << text;
  setenv("STERVANE_REGISTRY", file.c_str(), 1);
  RegistryStoreReloadForTesting();

  if (!Options.Headless()) return;
  WinSysSelectBackend(WsBackendHeadless);
  WsSCREEN screen{};
  WinSysHeadlessDefaultScreen(&screen);
  if (!Options.Screen.empty()) {
    std::tie(screen.desktopWidth, screen.desktopHeight) = Pair(Options.Screen, 'x');
    // The one monitor is the screen, and its work area all of it.
    screen.monitors[0].bounds = screen.monitors[0].workArea = {0, 0, screen.desktopWidth, screen.desktopHeight};
  }
  if (Options.Ppi > 0) screen.ppi = Options.Ppi;
  if (!Options.RawDpi.empty()) {
    const auto [x, y] = Pair(Options.RawDpi, 'x');
    screen.monitorDensities = true;
    if (screen.monitorCount == 0) screen.monitorCount = 1;
    screen.monitors[0].rawDpiX = screen.monitors[0].effectiveDpiX = static_cast<float>(x);
    screen.monitors[0].rawDpiY = screen.monitors[0].effectiveDpiY = static_cast<float>(y);
  }
  if (Options.RefreshHz > 0) screen.refreshHz = static_cast<uint32_t>(Options.RefreshHz);
  // none: the display cannot composite; off: it can, but no compositing manager runs.
  if (Options.Compositor == "none") {
    screen.compositor = WsCOMPOSITOR{false, false, 0, 0, false};
  } else if (Options.Compositor == "off") {
    screen.compositor = WsCOMPOSITOR{false, false, 0, 0, true};
  } else if (!Options.Compositor.empty()) {
    const auto [numerator, denominator] = Pair(Options.Compositor, '/');
    WinSysHeadlessSetCompositor(&screen, static_cast<uint32_t>(numerator), static_cast<uint32_t>(denominator));
  }
  WinSysHeadlessSetScreen(&screen);
}

TDemoEnvironment::~TDemoEnvironment() {
  std::error_code error;
  std::filesystem::remove_all(FFolder, error);
}

TFrameworkRun::TFrameworkRun() { StartFramework(); }
TFrameworkRun::~TFrameworkRun() { StopFramework(); }

void AdvanceFrames(int Count) {
  for (int i = 0; i < Count; ++i) {
    WinSysHeadlessAdvance(16);
    Application().ProcessMessages();
  }
}

const std::string& MakeOutFolder(const std::string& Folder) {
  std::filesystem::create_directories(Folder);
  return Folder;
}
