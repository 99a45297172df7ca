// Presenting an 800 x 220 editor-sized window on a real X server: one MIT-SHM put against
// chunked put-image requests. Each present is followed by a round trip, so both count until the
// server has the pixels. Needs STERVANE_X11_DISPLAY (or DISPLAY); skipped without one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/win/WinSysHeadless.h"
#include "platform/win/x11/WinSysX11.h"

namespace {

WsLRESULT Plain(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

WsHWND EditorWindow() {
  static WsHWND window = [] {
    const char* display = std::getenv("STERVANE_X11_DISPLAY");
    if (display && *display) setenv("DISPLAY", display, 1);
    if (!std::getenv("DISPLAY") || !WinSysSelectBackend(WsBackendX11)) return WsHWND(nullptr);
    WsWNDCLASS windowClass{0, Plain, nullptr, "PresentBench", nullptr};
    WsRegisterClass(&windowClass);
    WsCREATEWINDOW options{};
    options.className = "PresentBench";
    options.kind = WsKindTopLevel;
    options.style = WsWS_VISIBLE;
    options.width = 800;
    options.height = 220;
    const WsHWND hwnd = WsCreateWindow(&options);
    WinSysProcessDue(nullptr);
    return hwnd;
  }();
  return window;
}

void Present(benchmark::State& state, bool shm) {
  const WsHWND hwnd = EditorWindow();
  if (!hwnd || !WinSysX11WindowId(hwnd)) {
    state.SkipWithError("no X display (set STERVANE_X11_DISPLAY)");
    return;
  }
  WinSysX11SetShm(shm);
  for (auto _ : state) {
    // Releasing a window context presents everything it could touch: the whole window, once.
    WsReleaseDC(hwnd, WsGetDC(hwnd));
    benchmark::DoNotOptimize(WinSysX11WindowId(hwnd));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 800 * 220 * 4);
  WinSysX11SetShm(true);
}

void BM_PresentShm(benchmark::State& state) { Present(state, true); }
void BM_PresentPutImage(benchmark::State& state) { Present(state, false); }
BENCHMARK(BM_PresentShm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPutImage)->Unit(benchmark::kMicrosecond);

}  // namespace
