#pragma once
// A host program's own top-level window for an editor to be shown in: a plain visible window
// of a class registered once per process, as hosts make them.

#include <cstdint>

#include "platform/win/WinSys.h"

// nullptr when the window system refuses the class or the window.
WsHWND CreateHostWindow(int32_t X, int32_t Y, int32_t Width, int32_t Height);
