#include "apps/stervane/EditorCommand.h"

#include <fmt/format.h>
#include <poll.h>

#include <cstdlib>
#include <string>

#include "apps/stervane/InterruptGuard.h"
#include "apps/stervane/StateFile.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/win/WinSys.h"

namespace {

constexpr const char* HostClass = "StervaneEditorHost";

enum class TEnding { None, Closed, DisplayLost };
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

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// Fails at once, naming the display, when there is none to show the editor on.
void OpenDisplay() {
  if (DisplayName().empty()) throw Exception("cannot open the editor: there is no X display (DISPLAY is not set)");
  if (!WinSysSelectBackend(WsBackendX11) && WinSysGetBackend() != WsBackendX11)
    throw Exception("cannot open the editor: the window system runs without a display");
  if (!WinSysOpenDisplay()) throw Exception(fmt::format("cannot open the editor: cannot open the X display \"{}\"", DisplayName()));
}

class THostWindow {
 public:
  THostWindow() {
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
      WsUnregisterClass(HostClass, WsGetModuleInstance(reinterpret_cast<const void*>(&HostProcedure)));
      throw Exception("Could not open a window (is there a display?)");
    }
  }
  ~THostWindow() {
    WsDestroyWindow(Window);
    WsUnregisterClass(HostClass, WsGetModuleInstance(reinterpret_cast<const void*>(&HostProcedure)));
  }
  WsHWND Window = nullptr;
};

// The host window takes the editor's size: at first, and whenever the editor grows or shrinks
// (the screen's density became known when the window first showed, or changed).
void FitToEditor(TPlugInstance& Plug, WsHWND Window) {
  int32_t size[4] = {}, ratio[2] = {};
  Plug.Request(PR_EditorSize, reinterpret_cast<intptr_t>(size), reinterpret_cast<intptr_t>(ratio));
  WsRECT client{};
  if (size[0] < 1 || size[1] < 1 || !WsGetClientRect(Window, &client)) return;
  if (client.right - client.left == size[0] && client.bottom - client.top == size[1]) return;
  WsRECT place{};
  WsGetWindowRect(Window, &place);
  WsMoveWindow(Window, place.left, place.top, size[0], size[1], true);
}

// Runs everything due, then sleeps on the window system's descriptor until there is more; an
// interrupt is seen within 100 ms.
void PumpUntilEnd(TPlugInstance& Plug, WsHWND Window) {
  const int descriptor = WinSysEventFd();
  while (Ending == TEnding::None && !TInterruptGuard::Signal()) {
    int32_t code = 0;
    if (WinSysProcessDue(&code)) break;
    if (Ending != TEnding::None) break;
    FitToEditor(Plug, Window);
    pollfd wait{descriptor, POLLIN, 0};
    ::poll(&wait, 1, 100);
  }
}

}  // namespace

int RunEditor(const TSessionOptions& Options, const TEditorOptions& Editor) {
  OpenDisplay();
  const TInterruptGuard interrupts;
  TSession session(Options);
  TPlugInstance& plug = session.Plug();
  THostWindow host;
  session.Host().OnHint = [&](int64_t, const std::string& Text) { WsSetWindowText(host.Window, PlainName(Text).c_str()); };
  session.Host().OnParamEdited = [&](int32_t Index, int32_t Value) {
    const char* name = Index >= 0 && Index < 6 ? ParamOptionNames[Index] : "?";
    fmt::print("{}={} ({})\n", name, Value, plug.ValueText(Index, Value));
    std::fflush(stdout);
  };
  // The module's report of a lost display is said once, in our own words, at the end.
  session.Host().OnError = [report = session.Host().OnError](const std::string& Text) {
    if (WinSysDisplayStatus() != WsDisplayLost && report) report(Text);
  };
  Ending = TEnding::None;
  plug.Request(PR_Editor, 0, reinterpret_cast<intptr_t>(host.Window));
  FitToEditor(plug, host.Window);
  WsShowWindow(host.Window, WsSW_SHOW);
  WsSetFocus(host.Window);
  PumpUntilEnd(plug, host.Window);
  // However it ended, the edits are kept: the settings printed, the state written.
  plug.Request(PR_Editor, 0, 0);
  session.Host().OnHint = nullptr;
  session.Host().OnParamEdited = nullptr;
  fmt::print("{}\n", session.SettingsLine());
  std::fflush(stdout);
  if (Editor.SaveFile) WriteStateFile(*Editor.SaveFile, plug.SaveState());
  if (Ending == TEnding::DisplayLost) throw Exception(fmt::format("the X display \"{}\" was lost", DisplayName()));
  const int signal = TInterruptGuard::Signal();
  return signal ? 128 + signal : 0;
}
