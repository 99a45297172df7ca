/*
 * Plays a script of text commands against live components under the headless window system and
 * prints timestamped facts. The constructor makes Feed the headless feeder and hooks the
 * application's messages to print menu commands. AddRoot walks a component tree and puts a
 * printing handler on every supported event that has none. Play steps one script line at a time,
 * pumping messages in between; Feed also steps whenever the headless system asks for input, so
 * lines keep running inside nested blocking loops. If the script runs out while a modal loop is
 * open, Feed records which form and terminates the application.
 */
#include "Workbench.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "WorkbenchMenus.h"
#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"

// One watched event; it lives in FEventLines, and the installed handler holds its address.
struct TWorkbench::TEventLine {
  const TWorkbench* Bench;
  std::string Name;  // Component.Event
  void Fire(const std::string& Arguments) const {
    // Prints only while a script is playing, so events raised during setup stay silent.
    if (Bench->FPlaying) Bench->Print(Name + Arguments);
  }
};

namespace {

// Event arguments as words; the sender and the out-parameters are left out.
void Describe(std::ostringstream&) {}
// Appends each argument by its type and recurses on the rest; a bool matches no branch and adds
// nothing, and the sender never reaches this function.
template <typename T, typename... Rest>
void Describe(std::ostringstream& Out, T Value, Rest... More) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, TMouseButton>)
    Out << ' ' << (Value == mbLeft ? "left" : Value == mbRight ? "right" : "middle");
  else if constexpr (std::is_same_v<V, TPoint>)
    Out << ' ' << Value.X << ',' << Value.Y;
  else if constexpr (std::is_same_v<V, uint16_t> || std::is_same_v<V, int32_t>)
    Out << ' ' << Value;
  else if constexpr (std::is_same_v<V, uint32_t>)
    Out << " shift=0x" << std::hex << Value << std::dec;
  else if constexpr (std::is_same_v<V, char16_t>)
    Out << ' ' << Utf16ToUtf8(std::u16string(1, Value));
  Describe(Out, More...);
}

// Builds an event whose Object is the line and whose Code reaches it through Self, so the lambda
// needs no capture; the sender argument is ignored.
template <typename... Args>
TMethodValue Watcher(TWorkbench::TEventLine& Line) {
  TEvent<void*, Args...> event;
  event.Object = &Line;
  event.Code = [](void* Self, void*, Args... Arguments) {
    std::ostringstream out;
    Describe(out, Arguments...);
    static_cast<const TWorkbench::TEventLine*>(Self)->Fire(out.str());
  };
  return ClassInfoDetail::MethodOf(event);
}

using TMakeWatcher = TMethodValue (*)(TWorkbench::TEventLine&);

// The event types a line can be printed for.
TMakeWatcher WatcherFor(const std::type_info& Signature) {
  // Exact type matches only: an event type not listed gets nullptr and is left unwatched.
  static const std::pair<const std::type_info*, TMakeWatcher> kinds[] = {
      {&typeid(TNotifyEvent), &Watcher<>},
      {&typeid(TMouseEvent), &Watcher<TMouseButton, TShiftState, int32_t, int32_t>},
      {&typeid(TMouseMoveEvent), &Watcher<TShiftState, int32_t, int32_t>},
      {&typeid(TMouseWheelEvent), &Watcher<TShiftState, int32_t, TPoint, bool&>},
      {&typeid(TContextPopupEvent), &Watcher<TPoint, bool&>},
      {&typeid(TKeyEvent), &Watcher<uint16_t&, TShiftState>},
      {&typeid(TKeyPressEvent), &Watcher<char16_t&>},
  };
  for (const auto& [type, make] : kinds)
    if (*type == Signature) return make;
  return nullptr;
}

}  // namespace

// Preorder: the root first, then each owned component's tree in index order.
void ForEachComponent(TComponent& Root, const std::function<void(TComponent&)>& Visit) {
  Visit(Root);
  for (int i = 0; i < Root.ComponentCount(); ++i) ForEachComponent(*Root.Components(i), Visit);
}

TWorkbench::TWorkbench(std::string OutFolder) : FOutFolder(std::move(OutFolder)) {
  // The destructor undoes these three hooks in reverse order.
  WinSysHeadlessSetFeeder(&TWorkbench::Feed, this);
  TraceTouches(this);
  Application().OnMessage = MakeEvent<&TWorkbench::SeeMessage>(this);
}

void TWorkbench::SeeMessage(WsMSG& Message, bool&) {
  // Printed whenever the message yields a fact, whether or not a script is playing.
  if (const std::string fact = MenuCommandFact(Message); !fact.empty()) Print(fact);
}

TWorkbench::~TWorkbench() {
  Application().OnMessage = {};
  TraceTouches(nullptr);
  WinSysHeadlessSetFeeder(nullptr, nullptr);
}

void TWorkbench::AddRoot(TComponent& Root) {
  FRoots.push_back(&Root);
  // Only components present now are watched; ones created later get no handlers.
  ForEachComponent(Root, [this](TComponent& C) { Watch(C); });
}

void TWorkbench::Watch(TComponent& Component) {
  const std::string name = Utf16ToUtf8(Component.Name());
  Component.ClassInfo().ForEachProperty([&](const TPropertyInfo& Property) {
    // Paint events say when the system painted, not what happened.
    if (Property.Kind != TPropertyKind::Event || !Property.EventSignature || Property.Name.ends_with("Paint")) return;
    const auto current = Property.Get(Component);
    // An event that already has a handler is left alone, so the demo's own handlers keep working
    // and those events are not printed.
    if (std::get<TMethodValue>(current).Code) return;
    const TMakeWatcher make = WatcherFor(*Property.EventSignature);
    if (!make) return;
    // Held by unique_ptr so each line's address stays fixed while the vector grows.
    FEventLines.push_back(std::make_unique<TEventLine>(TEventLine{this, name + "." + Property.Name}));
    Property.Set(Component, make(*FEventLines.back()));
  });
}

// True only while no quick popup menu is open.
bool MayPump() { return OpenQuickPopupMenu() == nullptr; }

void TWorkbench::Print(const std::string& Fact) const {
  // Each fact is prefixed with the tick count and flushed at once.
  std::printf("t=%u %s\n", WsGetTickCount(), Fact.c_str());
  std::fflush(stdout);
}

// Returns the first match in preorder, searching roots in the order they were added, or nullptr;
// the walk still visits every component after a match.
TComponent* TWorkbench::Find(const std::string& Name) const {
  const std::u16string wanted = Utf8ToUtf16(Name);
  TComponent* found = nullptr;
  for (TComponent* root : FRoots)
    ForEachComponent(*root, [&](TComponent& C) {
      if (!found && C.Name() == wanted) found = &C;
    });
  return found;
}

bool TWorkbench::Step() {
  // Runs at most one command per call, skipping blank and '#' lines; returns false at the end of
  // the script or once a line has failed.
  while (FNext < FLines.size() && !FFailed) {
    // One-based, for the error message.
    const size_t number = ++FNext;
    std::istringstream in(FLines[number - 1]);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') continue;
    const auto command = Commands().find(words[0]);
    try {
      if (command == Commands().end()) throw std::runtime_error("unknown command " + words[0]);
      // The handler gets the words after the command name.
      command->second(*this, {words.begin() + 1, words.end()});
    } catch (const std::exception& Error) {
      // A failing line stops the script: FFailed makes every later Step return false, and the
      // application is asked to end.
      std::fprintf(stderr, "qcdemo run: script line %zu: %s\n", number, Error.what());
      FFailed = true;
      Application().Terminate();
      return false;
    }
    return true;
  }
  return false;
}

// Returns true when a script line ran, telling the headless system that input was fed.
bool TWorkbench::Feed(void* Self) {
  auto& bench = *static_cast<TWorkbench*>(Self);
  if (bench.Step()) return true;
  // The script is spent inside a modal loop, so nothing can end it; this is recorded only once,
  // and not after a failure.
  if (Application().ModalLevel() > 0 && !bench.FFailed && bench.FEndedInLoop.empty()) {
    // Nothing can end the loop any more. The modal form is the topmost shown form.
    std::string form;
    for (const TComponent* root : bench.FRoots) {
      const auto* window = dynamic_cast<const TWinControl*>(root);
      // Only the first root with a window handle is searched; once a form is named the rest are
      // skipped.
      if (!window || !window->HandleAllocated() || !form.empty()) continue;
      // Walks the top-level windows from the first in z order; the first visible TForm found is
      // named.
      for (WsHWND w = WsGetWindow(WsGetRootWindow(const_cast<TWinControl*>(window)->Handle()), WsGW_HWNDFIRST);
           w && form.empty(); w = WsGetWindow(w, WsGW_HWNDNEXT))
        if (const auto* shown = dynamic_cast<const TForm*>(TWinControl::FindControl(w)); shown && WsIsWindowVisible(w))
          form = " of " + Utf16ToUtf8(shown->Name());
    }
    // A modal dialog named Dialog1 gives "TForm::ShowModal of Dialog1".
    bench.FEndedInLoop = "TForm::ShowModal" + form;
    Application().Terminate();
  }
  return false;
}

int TWorkbench::Play(const std::vector<std::string>& Lines) {
  FLines = Lines;
  FNext = 0;
  FPlaying = true;
  // Pending messages are pumped before the first line, then after each line.
  Application().ProcessMessages();
  while (Step()) Application().ProcessMessages();
  FPlaying = false;
  // Ending inside a blocking loop returns 1 with its own message; otherwise 1 after a failed line
  // and 0 when every line ran.
  if (!FEndedInLoop.empty()) {
    std::fprintf(stderr, "qcdemo run: the script ended inside a blocking loop: %s\n", FEndedInLoop.c_str());
    return 1;
  }
  return FFailed ? 1 : 0;
}
