#pragma once
// The non-client paint message. Windows are frameless: a control that keeps a border inside its
// window draws it when this message comes, right after each WM_PAINT. wParam is the region just
// painted (window coordinates), which the receiver reads and must not keep.

#include "platform/win/WinSys.h"

enum { WsWM_NCPAINT = 133 };
