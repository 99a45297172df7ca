/*
 * Gives menu items one lazily made message-only window; PostMenuCommand queues an item's command
 * number there, and the window procedure turns it back into that item's Click. The handle is
 * shared state: stop-time teardown frees the window and clears it, so a later call makes a fresh
 * one.
 */
#include "framework/MenuCommands.h"

#include "framework/MessageWindows.h"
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

void DestroyWindow() {
  FreeMessageWindow(Window, NotificationClass, &NotificationProcedure);
  Window = nullptr;
}

}  // namespace

WsHWND MenuCommandWindow() {
  if (Window) return Window;
  Window = MakeMessageWindow(NotificationClass, &NotificationProcedure);
  // Teardown is registered only for a window actually made, so a failed attempt leaves Window null
  // and the next call tries again.
  if (Window) AtFrameworkStop(&DestroyWindow);
  return Window;
}

bool PostMenuCommand(const TMenuItem& Item) {
  const WsHWND window = MenuCommandWindow();
  return window && WsPostMessage(window, WsWM_COMMAND, Item.Command(), 0);
}
