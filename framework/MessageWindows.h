#pragma once
// Message-only windows of this module: the framework's own mailboxes (timer ticks, menu
// commands).

#include "platform/win/WinSys.h"

// The module the procedure belongs to.
WsHINSTANCE ModuleOf(WsWNDPROC Procedure);
// Registers ClassName for Procedure in its module, taking the name over from a registration with
// another procedure (a module loaded again), and makes a message-only window of it; null when
// either fails.
WsHWND MakeMessageWindow(const char* ClassName, WsWNDPROC Procedure);
// Destroys the window and unregisters its class.
void FreeMessageWindow(WsHWND Window, const char* ClassName, WsWNDPROC Procedure);
