#pragma once

namespace winsys {

// WM_DISPLAYCHANGE to every top-level, popup and message-only window (sent on this thread,
// posted to others), then the display listeners.
void AnnounceDisplayChange();

}  // namespace winsys
