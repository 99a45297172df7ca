#pragma once
#include "platform/win/Core_p.h"

namespace winsys {

// A context on a window's client, clipped to its visible region and, for a paint, to paintClip
// (client coordinates).
WsHDC MakeWindowDC(TWindow& window, const TRegion* paintClip);
// Moves the pixels of scroll ∩ clip (context coordinates) by dx, dy within the context's clip;
// uncovered receives what no pixel moved into.
bool ScrollPixels(WsHDC hdc, int32_t dx, int32_t dy, const WsRECT& scroll, const WsRECT& clip,
                  TRegion& uncovered);

}  // namespace winsys
