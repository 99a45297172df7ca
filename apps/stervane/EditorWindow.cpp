#include "apps/stervane/EditorWindow.h"

#include "platform/toolkit/Exceptions.h"

namespace {

constexpr const char* HostClass = "StervaneEditorHost";

bool Ending = false;

// The host window: Escape (passed on by the editor, or its own) and closing end the program.
WsLRESULT HostProcedure(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if ((Message == WsWM_KEYDOWN && WParam == WsVK_ESCAPE) || Message == WsWM_CLOSE) {
    Ending = true;
    return 0;
  }
  return WsDefWindowProc(Window, Message, WParam, LParam);
}

void UnregisterHostClass() {
  WsUnregisterClass(HostClass, WsGetModuleInstance(reinterpret_cast<const void*>(&HostProcedure)));
}

}  // namespace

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
  Ending = false;
  Session.Host().OnHint = [this](int64_t, const std::string& Text) {
    WsSetWindowText(Window, PlainName(Text).c_str());
  };
  TPlugInstance& plug = Session.Plug();
  plug.Request(PR_Editor, 0, reinterpret_cast<intptr_t>(Window));
  int32_t size[4] = {}, ratio[2] = {};
  plug.Request(PR_EditorSize, reinterpret_cast<intptr_t>(size), reinterpret_cast<intptr_t>(ratio));
  if (size[0] > 0 && size[1] > 0) WsMoveWindow(Window, 100, 100, size[0], size[1], true);
  WsShowWindow(Window, WsSW_SHOW);
  WsSetFocus(Window);
}

TEditorWindow::~TEditorWindow() {
  Session.Plug().Request(PR_Editor, 0, 0);
  Session.Host().OnHint = nullptr;
  WsDestroyWindow(Window);
  UnregisterHostClass();
}

bool TEditorWindow::ProcessDue() {
  int32_t code = 0;
  return !WinSysProcessDue(&code);
}

bool TEditorWindow::Closed() const { return Ending; }

int TEditorWindow::EventFd() { return WinSysEventFd(); }
