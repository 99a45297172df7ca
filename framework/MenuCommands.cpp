#include "framework/MenuCommands.h"

#include "framework/QuickFramework.h"
#include "platform/toolkit/Application.h"

namespace {

constexpr const char* NotificationClass = "StervaneMenuCommands";
WsHWND Window = nullptr;

WsLRESULT NotificationProcedure(WsHWND Handle, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if (Message == WsWM_COMMAND) {
    // An item freed since its command was posted finds nothing.
    if (TMenuItem* item = TMenuItem::FindByCommand(static_cast<uint16_t>(WParam & 0xFFFF)))
      CatchAtDispatch([item] { item->Click(); });
    return 0;
  }
  return WsDefWindowProc(Handle, Message, WParam, LParam);
}

WsHINSTANCE ThisModule() { return WsGetModuleInstance(reinterpret_cast<const void*>(&NotificationProcedure)); }

void DestroyWindow() {
  WsDestroyWindow(Window);
  WsUnregisterClass(NotificationClass, ThisModule());
  Window = nullptr;
}

}  // namespace

WsHWND MenuCommandWindow() {
  if (Window) return Window;
  const WsWNDCLASS windowClass{0, NotificationProcedure, ThisModule(), NotificationClass, nullptr};
  WsRegisterClass(&windowClass);
  WsCREATEWINDOW options{};
  options.instance = ThisModule();
  options.className = NotificationClass;
  options.kind = WsKindMessage;
  Window = WsCreateWindow(&options);
  if (Window) AtFrameworkStop(&DestroyWindow);
  return Window;
}

bool PostMenuCommand(const TMenuItem& Item) {
  const WsHWND window = MenuCommandWindow();
  return window && WsPostMessage(window, WsWM_COMMAND, Item.Command(), 0);
}
