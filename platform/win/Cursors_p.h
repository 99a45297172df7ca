#pragma once
#include <vector>

#include "platform/win/Core_p.h"
#include "platform/win/WinSysHeadless.h"

namespace winsys {

// The facts of a live cursor; false (and a dead info) for any other handle.
bool CursorFacts(WsHCURSOR cursor, WsCURSORINFO& info);
// What a display shows for a live cursor: its facts and, for an image, its premultiplied pixels
// with the mask applied (hidden pixels are 0). False for any other handle.
struct TCursorPicture {
  WsCURSORINFO Info{};
  std::vector<uint32_t> Pixels;
};
bool CursorPicture(WsHCURSOR cursor, TCursorPicture& picture);

}  // namespace winsys
