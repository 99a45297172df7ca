#pragma once
#include <cstdint>

namespace winsys {

// WM_DISPLAYCHANGE to every top-level, popup and message-only window (sent on this thread,
// posted to others), then the display listeners.
void AnnounceDisplayChange();
// WsWM_DISPLAYLOST (wParam: the loss's number) posted to every top-level, popup, message-only
// and embedded window.
void AnnounceDisplayLost(uint32_t loss);

}  // namespace winsys
