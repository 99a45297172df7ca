#include "wrappers/lv2/Lv2Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/toolkit/Exceptions.h"
#include "platform/win/x11/WinSysX11.h"
#include "wrappers/lv2/Lv2Bundle.h"

namespace {

constexpr const char* WidgetClass = "StervaneLv2Editor";
// What tools find the editor by inside the host's window.
constexpr const char* WidgetTitle = "Stervane editor";
// Until the panel says its size.
constexpr int32_t FirstWidth = 400, FirstHeight = 110;

// The widget class lives while any editor does (UI thread only).
int LiveWidgets = 0;

WsHINSTANCE ThisModule() { return WsGetModuleInstance(reinterpret_cast<const void*>(&ThisModule)); }

bool IsKey(uint32_t Message) {
  return Message == WsWM_KEYDOWN || Message == WsWM_KEYUP || Message == WsWM_SYSKEYDOWN || Message == WsWM_SYSKEYUP;
}

// Keys the panel did not use come up here and go on to the host's window, as X key events: the
// host hears them as if our window were not there (Space starts its transport).
WsLRESULT WidgetProcedure(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
  if (IsKey(Message)) {
    if (const WsHWND host = WsGetParent(Window)) WsSendMessage(host, Message, WParam, LParam);
    return 0;
  }
  return WsDefWindowProc(Window, Message, WParam, LParam);
}

void AddWidgetClass() {
  if (LiveWidgets++ > 0) return;
  WsWNDCLASS windowClass{};
  windowClass.className = WidgetClass;
  windowClass.procedure = WidgetProcedure;
  windowClass.instance = ThisModule();
  WsRegisterClass(&windowClass);
}

void RemoveWidgetClass() {
  if (--LiveWidgets == 0) WsUnregisterClass(WidgetClass, ThisModule());
}

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return std::string("\"") + (display ? display : "") + "\"";
}

// Why the host's window cannot take the editor.
std::string UnusableParent(uintptr_t Parent) {
  switch (WinSysDisplayStatus()) {
    case WsDisplayUnreachable: return "There is no X display: " + DisplayName() + " cannot be opened";
    case WsDisplayLost: return "The X display " + DisplayName() + " was lost";
    default: return "The host's window " + std::to_string(Parent) + " for the editor does not exist";
  }
}

}  // namespace

TLv2Ui::TLv2Ui(const TOptions& Options)
    : Write(Options.Write),
      Controller(Options.Controller),
      Features(Options.Features),
      Host(BundleHostOptions(Options.BundleFolder)),
      Module(Options.BundleFolder + ModuleInBundle) {
  lv2_log_logger_init(&Logger, Features.Map, Features.Log);
  if (!Features.Parent) throw Exception("The host offers no window for the editor (ui:parent)");
  // Without idle calls nothing would ever be shown or answered: a black box.
  if (!Features.IdleCalls)
    throw Exception("The host does not call the editor's idle interface (ui:idleInterface)");
  Host.OnError = [this](const std::string& Text) { lv2_log_error(&Logger, "%s\n", Text.c_str()); };
  Host.OnHint = [this](int64_t, const std::string& Text) {
    if (!Text.empty()) lv2_log_note(&Logger, "%s\n", Text.c_str());
  };
  Host.OnParamEdited = [this](int32_t Index, int32_t Value) { Edited(Index, Value); };
  Instance = std::make_unique<TPlugInstance>(Module, Host, NextInstanceTag());

  HostWindow = WsWrapForeignWindow(Features.Parent);
  if (!HostWindow) throw Exception(UnusableParent(Features.Parent));
  AddWidgetClass();
  WsCREATEWINDOW options{};
  options.instance = ThisModule();
  options.className = WidgetClass;
  options.title = WidgetTitle;
  options.kind = WsKindChild;
  options.style = WsWS_VISIBLE | WsWS_CLIPCHILDREN;
  options.width = FirstWidth;
  options.height = FirstHeight;
  options.parent = HostWindow;
  Widget = WsCreateWindow(&options);
  // The host's toolkit asks the server about the id on a connection of its own at once: the id
  // is handed out only after our requests are flushed and a round trip completed.
  if (Widget) WidgetXId = WinSysX11WindowId(Widget);
  if (!WidgetXId) {
    if (Widget) WsDestroyWindow(Widget);
    RemoveWidgetClass();
    WsDestroyWindow(HostWindow);
    throw Exception("The editor's window could not be made (the editor needs X11)");
  }
}

TLv2Ui::~TLv2Ui() {
  // A drag in this editor ends with the capture, which gives the pointer back.
  if (WsHWND capture = WsGetCapture(); capture && WsIsChild(Widget, capture)) WsReleaseCapture();
  Instance->Request(PR_Editor, 0, 0);
  Instance.reset();
  WsDestroyWindow(Widget);
  RemoveWidgetClass();
  WsDestroyWindow(HostWindow);
}

void TLv2Ui::PortEvent(uint32_t Port, float Value) {
  if (Port < PortFirstParam || Port >= PortCount || !std::isfinite(Value)) return;
  const auto index = static_cast<int32_t>(Port - PortFirstParam);
  // Far beyond every range, and still a whole number of 32 bits.
  const auto value = static_cast<int32_t>(std::lrintf(std::clamp(Value, -1.0e9f, 1.0e9f)));
  if (Echoes[index].Consume(value, TLv2UiEchoes::TClock::now())) return;
  if (value == Instance->Get(index)) return;
  Instance->ParamOp(index, value, PO_Set | PO_UpdateControl);
}

bool TLv2Ui::Idle() {
  if (DisplayGone) return false;
  if (!Shown) ShowPanel();
  WinSysProcessDue(nullptr);
  // The host's window went with the display: nothing of the editor can be shown again. The
  // module has told the log why (its error report, on the same run).
  DisplayGone = WinSysDisplayStatus() == WsDisplayLost;
  if (DisplayGone) return false;
  // The panel grows or shrinks when the screen's density changes under it.
  if (Shown && EditorSize() != ShownSize) FitToEditor();
  return true;
}

void TLv2Ui::ShowPanel() {
  Shown = true;
  Instance->Request(PR_Editor, 0, reinterpret_cast<intptr_t>(Widget));
  FitToEditor();
  if (ShownSize == TSize{}) lv2_log_error(&Logger, "The editor has no size\n");
}

TLv2Ui::TSize TLv2Ui::EditorSize() const {
  int32_t size[4] = {}, ratio[2] = {};
  Instance->Request(PR_EditorSize, reinterpret_cast<intptr_t>(size), reinterpret_cast<intptr_t>(ratio));
  return {size[0], size[1]};
}

void TLv2Ui::FitToEditor() {
  const TSize size = EditorSize();
  if (size.Width < 1 || size.Height < 1) return;
  ShownSize = size;
  WsMoveWindow(Widget, 0, 0, size.Width, size.Height, true);
  // Embedders that size their socket from the window read these.
  WinSysX11SetFixedSize(Widget, size.Width, size.Height);
  if (Features.Resize) Features.Resize->ui_resize(Features.Resize->handle, size.Width, size.Height);
}

void TLv2Ui::Edited(int32_t Index, int32_t Value) {
  if (Index < 0 || Index >= Lv2ParamCount || !Write) return;
  Echoes[Index].Written(Value, TLv2UiEchoes::TClock::now());
  const auto port = static_cast<float>(Value);
  Write(Controller, PortFirstParam + static_cast<uint32_t>(Index), sizeof port, 0, &port);
}
