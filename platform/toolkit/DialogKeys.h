#pragma once
// A key no window handled is offered to the windowless children of the window it reached,
// topmost first, as this message: an accelerator takes it. WParam: the key; LParam: the shift
// state; Result 1: taken.

#include "platform/toolkit/Messages.h"

constexpr uint32_t CM_DIALOGKEY = CM_BASE + 0x101;
