#pragma once
// Touch as a backend delivers it: the core keeps the contacts on each window, makes one WM_TOUCH
// per window that repeats every contact still down there, and drives the pointer with the
// primary contact.
#include <cmath>

#include "platform/win/Core_p.h"

namespace winsys {

// One batch: what a display read in one pass, or one injection. Each input has the screen
// position (hundredths), the id, its kind in flags (WsTOUCHEVENTF_DOWN, _MOVE, _UP, or
// _INRANGE alone for a hover; _PEN for a stylus) and, with the CONTACTAREA mask, its size. The
// core adds the in-range and primary bits, the time and the signature. Moves and ups of unknown
// contacts are dropped.
void DeliverTouch(const WsTOUCHINPUT* inputs, uint32_t count, uint64_t time);

// Follows one window's batch for gestures (Gestures.cpp): queues what it recognises and adds the
// point of a press-and-hold that ended to rightClicks.
void RecogniseGestures(WsHWND hwnd, const std::vector<WsTOUCHINPUT>& batch, uint64_t time,
                       std::vector<WsPOINT>& rightClicks);
// Queues WM_GESTURE for the window.
void SendGesture(WsHWND hwnd, const WsGESTUREINFO& info, uint64_t time);
// Queues an input message for a window, with the key state of now; false for a dead window.
bool QueueInput(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam, uint64_t time, uintptr_t extraInfo);

inline WsPOINT PixelOf(const WsTOUCHINPUT& input) {
  return WsPOINT{int32_t(std::lround(input.x / 100.0)), int32_t(std::lround(input.y / 100.0))};
}

}  // namespace winsys
