#pragma once
#include "platform/win/Core_p.h"
#include "platform/win/WinSysHeadless.h"

namespace winsys {

// The facts of a live cursor; false (and a dead info) for any other handle.
bool CursorFacts(WsHCURSOR cursor, WsCURSORINFO& info);

}  // namespace winsys
