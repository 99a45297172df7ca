#include "apps/stervane/MenuSnapshot.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "platform/host/HostWindow.h"
#include "platform/host/PlugModule.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Long enough for the menu's slide and fade to end: 60 frames of 16 ms.
constexpr int OpeningFrames = 60;

void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

void Wait(uint32_t Frames) {
  for (uint32_t frame = 0; frame < Frames; ++frame) {
    WinSysHeadlessAdvance(16);
    Pump();
  }
}

WsHWND MakeHostWindow() {
  const WsHWND window = CreateHostWindow(0, 0, 1600, 440);
  if (!window) throw Exception("Could not make a window for the editor");
  return window;
}

// Steps the open menu's loop through its opening, then writes the menu's window and closes it.
struct TMenuPicture {
  WsPOINT Inside;
  std::string Output;
  int Frame = 0;
  bool Written = false;
  static bool Feed(void* Context) {
    auto& picture = *static_cast<TMenuPicture*>(Context);
    if (picture.Frame > OpeningFrames) return false;
    if (picture.Frame++ < OpeningFrames) return WinSysHeadlessAdvance(16);
    WsHWND menu = WsWindowFromPoint(picture.Inside);
    picture.Written = menu && WinSysHeadlessWritePng(menu, picture.Output.c_str());
    WinSysHeadlessKey(WsVK_ESCAPE, true, 0);
    WinSysHeadlessKey(WsVK_ESCAPE, false, 0);
    return true;
  }
};

}  // namespace

void WriteMenuSnapshot(TPlugInstance& Plug, int32_t X, int32_t Y, double Scale, const std::string& Output) {
  WsHWND window = MakeHostWindow();
  Plug.Request(PR_Editor, 0, reinterpret_cast<intptr_t>(window));
  const auto at = [Scale](int32_t V) { return static_cast<int32_t>(std::lround(V * Scale)); };
  WsPOINT point{at(X), at(Y)};
  WsClientToScreen(window, &point);
  WinSysHeadlessMouseMove(point.x, point.y);
  // The control under the pointer is looked for once a frame.
  Wait(30);
  // The menu opens with its corner at the pointer.
  TMenuPicture picture{{point.x + 8, point.y + 8}, Output};
  WinSysHeadlessSetFeeder(&TMenuPicture::Feed, &picture);
  WinSysHeadlessMouseButton(WsButtonRight, true);
  WinSysHeadlessMouseButton(WsButtonRight, false);
  Pump();
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  Plug.Request(PR_Editor, 0, 0);
  WsDestroyWindow(window);
  Pump();
  if (!picture.Written) throw Exception(fmt::format("No menu opened at {},{} of the editor", X, Y));
}
