#pragma once
// Menu commands travel through the message queue, as the window system delivers them: choosing
// an item posts WM_COMMAND with its command number to the framework's message-only notification
// window, and the item's OnClick runs when the queue reaches it, after the menu has closed.
// User-interface thread only.

#include "platform/toolkit/Menus.h"
#include "platform/win/WinSys.h"

// The notification window, made at the first call; it goes when the framework stops.
WsHWND MenuCommandWindow();
// Posts the item's command; false when no window could be made.
bool PostMenuCommand(const TMenuItem& Item);
