#pragma once
#include "platform/win/Core_p.h"

namespace winsys {

// Queues WM_DROPFILES for the accepting window at a screen point; false when none accepts.
bool DeliverDrop(WsPOINT screenPoint, const char* const* paths, uint32_t count);

}  // namespace winsys
