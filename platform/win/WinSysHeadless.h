#pragma once
// Test access to the headless backend: the screen, the manual clock, input injection, pixel
// read-back and the record of what the window system did outside its windows. Every call fails
// (false, 0) under another backend.

#include "platform/win/WinSys.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Screen: 1920 x 1080 at 96 PPI, a 40-pixel strip off the work area, 60 Hz, no compositor,
// cursor 32, no shadow, drag 4, double-click 500 ms and 4 pixels, wheel 3 lines, no monitor
// densities, no pointing device but a mouse (tests set input to stand for a touch screen or pen).
WINSYS_API void WinSysHeadlessDefaultScreen(WsSCREEN* screen);
// Replaces the screen facts; WM_DISPLAYCHANGE goes out and the display listeners run.
WINSYS_API bool WinSysHeadlessSetScreen(const WsSCREEN* screen);
// Fills the timing of a compositor at numerator/denominator Hz (activates it).
WINSYS_API void WinSysHeadlessSetCompositor(WsSCREEN* screen, uint32_t numerator, uint32_t denominator);

// ---- Manual clock: starts at 0. Advancing hands each due timer routine, in order of due time,
// to the real timer thread and waits for it, then sets the clock. It never dispatches messages,
// and may run inside a handler. Vertical blanks fall at multiples of the period from 0.
WINSYS_API bool WinSysHeadlessAdvance(uint32_t ms);

// ---- Feeding blocking waits. A wait of the calling thread (WsWaitMessage, and so a modal loop)
// that finds nothing queued asks the feeder instead of blocking: the feeder injects the next
// input or steps the clock and answers true, or answers false when it has nothing more, and the
// wait then returns false at once. NULL removes it.
typedef bool (*WsHeadlessFeeder)(void* context);
WINSYS_API bool WinSysHeadlessSetFeeder(WsHeadlessFeeder feeder, void* context);

// ---- Injection into the owner's input queue (the window under the pointer, or the capture).
// Screen coordinates. Buttons: 0 left, 1 right, 2 middle, 3 X1, 4 X2.
typedef enum WsButton { WsButtonLeft = 0, WsButtonRight = 1, WsButtonMiddle = 2, WsButtonX1 = 3, WsButtonX2 = 4 } WsButton;
WINSYS_API bool WinSysHeadlessMouseMove(int32_t x, int32_t y);
WINSYS_API bool WinSysHeadlessMouseButton(WsButton button, bool down);
// delta in 1/120 notches; horizontal for the second wheel.
WINSYS_API bool WinSysHeadlessWheel(int32_t delta, bool horizontal);
// A key to the focus window (else the active one, else the capture or the window under the
// pointer). With Alt held it goes out as a system key.
// character, when not 0, follows a key-down as WM_CHAR (UTF-32).
WINSYS_API bool WinSysHeadlessKey(int32_t virtualKey, bool down, uint32_t character);
// The modifiers held from now on (WsMK_SHIFT, WsMK_CONTROL, WsMK_ALT), reflected in key state.
WINSYS_API void WinSysHeadlessSetModifiers(uint32_t modifiers);
// The extra information of the input injected from now on (the pen/touch signature).
WINSYS_API void WinSysHeadlessSetExtraInfo(uintptr_t extraInfo);
// One batch of touch inputs, as a display reads them in one pass (a script's
// "touch ID:KIND:X:Y[:W:H] …" line is one call). Fill id, x and y (screen, in hundredths of a
// pixel) and the kind in flags: WsTOUCHEVENTF_DOWN, _MOVE, _UP, or _INRANGE alone for a hover
// (add _PEN for a stylus); for a size, set the CONTACTAREA mask and cxContact, cyContact (also
// hundredths). Time and extra information are the window system's. The
// window system routes each down to the window under it, adds the in-range bit to downs and
// moves and the primary bit to the first contact down on a window without one (for its whole
// life), repeats every other contact of each window that hears the batch as a move where it
// rests, and drives the pointer with the primary contact (marked mouse messages).
WINSYS_API bool WinSysHeadlessTouch(const WsTOUCHINPUT* inputs, uint32_t count);
// One gesture event, as the recogniser would send it, to the window under its location (a
// script's "gesture NAME begin|update|end X Y [ARG]" line: flags WsGF_BEGIN, 0 or WsGF_END;
// ARG the distance of a zoom, two-finger tap or press-and-tap, the angle of a rotate).
WINSYS_API bool WinSysHeadlessGesture(const WsGESTUREINFO* gesture);
// The application gains or loses activation (WM_ACTIVATEAPP to the top-levels).
WINSYS_API bool WinSysHeadlessActivateApp(bool active);
// Drops files at a screen point on the accepting window there (WM_DROPFILES).
WINSYS_API bool WinSysHeadlessDropFiles(int32_t x, int32_t y, const char* const* paths, uint32_t count);

// ---- Read-back: a real window's store (top-level, popup) or, for NULL, the composed screen.
// Size of the picture; false when the window has no store.
WINSYS_API bool WinSysHeadlessPictureSize(WsHWND hwnd, int32_t* width, int32_t* height);
// Copies the picture into a caller's premultiplied buffer of at least that size.
WINSYS_API bool WinSysHeadlessReadPixels(WsHWND hwnd, const WsBUFFER* destination);
WINSYS_API bool WinSysHeadlessWritePng(WsHWND hwnd, const char* path);

// ---- The record, in order of events; cleared on demand.
typedef enum WsRecordKind {
  WsRecordCursorCreated = 1,   // cursor, a = width, b = height, c = hot x, d = hot y (0 until drawn)
  WsRecordCursorDestroyed = 2, // cursor
  WsRecordCursorSet = 3,       // hwnd the pointer is over (NULL: none), cursor
  WsRecordPointerShow = 4,     // a = the visibility counter
  WsRecordPointerClip = 5,     // a..d = the rectangle, or all 0 with b = -1 when freed
  WsRecordPointerWarp = 6,     // a, b = the point (after clipping)
  WsRecordResolutionBegin = 7, // a = ms
  WsRecordResolutionEnd = 8,   // a = ms
  WsRecordDebugLine = 9,       // text
  WsRecordForeignMessage = 10, // hwnd, a = message, b = wParam, c = lParam
  WsRecordDropFinished = 11,   // a = the number of files
  WsRecordPresent = 12,        // hwnd, a..d = the presented rectangle
} WsRecordKind;
typedef struct WsRECORD {
  WsRecordKind kind;
  uint64_t tick;
  WsHWND hwnd;
  WsHCURSOR cursor;
  int64_t a, b, c, d;
  const char* text;  // valid until the record is cleared
} WsRECORD;
WINSYS_API uint32_t WinSysHeadlessRecordCount(void);
WINSYS_API bool WinSysHeadlessRecordAt(uint32_t index, WsRECORD* entry);
WINSYS_API void WinSysHeadlessRecordClear(void);

// Live facts the record also answers.
typedef struct WsCURSORINFO {
  bool alive;
  int32_t role;        // the system role, or 0 for a cursor made from an image
  int32_t width, height, hotX, hotY;
} WsCURSORINFO;
WINSYS_API bool WinSysHeadlessCursorInfo(WsHCURSOR cursor, WsCURSORINFO* info);
// The cursor last set while the pointer was over the window.
WINSYS_API WsHCURSOR WinSysHeadlessCursorOf(WsHWND hwnd);
typedef struct WsPOINTERSTATE {
  int32_t showCount;
  bool clipped;
  WsRECT clip;
  uint32_t warps;
  uint32_t userMoves;  // injected motion, never warps
} WsPOINTERSTATE;
WINSYS_API void WinSysHeadlessPointerState(WsPOINTERSTATE* state);
// The resolutions granted and not yet ended (with repeats), up to capacity; answers the count.
WINSYS_API uint32_t WinSysHeadlessActiveResolutions(uint32_t* ms, uint32_t capacity);
// Messages queued for a window (NULL: every message of the calling thread's queue) in a range
// (0, 0: all).
WINSYS_API uint32_t WinSysHeadlessQueuedCount(WsHWND hwnd, uint32_t first, uint32_t last);

#ifdef __cplusplus
}
#endif
