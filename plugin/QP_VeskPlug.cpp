/*
 * Ties the toolkit's single application object to the host for every live instance. The
 * constructor enters the instance in TPlugHelper, makes it the target of GUI errors and, for the
 * first instance, starts host idle. The destructor undoes each step and passes errors to the
 * newest remaining instance. HandleRequest routes host requests to editor showing, sizing, menu
 * keys, side-list re-announcement and snapshots. MouseTracker, the display watch and each editor's
 * tick run only while editors are shown.
 */
#include "plugin/QP_VeskPlug.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/QuickTimers.h"
#include "framework/WPControl.h"
#include "graphics/BgrRows.h"
#include "graphics/DIBmp.h"
#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Utf.h"
#include "plugin/QP_HostIdle.h"
#include "plugin/QP_ThrowTrace.h"

namespace {

void Erase(std::vector<TVeskPeltoPlug*>& List, TVeskPeltoPlug* Instance) {
  List.erase(std::remove(List.begin(), List.end(), Instance), List.end());
}

// Built the same way each time, so the destructor can compare it with the current OnException to
// see whether this instance still holds it.
TExceptionEvent ReportExceptionOf(TVeskPeltoPlug* Instance) {
  return MakeEvent<&TVeskPeltoPlug::ReportException>(Instance);
}

// The toolkit's idle pass: the host's idle time through the first instance.
struct TIdleHandler {
  void Idle(void*, bool&) {
    auto& instances = TPlugHelper::Instance().Instances;
    // The host's idle work is asked for through whichever live instance was created first.
    if (!instances.empty()) instances.front()->HostCall(HO_Idle, 0, 0);
  }
} IdleHandler;

// Finds the control under the pointer every frame while an editor is shown (the toolkit's own
// idle search is off): it becomes the application's mouse control and gives its hint.
struct TMouseTracker {
  void Tick() {
    if (!WsGetCapture()) Application().UpdateMouseControl();
  }
} MouseTracker;

TAnimMethod MouseTrackerMethod() { return MakeEvent<&TMouseTracker::Tick>(&MouseTracker); }

// The application's OnHint: the hint goes out through the instance whose editor owns the control
// under the pointer, searched from the newest shown editor; else through the first shown editor.
struct THintRouter {
  void Route(void*) {
    auto& editors = TPlugHelper::Instance().EditorInstances;
    if (editors.empty()) return;
    TVeskPeltoPlug* target = editors.front();
    TControl* control = Application().MouseControl();
    const std::u16string& hint = Application().Hint();
    if (control) {
      // Searched newest first, so the most recently shown owning editor wins; instances with hints
      // turned off are passed over.
      for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        if ((*it)->HintsEnabled() && OwnedBy(**it, control)) {
          target = *it;
          break;
        }
      int32_t value = 0;
      const int32_t index = target->ParamIndexOfControl(control);
      // The parameter path needs a non-empty hint, a control owned by the target's editor form and
      // a value from the subclass. The base ParamControlValue answers false, so without an
      // override the text path runs.
      if (!hint.empty() && index >= 0 && target->ParamControlValue(control, value)) {
        target->ParamOp(index, value, PO_ShowHint);
        return;
      }
    }
    // "Gain|Output level" goes out as "Output level", and a hint without a bar goes out whole.
    const size_t bar = hint.find(u'|');
    target->SendHint(bar == std::u16string::npos ? hint : hint.substr(bar + 1), {});
  }
  static bool OwnedBy(TVeskPeltoPlug& Instance, TControl* Control);
} HintRouter;

}  // namespace

TPlugHelper& TPlugHelper::Instance() {
  static TPlugHelper helper;
  return helper;
}

TOpenMenuSeam& OpenMenuSeam() {
  static TOpenMenuSeam seam{&QuickMenuKeyWindow};
  return seam;
}

// ---- side lists

TRegisteredSideIOList::TRegisteredSideIOList(TVeskPeltoPlug* AOwner, int32_t AKind)
    : Owner(AOwner), Kind(AKind), HostOp(AKind == 0 ? HO_AnnounceSideInput : AKind == 1 ? HO_AnnounceSideOutput : -1) {}

void TRegisteredSideIOList::Reannounce() {
  std::vector<int32_t> ids;
  {
    // Copying first lets the host be called with Lock released; std::mutex is not recursive, so
    // code reached from the host call that locks the list again would otherwise block.
    std::lock_guard guard(Lock);
    for (const TRegisteredSideIO& item : Items) ids.push_back(item.Id);
  }
  for (int32_t id : ids) Owner->HostCall(HostOp, id, 1);
}

// ---- the instance

TVeskPeltoPlug::TVeskPeltoPlug(int64_t Tag, THostServices* Host) : TPeltoPlug(Tag), HostServices(Host) {
  TApplication& application = Application();
  // The newest instance receives the GUI errors of all.
  application.OnException = ReportExceptionOf(this);
  HostCall(HO_Attach, 0, 0);
  TPlugHelper& helper = TPlugHelper::Instance();
  helper.Instances.push_back(this);
  // Only the first live instance installs the idle handler and the host idle hook; later ones
  // share them, and the last to go removes them.
  if (helper.Instances.size() == 1) {
    application.OnIdle = MakeEvent<&TIdleHandler::Idle>(&IdleHandler);
    StartHostIdle();
  }
  helper.MainWindow = static_cast<intptr_t>(HostCall(HO_GetMainWindow, 0, 0));
  // OnHint, the application handle and the mouse search are set again by every new instance; with
  // the search off, MouseTracker does the finding while an editor is shown.
  application.OnHint = MakeEvent<&THintRouter::Route>(&HintRouter);
  application.SetHandle(reinterpret_cast<WsHWND>(Host->AppWindow));
  application.SetIdleMouseSearch(false);
  AudioRenderer = std::make_unique<TAudioRenderer>(44100);
  AudioRenderer->SetSampleRate(44100);
  PathService = std::make_unique<TPathManagerWrapper>(
      reinterpret_cast<TPathService*>(HostCall(HO_GetPathService, 0, 0)));
  if (auto text = reinterpret_cast<const char*>(HostCall(HO_GetInstanceText, 0, 0)))
    InstanceTextValue = Utf8ToUtf16(text);
  KeepTickingValue = false;
  SideIOLists[0] = std::make_unique<TRegisteredSideIOList>(this, 0);
  SideIOLists[1] = std::make_unique<TRegisteredSideIOList>(this, 1);
  HintsEnabledValue = true;
}

void TVeskPeltoPlug::ReleaseInstance() { TPeltoPlug::ReleaseInstance(); }

TVeskPeltoPlug::~TVeskPeltoPlug() {
  // The shared lists are brought up to date before anything of this instance is freed: animation
  // and editor registrations first, then the instance list and the handlers.
  UnregisterAnimObject(this);
  TPlugHelper& helper = TPlugHelper::Instance();
  Erase(helper.EditorInstances, this);
  if (helper.EditorInstances.empty() && helper.Tracking) {
    UnregisterAnim(MouseTrackerMethod());
    helper.Tracking = false;
  }
  helper.DisplayWatch.Watch(!helper.EditorInstances.empty());
  Erase(helper.Instances, this);
  TApplication& application = Application();
  // The errors go on to the newest remaining instance; with none, nowhere.
  if (application.OnException == ReportExceptionOf(this))
    application.OnException = helper.Instances.empty() ? TExceptionEvent{} : ReportExceptionOf(helper.Instances.back());
  if (helper.Instances.empty()) {
    StopHostIdle();
    application.OnIdle = {};
    application.OnHint = {};
  }
  // Remaining instances are told in creation order; index 0 gets IsFirst true, and it is the same
  // instance TIdleHandler now uses for HO_Idle.
  for (size_t i = 0; i < helper.Instances.size(); ++i) helper.Instances[i]->InstanceRemoved(this, i == 0);
  AudioRenderer.reset();
  CloseEditorMenu();
  if (EditorFormValue) EditorFormValue->Free();
  if (ForeignParent) WsDestroyWindow(ForeignParent);
  PathService.reset();
}

// PR_Alive answers 1 and MenuNavigation passes back its own answer; every other request, known or
// not, answers 0.
intptr_t TVeskPeltoPlug::HandleRequest(int32_t Id, intptr_t Index, intptr_t Value) {
  switch (Id) {
    case PR_Editor:
      EditorRequest(Value);
      return 0;
    case PR_EditorSize:
      EditorSize(Index, Value);
      return 0;
    case PR_MenuNavigation:
      return MenuNavigation(Index, Value);
    case PR_SideIO:
      // This effect has no side inputs or outputs: the lists are empty and nothing is called.
      if (Value & 2)
        for (auto& list : SideIOLists) list->Reannounce();
      return 0;
    case PR_Snapshot:
      Snapshot(Value);
      return 0;
    case PR_Alive:
      return 1;
    default:
      return 0;
  }
}

// Value non-zero shows the editor in host window Value, and zero hides it. List bookkeeping comes
// before the panel. A show joins EditorInstances once and registers the tick, and a hide drops the
// tick unless KeepTicking is set. MouseTracker runs from the first shown editor to the last.
void TVeskPeltoPlug::EditorRequest(intptr_t Value) {
  TPlugHelper& helper = TPlugHelper::Instance();
  auto& editors = helper.EditorInstances;
  const TAnimMethod tick = MakeEvent<&TVeskPeltoPlug::EditorTickCallback>(this);
  if (Value != 0) {
    // Tracking keeps RegisterAnim's answer, so only a tracker that really got registered is
    // unregistered.
    if (editors.empty() && !helper.Tracking) helper.Tracking = RegisterAnim(MouseTrackerMethod(), false);
    if (std::find(editors.begin(), editors.end(), this) == editors.end()) editors.push_back(this);
    RegisterAnim(tick, false);
  } else {
    if (!KeepTickingValue) UnregisterAnim(tick);
    Erase(editors, this);
    if (editors.empty() && helper.Tracking) {
      UnregisterAnim(MouseTrackerMethod());
      helper.Tracking = false;
    }
  }
  helper.DisplayWatch.Watch(!editors.empty());
  TWPControlForm* panel = EditorPanel();
  if (!panel) return;
  if (Value != 0) {
    if (!ShowEditor(Value)) return;
  } else {
    CloseEditorMenu();
    panel->PlaceInControl(EditorFormValue);
    if (ForeignParent) {
      WsDestroyWindow(ForeignParent);
      ForeignParent = nullptr;
    }
  }
  SetEditorHandle(reinterpret_cast<intptr_t>(panel->Handle()));
}

namespace {

// Why a host's window could not take the editor.
std::string EditorRefusal(intptr_t Value) {
  // DISPLAY is quoted and is empty when unset, so :0 gives the X display ":0".
  const char* display = std::getenv("DISPLAY");
  const std::string name = std::string("\"") + (display ? display : "") + "\"";
  const std::string start = "The editor could not be shown in the host window " + std::to_string(Value);
  switch (WinSysDisplayStatus()) {
    case WsDisplayUnreachable: return start + ": the X display " + name + " cannot be opened.";
    case WsDisplayLost: return start + ": the X display " + name + " was lost.";
    default: return start + ": there is no such window.";
  }
}

}  // namespace

// Answers 1 when the panel went into a window, and 0 after a refusal, which reaches the host as an
// error report with an empty trace.
intptr_t TVeskPeltoPlug::ShowEditor(intptr_t Value) {
  TWPControlForm* panel = EditorPanel();
  const auto window = reinterpret_cast<WsHWND>(Value);
  if (WsIsWindow(window)) {
    panel->ShowInWindow(window);
    return 1;
  }
  // Our handles lie above 2^56, X window ids below 2^29: anything else is the host's X window.
  WsHWND foreign = WsWrapForeignWindow(static_cast<uint64_t>(Value));
  if (!foreign) {
    const std::u16string message = Utf8ToUtf16(EditorRefusal(Value));
    HostCall(HO_ReportException, reinterpret_cast<int64_t>(message.c_str()),
             reinterpret_cast<int64_t>(u""));
    panel->PlaceInControl(EditorFormValue);
    return 0;
  }
  panel->ShowInWindow(foreign);
  // The name tools find the editor by inside the host's window.
  WsSetWindowText(panel->Handle(), "Stervane editor");
  if (ForeignParent && ForeignParent != foreign) WsDestroyWindow(ForeignParent);
  ForeignParent = foreign;
  return 1;
}

// Index and Value are host addresses. Index gets four int32 values, the client width and height
// twice, and Value gets 1 and 1; a 640 by 400 client writes 640, 400, 640, 400.
void TVeskPeltoPlug::EditorSize(intptr_t Index, intptr_t Value) {
  const auto window = reinterpret_cast<WsHWND>(EditorHandle());
  WsRECT client{};
  // A host that gives nowhere to write gets nothing.
  if (!Index || !Value || !window || !WsGetClientRect(window, &client)) return;
  const int32_t w = client.right - client.left, h = client.bottom - client.top;
  const int32_t size[4] = {w, h, w, h};
  const int32_t one[2] = {1, 1};
  std::memcpy(reinterpret_cast<void*>(Index), size, sizeof size);
  std::memcpy(reinterpret_cast<void*>(Value), one, sizeof one);
}

intptr_t TVeskPeltoPlug::MenuNavigation(intptr_t Code, intptr_t Step) {
  WsHWND menu = OpenMenuSeam().TopLevelWindow ? OpenMenuSeam().TopLevelWindow() : nullptr;
  // No open menu answers 0, as does an unknown code; a known code answers 1 even when Step presses
  // nothing.
  if (!menu) return 0;
  int32_t key = 0;
  // For codes 0, 1, 3 and 7 the sign of Step picks down or up, so code 1 with Step -1 sends
  // WsVK_UP; code 10 with Step 0 sends nothing.
  switch (Code) {
    case 0:
    case 1:
    case 3:
    case 7:
      key = Step > 0 ? WsVK_DOWN : Step < 0 ? WsVK_UP : 0;
      break;
    case 10:
      key = Step > 0 ? WsVK_RETURN : 0;
      break;
    case 11:
      key = Step > 0 ? WsVK_ESCAPE : 0;
      break;
    case 13:
    case 40:
      key = Step > 0 ? WsVK_UP : 0;
      break;
    case 14:
    case 41:
      key = Step > 0 ? WsVK_DOWN : 0;
      break;
    case 42:
      key = Step > 0 ? WsVK_LEFT : 0;
      break;
    case 43:
      key = Step > 0 ? WsVK_RIGHT : 0;
      break;
    default:
      return 0;
  }
  if (key) WsSendMessage(menu, WsWM_KEYDOWN, static_cast<WsWPARAM>(key), 0);
  return 1;
}

// The record holds a pixel pointer at offset 0, the maximum width at 8 and the maximum height at
// 12, and it receives the width at 20 and the height at 24. Only a record whose width at 20 is
// still 0 is answered, and only while an editor handle is set.
void TVeskPeltoPlug::Snapshot(intptr_t RecordAddress) {
  auto* record = reinterpret_cast<uint8_t*>(RecordAddress);
  if (!record) return;
  int32_t widthOut = 0;
  std::memcpy(&widthOut, record + 20, 4);
  if (!EditorHandle() || widthOut != 0) return;
  TWinControl* owner = TWinControl::FindControl(reinterpret_cast<WsHWND>(EditorHandle()));
  if (!owner) return;
  TWinControl* control = owner;
  // When the editor's window control is not a quick control, its first quick windowed child is
  // pictured; with none, the window control itself is pictured.
  if (!dynamic_cast<TQuickWinControl*>(owner))
    for (TWinControl* child : owner->WinControls())
      if (dynamic_cast<TQuickWinControl*>(child)) {
        control = child;
        break;
      }
  uint8_t* pixels = nullptr;
  int32_t maxWidth = 0, maxHeight = 0;
  std::memcpy(&pixels, record, 8);
  std::memcpy(&maxWidth, record + 8, 4);
  std::memcpy(&maxHeight, record + 12, 4);
  // Clamped to the control and the host's limits and never negative, so a 500 by 300 control with
  // limits of 400 by 400 gives 400 by 300.
  const int32_t w = std::max(0, std::min(control->Width(), maxWidth));
  const int32_t h = std::max(0, std::min(control->Height(), maxHeight));
  std::memcpy(record + 20, &w, 4);
  std::memcpy(record + 24, &h, 4);
  if (w == 0 || h == 0 || !pixels) return;
  // Kept between requests: a host asks for the picture again and again at one size.
  if (!SnapshotSurface || SnapshotSurface->Width() != w || SnapshotSurface->Height() != h)
    SnapshotSurface = std::make_unique<TDIB>(w, h);
  TDIB& surface = *SnapshotSurface;
  // A control without csOpaque gets its area filled first, so nothing of an earlier picture
  // remains on the kept surface.
  if (!(control->ControlStyle() & csOpaque)) surface.FillRect(surface.BoundsRect(), 0xFF000000u);
  PaintControlTo(*control, surface, 0, 0);
  // 24-bit blue-green-red, bottom-up, rows without padding.
  for (int32_t y = 0; y < h; ++y) PackBgr24(surface.RowAddress(y), pixels + static_cast<size_t>(h - 1 - y) * w * 3, w);
}

int32_t TVeskPeltoPlug::HostValue(int32_t Kind, int32_t Value) {
  if (Kind == 1) LastHostValueValue = Value;
  return 0;
}

void TVeskPeltoPlug::InstanceRemoved(TVeskPeltoPlug*, bool) {}

void TVeskPeltoPlug::SendHint(const std::u16string& Text, const std::u16string& Prefix) {
  const std::string hint = Utf16ToUtf8(Prefix + Text);
  HostServices->Ops->ShowHintText(HostServices, Tag(), hint.c_str());
}

std::u16string TVeskPeltoPlug::GetNameFolder() {
  return Utf8ToUtf16(Info() && Info()->LongName ? Info()->LongName : "") + u"\\";
}

int32_t TVeskPeltoPlug::ParamIndexOfControl(TControl* Control) {
  return Control && EditorFormValue && Control->Owner() == EditorFormValue ? static_cast<int32_t>(Control->Tag()) : -1;
}

bool TVeskPeltoPlug::ParamControlValue(TControl*, int32_t&) { return false; }

void TVeskPeltoPlug::CloseEditorMenu() {
  TQuickPopupMenu* menu = OpenQuickPopupMenu();
  const auto* control = menu ? dynamic_cast<const TComponent*>(menu->PopupComponent()) : nullptr;
  // Only a menu whose popup component belongs to this editor form closes; menus of other editors
  // stay open.
  if (control && EditorFormValue && control->Owner() == EditorFormValue) menu->CloseMenu();
}

// A control counts as the instance's when the editor form owns it. It also counts when its window,
// or for a non-windowed control its parent's, is the editor window or lies inside it. A control
// whose window has no handle yet fails that second test.
bool THintRouter::OwnedBy(TVeskPeltoPlug& Instance, TControl* Control) {
  if (Instance.EditorForm() && Control->Owner() == Instance.EditorForm()) return true;
  const auto editor = reinterpret_cast<WsHWND>(Instance.EditorHandle());
  if (!editor) return false;
  TWinControl* windowed = dynamic_cast<TWinControl*>(Control);
  if (!windowed) windowed = Control->Parent();
  if (!windowed || !windowed->HandleAllocated()) return false;
  const WsHWND window = windowed->Handle();
  return window == editor || WsIsChild(editor, window);
}

void TVeskPeltoPlug::ReportException(void*, const std::exception& Error) {
  const std::u16string message = Utf8ToUtf16(Error.what());
  // Error's address matches the hook's record only for an error this module threw last on this
  // thread; otherwise the trace is taken where this handler runs.
  const std::u16string trace = FormatTrace(ThrowTraceOf(&Error));
  HostCall(HO_ReportException, reinterpret_cast<int64_t>(message.c_str()), reinterpret_cast<int64_t>(trace.c_str()));
}

int64_t TVeskPeltoPlug::HostCall(int32_t Op, int64_t Index, int64_t Value) {
  return HostServices->Ops->HostCall(HostServices, Tag(), Op, Index, Value);
}

void TVeskPeltoPlug::ParamEdited(int32_t Index, int32_t Value) {
  HostServices->Ops->ParamEdited(HostServices, Tag(), Index, Value);
}

void TVeskPeltoPlug::LockProcessing() { HostServices->Ops->LockProcessing(HostServices, Tag()); }

void TVeskPeltoPlug::UnlockProcessing() { HostServices->Ops->UnlockProcessing(HostServices, Tag()); }

void TVeskPeltoPlug::ReportBoundaryError(const std::exception& Error) noexcept {
  try {
    const std::u16string message = Utf8ToUtf16(Error.what());
    const std::u16string trace;  // errors of host calls go back without a trace
    HostCall(HO_ReportException, reinterpret_cast<int64_t>(message.c_str()),
             reinterpret_cast<int64_t>(trace.c_str()));
  } catch (...) {
    TPeltoPlug::ReportBoundaryError(Error);
  }
}

void BuildParamMenu(TVeskPeltoPlug& Instance, TMenuItem& Items, int32_t ParamIndex, int32_t KeepCount,
                    TNotifyEvent OnClick) {
  // Hidden only when the last kept item's caption is exactly "-"; a KeepCount of 0 or less keeps
  // nothing and hides nothing.
  if (KeepCount > 0 && KeepCount <= Items.Count() && Items.Items(KeepCount - 1)->Caption() == u"-")
    Items.Items(KeepCount - 1)->SetVisible(false);
  while (Items.Count() > std::max(KeepCount, 0)) Items.Items(Items.Count() - 1)->Free();
  // The host is asked for items 0, 1, 2 and onward until it answers null. Each item's Tag is its
  // number, flag 1 disables it and flag 2 checks it.
  for (int32_t n = 0;; ++n) {
    const auto* answer = reinterpret_cast<const TParamMenuItemRecord*>(Instance.HostCall(HO_GetParamMenuItem, ParamIndex, n));
    if (!answer) break;
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(Utf8ToUtf16(answer->Caption ? answer->Caption : ""));
    item->SetTag(n);
    item->SetChecked(answer->Flags & 2);
    item->SetEnabled(!(answer->Flags & 1));
    item->OnClick = OnClick;
    Items.Add(item);
  }
}
