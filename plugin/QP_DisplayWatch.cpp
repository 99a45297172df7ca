/*
 * Creates and removes the message-only window that hears WsWM_DISPLAYLOST, registering its class
 * in this module on each start and unregistering it on each stop.
 */
#include "plugin/QP_DisplayWatch.h"

#include "framework/QuickFramework.h"

namespace {

constexpr const char* WatchClass = "StervaneDisplayWatch";

WsLRESULT WatchProcedure(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if (Message == WsWM_DISPLAYLOST) {
    ReportDisplayLost(unsigned(WParam));
    return 0;
  }
  return WsDefWindowProc(Window, Message, WParam, LParam);
}

WsHINSTANCE ThisModule() { return WsGetModuleInstance(reinterpret_cast<const void*>(&WatchProcedure)); }

}  // namespace

void TDisplayWatch::Watch(bool On) {
  // A call that asks for the current state does nothing, so callers may pass the editor list's
  // emptiness after every change.
  if (On == (Window != nullptr)) return;
  if (!On) {
    WsDestroyWindow(Window);
    WsUnregisterClass(WatchClass, ThisModule());
    Window = nullptr;
    return;
  }
  const WsWNDCLASS windowClass{0, WatchProcedure, ThisModule(), WatchClass, nullptr};
  WsRegisterClass(&windowClass);
  WsCREATEWINDOW options{};
  options.instance = ThisModule();
  options.className = WatchClass;
  options.kind = WsKindMessage;
  Window = WsCreateWindow(&options);
}
