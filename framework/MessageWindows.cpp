/*
 * Registers a window class under the module that owns the procedure and makes message-only windows
 * of it; FreeMessageWindow destroys the window and unregisters that class again.
 */
#include "framework/MessageWindows.h"

WsHINSTANCE ModuleOf(WsWNDPROC Procedure) { return WsGetModuleInstance(reinterpret_cast<const void*>(Procedure)); }

WsHWND MakeMessageWindow(const char* ClassName, WsWNDPROC Procedure) {
  const WsHINSTANCE instance = ModuleOf(Procedure);
  WsWNDCLASS windowClass{};
  // A class of this name bound to another procedure is unregistered, so the second lookup below
  // fails and the class is registered afresh with Procedure.
  if (WsGetClassInfo(instance, ClassName, &windowClass) && windowClass.procedure != Procedure)
    WsUnregisterClass(ClassName, instance);
  if (!WsGetClassInfo(instance, ClassName, &windowClass)) {
    windowClass = {};
    windowClass.procedure = Procedure;
    windowClass.instance = instance;
    windowClass.className = ClassName;
    if (!WsRegisterClass(&windowClass)) return nullptr;
  }
  WsCREATEWINDOW options{};
  options.instance = instance;
  options.className = ClassName;
  options.kind = WsKindMessage;
  return WsCreateWindow(&options);
}

void FreeMessageWindow(WsHWND Window, const char* ClassName, WsWNDPROC Procedure) {
  WsDestroyWindow(Window);
  WsUnregisterClass(ClassName, ModuleOf(Procedure));
}
