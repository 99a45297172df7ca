#pragma once
// The window system: one per process, linked as Shared/WinSys_x64.so. A C-shaped API of opaque
// handles and plain structs; nothing of C++, pixman or xcb crosses it. Every name carries a
// Ws/WinSys prefix so it cannot meet anything else in a host process.
//
// A failing call answers its failure value (0, NULL or false), sets the thread's error code
// (WsGetLastError) and writes one debug line. Windows, capture, hooks and queues belong to the
// thread that made them; posting works from any thread.

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(WINSYS_BUILDING)
#define WINSYS_API __attribute__((visibility("default")))
#else
#define WINSYS_API
#endif

// ---- Handles: a type tag, an index and a generation, never reused while a caller may hold one.
typedef struct WsWindow_* WsHWND;
typedef struct WsRegion_* WsHRGN;
typedef struct WsDC_* WsHDC;
typedef struct WsCursor_* WsHCURSOR;
typedef struct WsTimer_* WsHTIMER;
typedef struct WsHook_* WsHHOOK;
typedef struct WsDrop_* WsHDROP;
typedef void* WsHINSTANCE;  // a module instance: the base address dladdr reports

typedef uintptr_t WsWPARAM;
typedef intptr_t WsLPARAM;
typedef intptr_t WsLRESULT;

typedef struct WsPOINT { int32_t x, y; } WsPOINT;
typedef struct WsSIZE { int32_t cx, cy; } WsSIZE;
// Half-open: right and bottom lie outside.
typedef struct WsRECT { int32_t left, top, right, bottom; } WsRECT;

// ---- Errors (WsGetLastError)
enum {
  WsERROR_SUCCESS = 0,
  WsERROR_ACCESS_DENIED = 5,          // wrong thread (a cross-thread send, another's capture)
  WsERROR_INVALID_HANDLE = 6,
  WsERROR_NOT_ENOUGH_MEMORY = 8,
  WsERROR_NOT_SUPPORTED = 50,
  WsERROR_INVALID_PARAMETER = 87,
  WsERROR_BUSY = 170,                 // deleting a timer with wait from inside its own routine
  WsERROR_ALREADY_INITIALIZED = 1247, // the backend was chosen already
  WsERROR_INVALID_WINDOW_HANDLE = 1400,
  WsERROR_CLASS_ALREADY_EXISTS = 1410,
  WsERROR_CLASS_DOES_NOT_EXIST = 1411,
  WsERROR_CLASS_HAS_WINDOWS = 1412,
};

// ---- Messages
enum {
  WsWM_NULL = 0,
  WsWM_CREATE = 1,
  WsWM_DESTROY = 2,
  WsWM_MOVE = 3,
  WsWM_SIZE = 5,
  WsWM_ACTIVATE = 6,
  WsWM_SETFOCUS = 7,
  WsWM_KILLFOCUS = 8,
  WsWM_ENABLE = 10,
  WsWM_PAINT = 15,
  WsWM_CLOSE = 16,
  WsWM_QUIT = 18,
  WsWM_ERASEBKGND = 20,
  WsWM_SHOWWINDOW = 24,
  WsWM_ACTIVATEAPP = 28,
  WsWM_SETCURSOR = 32,
  WsWM_HELP = 83,  // a request for help on what has the keyboard
  WsWM_CONTEXTMENU = 123,
  WsWM_DISPLAYCHANGE = 126,
  WsWM_NCDESTROY = 130,
  WsWM_NCHITTEST = 132,
  WsWM_NCACTIVATE = 134,   // wParam: 1 the window looks active, 0 inactive
  WsWM_NCLBUTTONDOWN = 161,  // a press on a frame: wParam the hit code, lParam the screen point
  WsWM_NCRBUTTONDOWN = 164,
  WsWM_NCMBUTTONDOWN = 167,
  WsWM_KEYDOWN = 256,
  WsWM_KEYUP = 257,
  WsWM_CHAR = 258,
  WsWM_DEADCHAR = 259,
  WsWM_SYSKEYDOWN = 260,
  WsWM_SYSKEYUP = 261,
  WsWM_COMMAND = 273,  // a menu command: its number in the low word of wParam
  WsWM_GESTURENOTIFY = 282,  // which gestures a touch may make here (see Gestures)
  WsWM_MOUSEMOVE = 512,
  WsWM_LBUTTONDOWN = 513,
  WsWM_LBUTTONUP = 514,
  WsWM_LBUTTONDBLCLK = 515,
  WsWM_RBUTTONDOWN = 516,
  WsWM_RBUTTONUP = 517,
  WsWM_RBUTTONDBLCLK = 518,
  WsWM_MBUTTONDOWN = 519,
  WsWM_MBUTTONUP = 520,
  WsWM_MBUTTONDBLCLK = 521,
  WsWM_MOUSEWHEEL = 522,
  WsWM_XBUTTONDOWN = 523,
  WsWM_XBUTTONUP = 524,
  WsWM_XBUTTONDBLCLK = 525,
  WsWM_MOUSEHWHEEL = 526,
  WsWM_PARENTNOTIFY = 528,
  WsWM_CAPTURECHANGED = 533,
  WsWM_DROPFILES = 563,
  WsWM_TOUCH = 576,
  WsWM_MOUSELEAVE = 675,
  WsWM_TABLET_QUERYSYSTEMGESTURESTATUS = 716,
  WsWM_GESTURE = 793,
  WsWM_DISPLAYLOST = 1022,  // the display connection was lost (WinSysDisplayStatus); wParam: its number
  WsWM_USER = 1024,       // private messages from here; 1388 stays free
  WsWM_APP = 0x8000,      // application messages from here
  WsWM_TIMERTICK = 36860, // the timer windows' tick
  WsWM_NOTIFYBASE = 0xB000,
  WsWM_KEYFIRST = WsWM_KEYDOWN,
  WsWM_KEYLAST = WsWM_SYSKEYUP,
  WsWM_MOUSEFIRST = WsWM_MOUSEMOVE,
  WsWM_MOUSELAST = WsWM_MOUSEHWHEEL,
};

// Mouse-message wParam flags, and WsGetKeyState / injection modifiers.
enum {
  WsMK_LBUTTON = 0x01, WsMK_RBUTTON = 0x02, WsMK_SHIFT = 0x04, WsMK_CONTROL = 0x08,
  WsMK_MBUTTON = 0x10, WsMK_XBUTTON1 = 0x20, WsMK_XBUTTON2 = 0x40,
  WsMK_ALT = 0x1000,  // our own: Alt held (key messages become system keys)
};

// Key codes by role.
enum {
  WsVK_LBUTTON = 1, WsVK_RBUTTON = 2, WsVK_MBUTTON = 4, WsVK_XBUTTON1 = 5, WsVK_XBUTTON2 = 6,
  WsVK_BACK = 8, WsVK_TAB = 9, WsVK_RETURN = 13, WsVK_SHIFT = 16, WsVK_CONTROL = 17,
  WsVK_MENU = 18, WsVK_ESCAPE = 27, WsVK_SPACE = 32, WsVK_PRIOR = 33, WsVK_NEXT = 34,
  WsVK_END = 35, WsVK_HOME = 36, WsVK_LEFT = 37, WsVK_UP = 38, WsVK_RIGHT = 39, WsVK_DOWN = 40,
  WsVK_INSERT = 45, WsVK_DELETE = 46, WsVK_0 = 48, WsVK_A = 65, WsVK_F1 = 112,
  WsVK_LSHIFT = 160, WsVK_RSHIFT = 161, WsVK_LCONTROL = 162, WsVK_RCONTROL = 163,
  WsVK_LMENU = 164, WsVK_RMENU = 165,
};

// Hit-test answers (WM_NCHITTEST, WsSendHitTest).
enum {
  WsHT_ERROR = -2, WsHT_TRANSPARENT = -1, WsHT_NOWHERE = 0, WsHT_CLIENT = 1,
  WsHT_LEFT = 10, WsHT_RIGHT = 11, WsHT_TOP = 12, WsHT_TOPLEFT = 13, WsHT_TOPRIGHT = 14,
  WsHT_BOTTOM = 15, WsHT_BOTTOMLEFT = 16, WsHT_BOTTOMRIGHT = 17,
};

// A queued or dispatched message. time is the tick count, pt the pointer in screen pixels when
// the message was made, extraInfo the pen/touch signature of the input that made it.
typedef struct WsMSG {
  WsHWND hwnd;
  uint32_t message;
  WsWPARAM wParam;
  WsLPARAM lParam;
  uint32_t time;
  WsPOINT pt;
  uintptr_t extraInfo;
} WsMSG;

// Packs and unpacks the signed 16-bit x/y of mouse lParams.
#define WsMAKELPARAM(x, y) ((WsLPARAM)(((uint32_t)(uint16_t)(int16_t)(x)) | (((uint32_t)(uint16_t)(int16_t)(y)) << 16)))
#define WsGET_X_LPARAM(l) ((int32_t)(int16_t)((uint32_t)(l) & 0xFFFF))
#define WsGET_Y_LPARAM(l) ((int32_t)(int16_t)(((uint32_t)(l) >> 16) & 0xFFFF))
// A wheel's wParam: the MK_ flags in the low word, the signed delta (120 per notch) above.
#define WsGET_WHEEL_DELTA(w) ((int32_t)(int16_t)(((uint32_t)(w) >> 16) & 0xFFFF))
enum { WsWHEEL_DELTA = 120 };

typedef WsLRESULT (*WsWNDPROC)(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);

// ---- Backend and process
typedef enum WsBackend { WsBackendAuto = 0, WsBackendHeadless = 1, WsBackendX11 = 2 } WsBackend;
// Chooses the backend before anything else used the window system; fails once one is chosen.
// Without a call: headless when STERVANE_HEADLESS=1, X11 when DISPLAY is set, else headless.
WINSYS_API bool WinSysSelectBackend(WsBackend backend);
// The backend in use (chosen now if nothing chose one yet).
WINSYS_API WsBackend WinSysGetBackend(void);
// Connects to the display now rather than at the first real window; headless answers true.
WINSYS_API bool WinSysOpenDisplay(void);
// The display connection. X11 connects at the first real window shown or embedded (or at
// WinSysOpenDisplay). When the server goes away or closes us, the pump notices it (every
// WinSysProcessDue, wait and get reads the connection first), writes a debug line, and posts
// WsWM_DISPLAYLOST (wParam: the loss's number, from 1) once to every top-level, popup,
// message-only and embedded window; the windows live on, shown nowhere. The next window shown
// or embedded connects again (a failed try is repeated at most every 250 ms, except by
// WinSysOpenDisplay and embedding, which always try).
typedef enum WsDisplayStatus {
  WsDisplayNone = 0,         // headless, or not connected yet
  WsDisplayOpen = 1,
  WsDisplayUnreachable = 2,  // connecting failed: no DISPLAY, or no server there
  WsDisplayLost = 3,         // the connection was lost, and no try since has connected
} WsDisplayStatus;
WINSYS_API WsDisplayStatus WinSysDisplayStatus(void);
WINSYS_API uint32_t WsGetLastError(void);
WINSYS_API void WsSetLastError(uint32_t error);
WINSYS_API uint32_t WsGetCurrentThreadId(void);

// Debug output: one line per call, to the sink when one is set; without one (or after NULL),
// to stderr only when the environment sets STERVANE_DEBUG, like a debugger's output window:
// a host's stderr is for what its user can act on.
typedef void (*WsDebugSink)(void* context, const char* line);
WINSYS_API void WsSetDebugSink(WsDebugSink sink, void* context);
WINSYS_API void WsOutputDebugString(const char* line);

// ---- Clock: milliseconds, a performance counter of 10^9 per second, message times.
WINSYS_API uint32_t WsGetTickCount(void);
WINSYS_API uint64_t WsGetTickCount64(void);
WINSYS_API bool WsQueryPerformanceCounter(int64_t* count);
WINSYS_API bool WsQueryPerformanceFrequency(int64_t* frequency);
// Timer resolution requests of 1..1000 ms; recorded, they change nothing on Linux.
// Answer 0 when granted, 97 when the value is out of range or was never begun.
enum { WsTIMERR_NOERROR = 0, WsTIMERR_NOCANDO = 97 };
WINSYS_API uint32_t WsTimeBeginPeriod(uint32_t ms);
WINSYS_API uint32_t WsTimeEndPeriod(uint32_t ms);
WINSYS_API void WsTimeGetDevCaps(uint32_t* minimumMs, uint32_t* maximumMs);

// ---- Timer queue: one thread runs every routine. A routine may change its own timer.
typedef void (*WsTIMERROUTINE)(void* parameter);
// First run after dueMs, then every periodMs (0: once).
WINSYS_API WsHTIMER WsCreateTimerQueueTimer(WsTIMERROUTINE routine, void* parameter,
                                            uint32_t dueMs, uint32_t periodMs);
// The next run comes dueMs from now, then every periodMs.
WINSYS_API bool WsChangeTimerQueueTimer(WsHTIMER timer, uint32_t dueMs, uint32_t periodMs);
typedef enum WsTimerWait { WsTimerNoWait = 0, WsTimerWaitForRoutine = 1 } WsTimerWait;
// With WsTimerWaitForRoutine, returns after a running routine has returned; from inside the
// timer's own routine that refuses (WsERROR_BUSY).
WINSYS_API bool WsDeleteTimerQueueTimer(WsHTIMER timer, WsTimerWait wait);

// ---- Classes, keyed by (module instance, name).
enum { WsCS_VREDRAW = 1, WsCS_HREDRAW = 2, WsCS_DBLCLKS = 8 };
typedef struct WsWNDCLASS {
  uint32_t style;
  WsWNDPROC procedure;
  WsHINSTANCE instance;  // NULL: the module that holds the procedure
  const char* className;
  WsHCURSOR cursor;      // NULL: the class leaves the cursor alone
} WsWNDCLASS;
// The module that holds an address (a function or a static of the caller).
WINSYS_API WsHINSTANCE WsGetModuleInstance(const void* addressInModule);
WINSYS_API bool WsRegisterClass(const WsWNDCLASS* windowClass);
// Fails while windows of the class live.
WINSYS_API bool WsUnregisterClass(const char* className, WsHINSTANCE instance);
// Fills the class's facts (procedure, style, cursor); false when there is no such class.
WINSYS_API bool WsGetClassInfo(WsHINSTANCE instance, const char* className, WsWNDCLASS* windowClass);
WINSYS_API bool WsSetClassCursor(WsHWND hwnd, WsHCURSOR cursor);

// ---- Windows
typedef enum WsWindowKind {
  WsKindTopLevel = 0,
  WsKindChild = 1,
  WsKindPopup = 2,    // on top, shown without activation
  WsKindMessage = 3,  // never visible, hit or painted
  WsKindForeign = 4,  // another program's window (WsWrapForeignWindow)
} WsWindowKind;
enum {
  WsWS_VISIBLE = 0x10000000, WsWS_DISABLED = 0x08000000,
  WsWS_CLIPSIBLINGS = 0x04000000, WsWS_CLIPCHILDREN = 0x02000000,
};
enum { WsWS_EX_TOPMOST = 0x8, WsWS_EX_TRANSPARENT = 0x20, WsWS_EX_OWNFRAME = 0x100, WsWS_EX_LAYERED = 0x80000 };
// WsWS_EX_TRANSPARENT is click-through: routing skips the window. WsWS_EX_OWNFRAME: a top-level
// that draws its own frame and moves and sizes itself; a window manager decorates it with nothing.

typedef struct WsCREATEWINDOW {
  WsHINSTANCE instance;   // the class's module; NULL looks the name up in every module
  const char* className;
  const char* title;      // UTF-8, may be NULL
  WsWindowKind kind;
  uint32_t style;
  uint32_t exStyle;
  int32_t x, y, width, height;  // children: in the parent's client; others: screen
  WsHWND parent;          // children: required; popups and top-levels: the owner, may be NULL
  intptr_t id;
  void* createParam;      // WM_CREATE's lParam
} WsCREATEWINDOW;
// Sends WM_CREATE; a handler answering -1 destroys the window and the call fails.
WINSYS_API WsHWND WsCreateWindow(const WsCREATEWINDOW* options);
// A handle for another program's window (an X window id); its messages go to the record.
WINSYS_API WsHWND WsWrapForeignWindow(uint64_t foreignId);
WINSYS_API uint64_t WsGetForeignId(WsHWND hwnd);
// The parent hears WM_PARENTNOTIFY first, then the window WM_DESTROY, the children last, and
// WM_NCDESTROY ends it. Capture, focus and its queued messages go with it.
WINSYS_API bool WsDestroyWindow(WsHWND hwnd);
WINSYS_API bool WsIsWindow(WsHWND hwnd);
WINSYS_API bool WsIsWindowVisible(WsHWND hwnd);  // it and every ancestor shown
WINSYS_API bool WsIsWindowEnabled(WsHWND hwnd);
// Answers whether the window was disabled before.
WINSYS_API bool WsEnableWindow(WsHWND hwnd, bool enable);
enum { WsSW_HIDE = 0, WsSW_SHOWNOACTIVATE = 4, WsSW_SHOW = 5, WsSW_SHOWNA = 8 };
// Answers whether the window was visible before.
WINSYS_API bool WsShowWindow(WsHWND hwnd, int32_t command);
enum {
  WsSWP_NOSIZE = 0x1, WsSWP_NOMOVE = 0x2, WsSWP_NOZORDER = 0x4, WsSWP_NOREDRAW = 0x8,
  WsSWP_NOACTIVATE = 0x10, WsSWP_SHOWWINDOW = 0x40, WsSWP_HIDEWINDOW = 0x80,
  WsSWP_NOCOPYBITS = 0x100,
};
#define WsHWND_TOP ((WsHWND)0)
#define WsHWND_BOTTOM ((WsHWND)1)
#define WsHWND_TOPMOST ((WsHWND)-1)
#define WsHWND_NOTOPMOST ((WsHWND)-2)
// Moves, sizes and stacks; what the change uncovers is invalidated.
WINSYS_API bool WsSetWindowPos(WsHWND hwnd, WsHWND insertAfter, int32_t x, int32_t y,
                               int32_t width, int32_t height, uint32_t flags);
WINSYS_API bool WsMoveWindow(WsHWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height,
                             bool repaint);
WINSYS_API bool WsGetWindowRect(WsHWND hwnd, WsRECT* screenRect);
WINSYS_API bool WsGetClientRect(WsHWND hwnd, WsRECT* clientRect);  // frameless: (0, 0, w, h)
WINSYS_API bool WsClientToScreen(WsHWND hwnd, WsPOINT* point);
WINSYS_API bool WsScreenToClient(WsHWND hwnd, WsPOINT* point);
// Maps points from one window's client to another's (NULL: the screen).
WINSYS_API bool WsMapWindowPoints(WsHWND from, WsHWND to, WsPOINT* points, uint32_t count);
WINSYS_API WsHWND WsGetParent(WsHWND hwnd);  // children only; NULL for the others
WINSYS_API WsHWND WsGetOwner(WsHWND hwnd);
WINSYS_API WsHWND WsSetParent(WsHWND hwnd, WsHWND newParent);
enum { WsGW_HWNDFIRST = 0, WsGW_HWNDLAST = 1, WsGW_HWNDNEXT = 2, WsGW_HWNDPREV = 3, WsGW_CHILD = 5 };
// Siblings run top of the stack first.
WINSYS_API WsHWND WsGetWindow(WsHWND hwnd, uint32_t command);
WINSYS_API WsHWND WsGetRootWindow(WsHWND hwnd);  // the top-level or popup it lives in
WINSYS_API bool WsIsChild(WsHWND parent, WsHWND hwnd);
WINSYS_API WsWindowKind WsGetWindowKind(WsHWND hwnd);
WINSYS_API uint32_t WsGetWindowThreadId(WsHWND hwnd);
enum { WsGWLP_WNDPROC = -4, WsGWLP_ID = -12, WsGWL_STYLE = -16, WsGWL_EXSTYLE = -20, WsGWLP_USERDATA = -21 };
// Answers the previous value. Styles set here take effect at once (visible, disabled included).
WINSYS_API intptr_t WsSetWindowLongPtr(WsHWND hwnd, int32_t index, intptr_t value);
WINSYS_API intptr_t WsGetWindowLongPtr(WsHWND hwnd, int32_t index);
WINSYS_API bool WsSetWindowText(WsHWND hwnd, const char* text);
// Copies at most capacity - 1 bytes and a terminating zero; answers the full length.
WINSYS_API uint32_t WsGetWindowText(WsHWND hwnd, char* text, uint32_t capacity);
// Layered top-levels and popups: the whole window at alpha 0..255.
WINSYS_API bool WsSetLayeredWindowAttributes(WsHWND hwnd, uint8_t alpha);
WINSYS_API bool WsGetLayeredWindowAttributes(WsHWND hwnd, uint8_t* alpha);
// The window's shape (client coordinates; NULL: none). The window owns the region afterwards.
WINSYS_API bool WsSetWindowRgn(WsHWND hwnd, WsHRGN region, bool redraw);
// The bounds of the window's shape (client coordinates) and its complexity; WsRGN_ERROR when the
// window has none.
WINSYS_API int32_t WsGetWindowRgnBox(WsHWND hwnd, WsRECT* box);

// The default procedure handles every role: hit tests, cursors, wheel and context menu to the
// parent, painting that validates, close that destroys.
WINSYS_API WsLRESULT WsDefWindowProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
WINSYS_API WsLRESULT WsCallWindowProc(WsWNDPROC procedure, WsHWND hwnd, uint32_t message,
                                      WsWPARAM wParam, WsLPARAM lParam);

// Focus and activation (per thread).
WINSYS_API WsHWND WsSetFocus(WsHWND hwnd);  // answers the previous focus
WINSYS_API WsHWND WsGetFocus(void);
WINSYS_API WsHWND WsSetActiveWindow(WsHWND hwnd);
WINSYS_API WsHWND WsGetActiveWindow(void);
WINSYS_API bool WsIsApplicationActive(void);

// The topmost visible, enabled-or-not, hit window under a screen point, as routing sees it.
WINSYS_API WsHWND WsWindowFromPoint(WsPOINT screenPoint);

// ---- Messages and queues: one queue per thread. Out in this order: posted messages, input,
// WM_PAINT (made when taken), WM_QUIT (only when nothing else is posted).
// Posting works from any thread; NULL posts to the calling thread's queue.
WINSYS_API bool WsPostMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
WINSYS_API bool WsPostThreadMessage(uint32_t threadId, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
WINSYS_API void WsPostQuitMessage(int32_t exitCode);
// A direct call on the window's thread; refused across threads. A dead window answers 0.
WINSYS_API WsLRESULT WsSendMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
enum { WsPM_NOREMOVE = 0, WsPM_REMOVE = 1 };
// Filters by window (NULL: any, thread messages too) and range (0, 0: all); never blocks.
WINSYS_API bool WsPeekMessage(WsMSG* message, WsHWND hwnd, uint32_t first, uint32_t last, uint32_t remove);
// Blocks until a message comes; answers 0 for WM_QUIT, -1 on error, else 1.
WINSYS_API int32_t WsGetMessage(WsMSG* message, WsHWND hwnd, uint32_t first, uint32_t last);
// Waits up to timeoutMs (UINT32_MAX: forever) for work on this thread's queue.
WINSYS_API bool WsWaitMessage(uint32_t timeoutMs);
// Runs hooks and the window procedure; posted messages to dead windows answer 0.
WINSYS_API WsLRESULT WsDispatchMessage(const WsMSG* message);
// The time, pointer and extra information of the message most recently taken on this thread.
WINSYS_API uint32_t WsGetMessageTime(void);
WINSYS_API WsPOINT WsGetMessagePos(void);
WINSYS_API uintptr_t WsGetMessageExtraInfo(void);
// Dispatches everything due on the calling thread without blocking; answers whether a quit was
// taken (its exit code into *exitCode when not NULL). A plug-in's host pumps with this.
WINSYS_API bool WinSysProcessDue(int32_t* exitCode);
// Readable while the calling thread's queue has work, a timer posted, or the display has input.
// Owned by the window system; poll it, never read or close it.
WINSYS_API int WinSysEventFd(void);

// ---- Touch. Every window hears WM_TOUCH: the low word of wParam counts the inputs, lParam is a
// handle to read them with, closed by WsCloseTouchInputHandle (the default procedure closes it).
// Each message repeats every contact still on the window, changed or not, so a receiver always
// sees the whole hand. The first contact to go down on a window with none is primary for its
// whole life, and it also drives the pointer: mouse messages whose extra information carries
// WsMI_SIGNATURE, with WsMI_TOUCH unless the input came from a pen.
typedef struct WsTouchInput_* WsHTOUCHINPUT;
enum {
  WsTOUCHEVENTF_MOVE = 0x1, WsTOUCHEVENTF_DOWN = 0x2, WsTOUCHEVENTF_UP = 0x4, WsTOUCHEVENTF_INRANGE = 0x8,
  WsTOUCHEVENTF_PRIMARY = 0x10, WsTOUCHEVENTF_NOCOALESCE = 0x20, WsTOUCHEVENTF_PEN = 0x40,
  WsTOUCHEVENTF_PALM = 0x80,
};
enum { WsTOUCHINPUTMASKF_CONTACTAREA = 0x4 };
enum { WsMI_SIGNATURE = 0xFF515700u, WsMI_SIGNATURE_MASK = 0xFFFFFF00u, WsMI_TOUCH = 0x80u };
typedef struct WsTOUCHINPUT {
  int32_t x, y;                   // screen, in hundredths of a physical pixel
  uint32_t id;                    // the contact's, unique while it lasts
  uint32_t flags;                 // WsTOUCHEVENTF_
  uint32_t mask;                  // WsTOUCHINPUTMASKF_: which optional fields are valid
  uint32_t time;                  // the tick count
  uintptr_t extraInfo;            // the signature its mouse messages carry
  uint32_t cxContact, cyContact;  // the contact's size in hundredths, with the CONTACTAREA mask
} WsTOUCHINPUT;
// Copies count inputs (size is sizeof(WsTOUCHINPUT)); false for a closed handle or a count
// above the message's.
WINSYS_API bool WsGetTouchInputInfo(WsHTOUCHINPUT input, uint32_t count, WsTOUCHINPUT* inputs, int32_t size);
WINSYS_API bool WsCloseTouchInputHandle(WsHTOUCHINPUT input);

// ---- Gestures, recognised over each window's touch batches and sent after them as
// WM_GESTURE: wParam the gesture's id, lParam a handle to read it with, closed by
// WsCloseGestureInfoHandle (the default procedure closes it too). Zoom, rotate and pan follow two
// fingers: the first to pass its threshold (the spread changes by 8 pixels, the angle by 0.14
// radians, the midpoint moves 8 pixels) begins, updates while both stay, and ends when one
// lifts. Two fingers down within 150 ms of each other and both lifted within 300 ms of the
// second, neither having moved 8 pixels nor begun a gesture, are a two-finger tap; a finger held
// still for 150 ms and another tapping beside it (down and up within 300 ms) a press-and-tap.
// At a primary contact's down the window is asked WM_TABLET_QUERYSYSTEMGESTURESTATUS (lParam
// the screen point); unless it answers WsTABLET_DISABLE_PRESSANDHOLD, a contact held within 8
// pixels for 1000 ms and lifted alone becomes a right click after its release. At the same down
// the window is asked WM_GESTURENOTIFY (lParam the screen point) and answers the WsGC_ gestures
// it turns off until its last finger lifts; the default procedure turns none off. Gestures
// injected headless are sent as they are.
enum {
  WsGID_ZOOM = 259, WsGID_PAN = 260, WsGID_ROTATE = 261, WsGID_TWOFINGERTAP = 262, WsGID_PRESSANDTAP = 263,
};
enum { WsGF_BEGIN = 0x1, WsGF_END = 0x4 };
enum { WsTABLET_DISABLE_PRESSANDHOLD = 0x1 };
enum {
  WsGC_ZOOM = 0x1, WsGC_PAN = 0x2, WsGC_ROTATE = 0x4, WsGC_TWOFINGERTAP = 0x8, WsGC_PRESSANDTAP = 0x10,
  WsGC_ALLGESTURES = 0x1F,
};
typedef struct WsGestureInfo_* WsHGESTUREINFO;
typedef struct WsGESTUREINFO {
  uint32_t id;        // WsGID_
  uint32_t flags;     // WsGF_BEGIN on the first event, WsGF_END on the last (both for taps)
  WsPOINT location;   // screen: the fingers' midpoint; the held finger for press-and-tap
  int32_t distance;   // zoom, two-finger tap: between the fingers; press-and-tap: to the tap
  double angle;       // rotate: radians turned since the beginning, counter-clockwise positive
} WsGESTUREINFO;
WINSYS_API bool WsGetGestureInfo(WsHGESTUREINFO gesture, WsGESTUREINFO* info);
WINSYS_API bool WsCloseGestureInfoHandle(WsHGESTUREINFO gesture);

// ---- Regions. Combining answers WsRGN_ERROR, WsNULLREGION, WsSIMPLEREGION or WsCOMPLEXREGION.
enum { WsRGN_ERROR = 0, WsNULLREGION = 1, WsSIMPLEREGION = 2, WsCOMPLEXREGION = 3 };
enum { WsRGN_AND = 1, WsRGN_OR = 2, WsRGN_XOR = 3, WsRGN_DIFF = 4, WsRGN_COPY = 5 };
WINSYS_API WsHRGN WsCreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
WINSYS_API WsHRGN WsCreateRectRgnIndirect(const WsRECT* rect);
// The union of count rectangles.
WINSYS_API WsHRGN WsCreateRgnFromRects(const WsRECT* rects, uint32_t count);
WINSYS_API bool WsDeleteRgn(WsHRGN region);
// destination = a MODE b (b unused for COPY); destination may be a or b.
WINSYS_API int32_t WsCombineRgn(WsHRGN destination, WsHRGN a, WsHRGN b, int32_t mode);
WINSYS_API bool WsSetRectRgn(WsHRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom);
WINSYS_API int32_t WsOffsetRgn(WsHRGN region, int32_t dx, int32_t dy);
WINSYS_API int32_t WsGetRgnBox(WsHRGN region, WsRECT* box);
WINSYS_API bool WsPtInRegion(WsHRGN region, int32_t x, int32_t y);
WINSYS_API bool WsRectInRegion(WsHRGN region, const WsRECT* rect);  // any overlap
WINSYS_API bool WsEqualRgn(WsHRGN a, WsHRGN b);
// Copies up to capacity of the region's bands of rectangles (top to bottom, left to right);
// answers how many there are.
WINSYS_API uint32_t WsGetRegionRects(WsHRGN region, WsRECT* rects, uint32_t capacity);

// ---- Update regions and painting
// Invalidates a client rectangle (NULL: all). Children without their parent's clip-children
// style are included. erase asks for WM_ERASEBKGND at the next begin-paint.
WINSYS_API bool WsInvalidateRect(WsHWND hwnd, const WsRECT* rect, bool erase);
WINSYS_API bool WsInvalidateRgn(WsHWND hwnd, WsHRGN region, bool erase);
WINSYS_API bool WsValidateRect(WsHWND hwnd, const WsRECT* rect);
WINSYS_API bool WsValidateRgn(WsHWND hwnd, WsHRGN region);
enum {
  WsRDW_INVALIDATE = 0x1, WsRDW_ERASE = 0x4, WsRDW_VALIDATE = 0x8, WsRDW_NOERASE = 0x20,
  WsRDW_NOCHILDREN = 0x40, WsRDW_ALLCHILDREN = 0x80, WsRDW_UPDATENOW = 0x100,
};
WINSYS_API bool WsRedrawWindow(WsHWND hwnd, const WsRECT* rect, WsHRGN region, uint32_t flags);
WINSYS_API bool WsGetUpdateRect(WsHWND hwnd, WsRECT* rect);
WINSYS_API int32_t WsGetUpdateRgn(WsHWND hwnd, WsHRGN region);
// Sends WM_PAINT now when the window (or a child) has an update region.
WINSYS_API bool WsUpdateWindow(WsHWND hwnd);
// Holds (hold true) or lets go of (false) the painting of the window and its children while a
// batch of changes is made: update regions gather, but no WM_PAINT comes out of the queue and
// WsUpdateWindow paints nothing until every hold is let go. Holds count; answers the count now,
// or -1 for a window that is not the calling thread's.
WINSYS_API int32_t WsHoldUpdates(WsHWND hwnd, bool hold);
// The client area inside every ancestor's, less the siblings above and the children (each by
// its clip style) and whatever lies outside the shape; in the window's client coordinates.
WINSYS_API int32_t WsGetSystemVisibleRgn(WsHWND hwnd, WsHRGN region);

typedef struct WsPAINTSTRUCT {
  WsHDC hdc;
  bool erase;     // true when WM_ERASEBKGND was not handled (answered 0)
  WsRECT paint;   // the box of the clip region
} WsPAINTSTRUCT;
// Erases when pending (WM_ERASEBKGND), clips to update ∩ visible, and validates.
WINSYS_API WsHDC WsBeginPaint(WsHWND hwnd, WsPAINTSTRUCT* paint);
// Presents the changed area once for a real window.
WINSYS_API bool WsEndPaint(WsHWND hwnd, const WsPAINTSTRUCT* paint);
enum { WsSW_SCROLLCHILDREN = 0x1, WsSW_INVALIDATE = 0x2, WsSW_ERASE = 0x4 };
// Scrolls the pixels of scroll (NULL: the client) within clip (NULL: the client), carries the
// update region along, and answers what was uncovered in updateRegion / updateRect (either
// may be NULL). Answers a region complexity.
WINSYS_API int32_t WsScrollWindowEx(WsHWND hwnd, int32_t dx, int32_t dy, const WsRECT* scroll,
                                    const WsRECT* clip, WsHRGN updateRegion, WsRECT* updateRect,
                                    uint32_t flags);

// ---- Device contexts. Colours are 32-bit premultiplied ARGB (0xAARRGGBB).
typedef struct WsBUFFER {
  uint32_t* bits;   // top row first
  int32_t width, height;
  int32_t stride;   // bytes per row
} WsBUFFER;
// A context on a window, drawing into its real ancestor's store, clipped to what is visible.
WINSYS_API WsHDC WsGetDC(WsHWND hwnd);
WINSYS_API bool WsReleaseDC(WsHWND hwnd, WsHDC hdc);
// A context on a caller's 32-bit premultiplied buffer, which must outlive it.
WINSYS_API WsHDC WsCreateBufferDC(const WsBUFFER* buffer);
WINSYS_API bool WsDeleteDC(WsHDC hdc);
WINSYS_API WsHWND WsWindowFromDC(WsHDC hdc);
// The pixels a context draws into (a window's store, or the caller's buffer) and where the
// context's (0, 0) lies in them. NULL bits: nothing to draw into (message-only, headless hidden).
WINSYS_API bool WsGetDCBuffer(WsHDC hdc, WsBUFFER* buffer, WsPOINT* origin);
WINSYS_API bool WsSetViewportOrgEx(WsHDC hdc, int32_t x, int32_t y, WsPOINT* previous);
WINSYS_API bool WsOffsetViewportOrgEx(WsHDC hdc, int32_t dx, int32_t dy, WsPOINT* previous);
WINSYS_API bool WsGetViewportOrgEx(WsHDC hdc, WsPOINT* origin);
// The clip region in the context's coordinates. Selecting copies; NULL removes the clip.
WINSYS_API int32_t WsSelectClipRgn(WsHDC hdc, WsHRGN region);
WINSYS_API int32_t WsIntersectClipRect(WsHDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
WINSYS_API int32_t WsExcludeClipRect(WsHDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
WINSYS_API int32_t WsGetClipBox(WsHDC hdc, WsRECT* box);
// Copies the effective clip (user clip ∩ visible) into region; answers a complexity.
WINSYS_API int32_t WsGetClipRgn(WsHDC hdc, WsHRGN region);
// Saves origin and clip; answers the new depth. Restore takes a depth, or -n for n levels up.
WINSYS_API int32_t WsSaveDC(WsHDC hdc);
WINSYS_API bool WsRestoreDC(WsHDC hdc, int32_t saved);
WINSYS_API bool WsFillRect(WsHDC hdc, const WsRECT* rect, uint32_t color);
WINSYS_API bool WsFillRgn(WsHDC hdc, WsHRGN region, uint32_t color);
// Copies pixels (overlap allowed, also within one context).
WINSYS_API bool WsBitBlt(WsHDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                         WsHDC source, int32_t sourceX, int32_t sourceY);
// Source-over blend with a constant alpha 0..255; perPixelAlpha uses the source's alpha too,
// otherwise the source counts as opaque.
WINSYS_API bool WsAlphaBlend(WsHDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                             WsHDC source, int32_t sourceX, int32_t sourceY, uint8_t constantAlpha,
                             bool perPixelAlpha);
// Scrolls the pixels of scroll within clip (NULLs: everything) and answers what was uncovered.
WINSYS_API bool WsScrollDC(WsHDC hdc, int32_t dx, int32_t dy, const WsRECT* scroll, const WsRECT* clip,
                           WsHRGN updateRegion, WsRECT* updateRect);

// ---- Input, capture, keyboard
// Capture is per thread; answers the previous capture. The loser hears WM_CAPTURECHANGED, also
// when it is hidden or destroyed.
WINSYS_API WsHWND WsSetCapture(WsHWND hwnd);
WINSYS_API bool WsReleaseCapture(void);
WINSYS_API WsHWND WsGetCapture(void);
// An open menu's hold on input: what no window of ours would take goes to the grab window
// (moves and presses over other programs or the desktop, keys while none of ours has the focus),
// and with a display the pointer and keyboard are grabbed for it with owner events on. A grab
// another program holds is retried for up to 200 ms; false when it is refused (the window then
// hears only what reaches our windows). Ungrabbing another window than the grab does nothing.
WINSYS_API bool WsGrabInput(WsHWND hwnd);
WINSYS_API void WsUngrabInput(WsHWND hwnd);
enum { WsTME_LEAVE = 0x2, WsTME_CANCEL = 0x80000000u };
// One WM_MOUSELEAVE when the pointer leaves the window (asked again after each one).
WINSYS_API bool WsTrackMouseEvent(WsHWND hwnd, uint32_t flags);
// Bit 15 (the result negative): held; bit 0: toggled. As of the message last taken.
WINSYS_API int16_t WsGetKeyState(int32_t virtualKey);
// As of now.
WINSYS_API int16_t WsGetAsyncKeyState(int32_t virtualKey);
// Double-click and drag metrics come from the screen facts (WsGetScreen).

// ---- Cursors: system roles, and cursors from pixels with a mask and a hot spot. WM_SETCURSOR
// goes out on every move; the default asks the parent, then sets the class cursor if any.
enum {
  WsIDC_ARROW = 32512, WsIDC_IBEAM = 32513, WsIDC_WAIT = 32514, WsIDC_CROSS = 32515,
  WsIDC_UPARROW = 32516, WsIDC_SIZENWSE = 32642, WsIDC_SIZENESW = 32643, WsIDC_SIZEWE = 32644,
  WsIDC_SIZENS = 32645, WsIDC_SIZEALL = 32646, WsIDC_NO = 32648, WsIDC_HAND = 32649,
  WsIDC_APPSTARTING = 32650, WsIDC_HELP = 32651,
};
// The shared cursor of a role; never destroyed.
WINSYS_API WsHCURSOR WsLoadCursor(int32_t role);
typedef struct WsCURSORIMAGE {
  int32_t width, height;
  const uint32_t* pixels;  // premultiplied ARGB, width * height, top row first
  const uint8_t* mask;     // width * height bytes, non-zero where the cursor shows; NULL: alpha
  int32_t hotX, hotY;      // inside the image
} WsCURSORIMAGE;
WINSYS_API WsHCURSOR WsCreateCursorFromImage(const WsCURSORIMAGE* image);
// A cursor drawn the first time it is needed (set, or its facts asked), not when it is made:
// draw(context, cursor) then runs once, on that thread, and hands the image over with
// WsSetCursorImage. A draw that hands nothing leaves an empty cursor: the default shows.
typedef void (*WsCursorDrawer)(void* context, WsHCURSOR cursor);
WINSYS_API WsHCURSOR WsCreateDrawnCursor(WsCursorDrawer draw, void* context);
// Only from the cursor's own draw; the image is copied.
WINSYS_API bool WsSetCursorImage(WsHCURSOR cursor, const WsCURSORIMAGE* image);
WINSYS_API bool WsDestroyCursor(WsHCURSOR cursor);
// Answers the previous cursor.
WINSYS_API WsHCURSOR WsSetCursor(WsHCURSOR cursor);
WINSYS_API WsHCURSOR WsGetCursor(void);
// The visibility counter: shown while it is 0 or more. Answers the new count.
WINSYS_API int32_t WsShowCursor(bool show);
WINSYS_API bool WsGetCursorPos(WsPOINT* point);
// A warp: the position reads the new point at once; its motion never counts as user motion.
WINSYS_API bool WsSetCursorPos(int32_t x, int32_t y);
// Binds our own warps to a screen rectangle (NULL: free).
WINSYS_API bool WsClipCursor(const WsRECT* rect);
WINSYS_API bool WsGetClipCursor(WsRECT* rect);

// ---- Hooks (per thread), newest first; removal while one runs is safe.
// The message hook sees each message as it is taken and may change it.
typedef void (*WsMessageHookProc)(void* context, WsMSG* message);
// The mouse hook sees each mouse message before its window; true swallows it.
typedef bool (*WsMouseHookProc)(void* context, const WsMSG* message);
// The idle hook runs when the pump (a removing peek for any window and any message, as
// WsGetMessage and WinSysProcessDue make) finds the queue empty after something was taken: once
// per emptying. The first empty pump after it is set runs it too.
typedef void (*WsIdleHookProc)(void* context);
WINSYS_API WsHHOOK WsSetMessageHook(WsMessageHookProc procedure, void* context);
WINSYS_API WsHHOOK WsSetMouseHook(WsMouseHookProc procedure, void* context);
WINSYS_API WsHHOOK WsSetIdleHook(WsIdleHookProc procedure, void* context);
WINSYS_API bool WsUnhookHook(WsHHOOK hook);

// ---- File drops: WM_DROPFILES carries a WsHDROP as wParam; the window must accept drops.
WINSYS_API bool WsDragAcceptFiles(WsHWND hwnd, bool accept);
// index 0xFFFFFFFF answers the count; otherwise copies the UTF-8 path and answers its length.
WINSYS_API uint32_t WsDragQueryFile(WsHDROP drop, uint32_t index, char* path, uint32_t capacity);
WINSYS_API bool WsDragQueryPoint(WsHDROP drop, WsPOINT* clientPoint);
WINSYS_API void WsDragFinish(WsHDROP drop);

// ---- Screen facts
enum { WsMAX_MONITORS = 8 };
typedef struct WsMONITOR {
  WsRECT bounds;
  WsRECT workArea;
  bool primary;
  // Densities in dots per inch; 0 when unknown.
  float rawDpiX, rawDpiY;
  float effectiveDpiX, effectiveDpiY;
} WsMONITOR;
typedef enum WsDpiAwareness {
  WsDpiAwarenessUnknown = -1,  // the query is missing
  WsDpiUnaware = 0,
  WsDpiAware = 1,
} WsDpiAwareness;
typedef struct WsCOMPOSITOR {
  bool active;     // a compositing manager draws the windows now
  bool hasTiming;
  uint32_t refreshNumerator, refreshDenominator;  // the refresh as a fraction, e.g. 60000/1001
  bool available;  // the display can composite (whether or not a manager runs)
} WsCOMPOSITOR;
// The pointing devices the system has besides a mouse.
typedef struct WsINPUTDEVICES {
  bool integratedTouch;  // a touch screen: a digitizer that touches what it shows
  bool pen;              // a stylus, pen or eraser
  bool tabletPC;         // the system calls itself a tablet computer (never here)
  bool slate;            // used as a slate, not with a keyboard: with integrated touch
  bool docked;           // docked (never here)
  uint32_t maxTouches;   // the most contacts a touch device follows; 0 when unknown
} WsINPUTDEVICES;
typedef struct WsSCREEN {
  int32_t desktopWidth, desktopHeight;
  int32_t ppi;
  WsDpiAwareness awareness;
  bool monitorDensities;       // the system can report per-monitor densities
  uint32_t monitorCount;
  WsMONITOR monitors[WsMAX_MONITORS];
  uint32_t refreshHz;          // the display mode's refresh, or 0
  WsCOMPOSITOR compositor;
  int32_t cursorWidth, cursorHeight;
  bool cursorShadow;
  int32_t dragWidth, dragHeight;
  uint32_t doubleClickMs;
  int32_t doubleClickWidth, doubleClickHeight;
  int32_t wheelLines;          // lines a wheel notch scrolls
  WsINPUTDEVICES input;
  bool provisional;            // headless defaults until the display connects
} WsSCREEN;
WINSYS_API bool WsGetScreen(WsSCREEN* screen);
typedef struct WsCOMPOSITIONTIMING {
  uint32_t refreshNumerator, refreshDenominator;
  int64_t nextVBlank;  // performance-counter units
  int64_t period;      // performance-counter units
} WsCOMPOSITIONTIMING;
// False when the compositor is off or reports no timing.
WINSYS_API bool WsGetCompositionTiming(WsCOMPOSITIONTIMING* timing);
// Run on the thread that changes the screen, after WM_DISPLAYCHANGE went to every top-level,
// popup and message-only window.
typedef void (*WsDisplayListener)(void* context);
WINSYS_API bool WsAddDisplayListener(WsDisplayListener listener, void* context);
WINSYS_API bool WsRemoveDisplayListener(WsDisplayListener listener, void* context);

#ifdef __cplusplus
}
#endif
