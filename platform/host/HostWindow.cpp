/*
 * Creates a visible top-level window through the window-system wrapper. On the first call it
 * registers the window class, with the default procedure, once per process. A failed registration
 * is remembered, so every later call also returns nullptr.
 */
#include "platform/host/HostWindow.h"

WsHWND CreateHostWindow(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  static const WsHINSTANCE module = WsGetModuleInstance(reinterpret_cast<const void*>(&CreateHostWindow));
  static const bool registered = [] {
    WsWNDCLASS windowClass{};
    windowClass.className = "StervaneHostWindow";
    windowClass.procedure = WsDefWindowProc;
    windowClass.instance = module;
    return WsRegisterClass(&windowClass);
  }();
  if (!registered) return nullptr;
  WsCREATEWINDOW options{};
  options.className = "StervaneHostWindow";
  options.instance = module;
  options.kind = WsKindTopLevel;
  options.style = WsWS_VISIBLE;
  options.x = X;
  options.y = Y;
  options.width = Width;
  options.height = Height;
  return WsCreateWindow(&options);
}
