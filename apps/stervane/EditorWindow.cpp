/*
 * Opens the display once, then builds a top-level host window whose procedure records why the
 * program should end in a file-wide flag that Closed() and DisplayLost() read. The constructor
 * sends the session's hints to the title, drops error reports once the display is lost, hands the
 * window to the module as the editor's parent and sizes it to the editor. ProcessDue() refits the
 * size after each round of due work until an ending is recorded. The destructor detaches the
 * editor before it destroys the window and unregisters the class.
 */
#include "apps/stervane/EditorWindow.h"

#include <fmt/format.h>

#include <cstdlib>

#include "platform/toolkit/Exceptions.h"

namespace {

constexpr const char* HostClass = "StervaneEditorHost";

enum class TEnding { None, Closed, DisplayLost };
// Written by the procedure and read by the window object; the constructor resets it, so a later
// window starts with no ending.
TEnding Ending = TEnding::None;

// The host window: Escape (passed on by the editor, or its own) and closing end the program, and
// so does the display going away.
WsLRESULT HostProcedure(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if ((Message == WsWM_KEYDOWN && WParam == WsVK_ESCAPE) || Message == WsWM_CLOSE) {
    Ending = TEnding::Closed;
    return 0;
  }
  if (Message == WsWM_DISPLAYLOST) {
    Ending = TEnding::DisplayLost;
    return 0;
  }
  return WsDefWindowProc(Window, Message, WParam, LParam);
}

void UnregisterHostClass() {
  WsUnregisterClass(HostClass, WsGetModuleInstance(reinterpret_cast<const void*>(&HostProcedure)));
}

}  // namespace

std::string TEditorWindow::DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

void TEditorWindow::OpenDisplay() {
  if (DisplayName().empty()) throw Exception("cannot open the editor: there is no X display (DISPLAY is not set)");
  // Selecting X11 can fail when a backend is already chosen; that is accepted only when the chosen
  // one is X11.
  if (!WinSysSelectBackend(WsBackendX11) && WinSysGetBackend() != WsBackendX11)
    throw Exception("cannot open the editor: the window system runs without a display");
  if (!WinSysOpenDisplay())
    throw Exception(fmt::format("cannot open the editor: cannot open the X display \"{}\"", DisplayName()));
}

TEditorWindow::TEditorWindow(TSession& Session) : Session(Session) {
  WsWNDCLASS windowClass{};
  windowClass.className = HostClass;
  windowClass.procedure = HostProcedure;
  if (!WsRegisterClass(&windowClass)) throw Exception("Could not make a window");
  WsCREATEWINDOW options{};
  options.className = HostClass;
  options.title = "Stervane";
  options.kind = WsKindTopLevel;
  options.x = 100;
  options.y = 100;
  options.width = 400;
  options.height = 110;
  Window = WsCreateWindow(&options);
  if (!Window) {
    UnregisterHostClass();
    throw Exception("Could not open a window (is there a display?)");
  }
  Ending = TEnding::None;
  Session.Host().OnHint = [this](int64_t, const std::string& Text) {
    WsSetWindowText(Window, PlainName(Text).c_str());
  };
  // The module's report of a lost display is said once, in the program's own words, at the end.
  Session.Host().OnError = [report = Session.Host().OnError](const std::string& Text) {
    if (WinSysDisplayStatus() != WsDisplayLost && report) report(Text);
  };
  // The window's handle goes to the module as the editor's parent; the destructor's request with 0
  // undoes this before the window is destroyed.
  Session.Plug().Request(PR_Editor, 0, reinterpret_cast<intptr_t>(Window));
  FitToEditor();
  WsShowWindow(Window, WsSW_SHOW);
  WsSetFocus(Window);
}

TEditorWindow::~TEditorWindow() {
  Session.Plug().Request(PR_Editor, 0, 0);
  Session.Host().OnHint = nullptr;
  WsDestroyWindow(Window);
  UnregisterHostClass();
}

void TEditorWindow::FitToEditor() {
  int32_t size[4] = {}, ratio[2] = {};
  Session.Plug().Request(PR_EditorSize, reinterpret_cast<intptr_t>(size), reinterpret_cast<intptr_t>(ratio));
  WsRECT client{};
  // The window is left alone when the module reports no size (the arrays start at zero) or the
  // client area cannot be read, so a 0x0 answer never shrinks it.
  if (size[0] < 1 || size[1] < 1 || !WsGetClientRect(Window, &client)) return;
  if (client.right - client.left == size[0] && client.bottom - client.top == size[1]) return;
  WsRECT place{};
  WsGetWindowRect(Window, &place);
  WsMoveWindow(Window, place.left, place.top, size[0], size[1], true);
}

bool TEditorWindow::ProcessDue() {
  int32_t code = 0;
  if (WinSysProcessDue(&code)) return false;
  // Once an ending is recorded, the size is left as it is.
  if (Ending == TEnding::None) FitToEditor();
  return true;
}

bool TEditorWindow::Closed() const { return Ending != TEnding::None; }

bool TEditorWindow::DisplayLost() const { return Ending == TEnding::DisplayLost; }

int TEditorWindow::EventFd() { return WinSysEventFd(); }
