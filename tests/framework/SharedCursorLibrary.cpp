// A stand-in for the shared tools library: every glyph becomes the system's cross, when asked
// in the cursor colour.
#include <cstdint>

#include "platform/win/WinSys.h"

extern "C" __attribute__((visibility("default"))) WsHCURSOR CreateCursorFromFont(char16_t Glyph, int32_t Slot,
                                                                                uint32_t Colour) {
  (void)Slot;
  return Glyph != 0 && Colour == 0xFFFFFFFF ? WsLoadCursor(WsIDC_CROSS) : nullptr;
}
