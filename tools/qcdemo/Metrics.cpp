#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "QcDemo.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/RegistryStore_p.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"

namespace {

std::pair<int32_t, int32_t> Pair(const std::string& Text, char Separator) {
  const size_t at = Text.find(Separator);
  if (at == std::string::npos) throw std::invalid_argument("expected A" + std::string(1, Separator) + "B: " + Text);
  return {std::stoi(Text.substr(0, at)), std::stoi(Text.substr(at + 1))};
}

void PrintMetrics(const char* Name, const TDispMetrics* M) {
  if (!M) return;
  std::printf(
      "%s=PPI:%d Scale:%g InvScale:%g TruePPI:%d TrueScale:%g LineWidth:%d ThinLineWidth:%d LineWidth2:%g "
      "ThinLineWidth2:%g LineScale:%g HalfLineScale:%g IntScale:%d\n",
      Name, M->PPI, M->Scale, M->InvScale, M->TruePPI, M->TrueScale, M->LineWidth, M->ThinLineWidth, M->LineWidth2,
      M->ThinLineWidth2, M->LineScale, M->HalfLineScale, M->IntScale);
}

}  // namespace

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
  if (!Options.Screen.empty()) std::tie(screen.desktopWidth, screen.desktopHeight) = Pair(Options.Screen, 'x');
  if (Options.Ppi > 0) screen.ppi = Options.Ppi;
  if (!Options.RawDpi.empty()) {
    const auto [x, y] = Pair(Options.RawDpi, 'x');
    screen.monitorDensities = true;
    if (screen.monitorCount == 0) screen.monitorCount = 1;
    screen.monitors[0].rawDpiX = screen.monitors[0].effectiveDpiX = static_cast<float>(x);
    screen.monitors[0].rawDpiY = screen.monitors[0].effectiveDpiY = static_cast<float>(y);
  }
  if (Options.RefreshHz > 0) screen.refreshHz = static_cast<uint32_t>(Options.RefreshHz);
  if (!Options.Compositor.empty()) {
    const auto [numerator, denominator] = Pair(Options.Compositor, '/');
    WinSysHeadlessSetCompositor(&screen, static_cast<uint32_t>(numerator), static_cast<uint32_t>(denominator));
  }
  WinSysHeadlessSetScreen(&screen);
}

TDemoEnvironment::~TDemoEnvironment() {
  std::error_code error;
  std::filesystem::remove_all(FFolder, error);
}

int RunMetrics(const TScreenOptions& Options) {
  TDemoEnvironment environment(Options);
  StartFramework();
  PrintMetrics("DefaultMetrics", DefaultMetrics);
  PrintMetrics("MainMetrics", MainMetrics);
  PrintMetrics("PopupMetrics", PopupMetrics);
  PrintMetrics("ToolbarMetrics", ToolbarMetrics);
  PrintMetrics("RoundedMetrics", RoundedMetrics);
  std::printf("ClippedScalingNote=%s\n", Utf16ToUtf8(ClippedScalingNote()).c_str());
  std::printf("TwoPhysicalPixels=%d\n", TwoPhysicalPixels);
  std::printf("AnimInterval=%d\n", AnimInterval);
  std::printf("SmoothingCoefficient=%.9g\n", SmoothingCoefficient);
  StopFramework();
  return 0;
}
