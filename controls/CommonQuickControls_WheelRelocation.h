#pragma once
// Pointer relocation: while a knob (or the number bar) is dragged the pointer is hidden, its
// motion is read as deltas and it is wrapped round a rectangle 32 pixels inside its monitor (and
// the cursor clip), so the screen edge never stops a drag; at the end it comes back where the
// press began. One process-wide state: one drag at a time. It calls the window system's pointer
// functions only, and swallows their failures. UI thread only.

#include <cstdint>

#include "platform/toolkit/Control.h"

// Called at the start with the top-level window and the start point (screen pixels).
using TRelocationHook = void (*)(WsHWND TopLevel, WsPOINT Start);
// Reads the pointer position instead of the window system; false when it cannot.
using TPointerPositionFunction = bool (*)(WsPOINT* Point);

// Seams the host environment may install; null by default.
extern TRelocationHook RelocationHook;
extern TPointerPositionFunction RelocationPointerPosition;

struct TRelocationDelta {
  double X = 0, Y = 0;  // (last − current) × factor
};

// The outermost window the control sits in (what relocation starts with); null while it has none.
WsHWND TopLevelWindow(const TControl& Control);

// Starts a relocation for a press at Start (screen pixels) with the press's shift state; with
// ssTouch or ssPen the factor is 3 and the pointer is never moved. Answers false when the
// pointer cannot be read (nothing starts). A start while one is active keeps the first one and
// answers true.
bool StartRelocation(WsHWND TopLevel, WsPOINT Start, TShiftState Shift);
// The motion since the last call; wraps the pointer at the confinement rectangle. Zeros when
// nothing is active or the pointer cannot be read.
TRelocationDelta MoveRelocation();
// Puts the pointer back (unless touch or pen) and shows it. Nothing when inactive.
void EndRelocation();
bool RelocationActive();
// The motion factor (1 or 3); drags that must move at the mouse rate set 1.
double RelocationFactor();
void SetRelocationFactor(double Factor);
// The press's shift state, and the confinement rectangle (screen pixels).
TShiftState RelocationShift();
WsRECT RelocationConfinement();
