#include "tests/plugin/HostWindow.h"

#include <gtest/gtest.h>

#include "platform/win/WinSysHeadless.h"

namespace {

constexpr const char* HostClass = "EditorHostTestWindow";

WsHINSTANCE ThisModule() { return WsGetModuleInstance(reinterpret_cast<const void*>(&Pump)); }

}  // namespace

void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

THostWindow::THostWindow(int32_t X, int32_t Y) {
  static const bool registered = [] {
    WsWNDCLASS windowClass{};
    windowClass.className = HostClass;
    windowClass.procedure = WsDefWindowProc;
    windowClass.instance = ThisModule();
    return WsRegisterClass(&windowClass);
  }();
  EXPECT_TRUE(registered);
  WsCREATEWINDOW options{};
  options.className = HostClass;
  options.instance = ThisModule();
  options.kind = WsKindTopLevel;
  options.style = WsWS_VISIBLE;
  options.x = X;
  options.y = Y;
  options.width = 420;
  options.height = 130;
  Window = WsCreateWindow(&options);
}

THostWindow::~THostWindow() { WsDestroyWindow(Window); }
