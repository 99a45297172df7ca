#include <algorithm>
#include <vector>

#include "framework/MessageWindows.h"
#include "framework/QuickTimers.h"

namespace {

constexpr const char* TimerWindowClass = "TTimerWindow";
// One hidden window delivers the ticks of every TQuickTimer of this module. No destructor runs
// for these at unload: StopQuickTimers frees them (see the framework's start and stop).
WsHWND TimerWindow = nullptr;
TQuickTimer* SharedRepeatTimer = nullptr;

}  // namespace

// The routines run on the timer queue's thread: they only post and touch the pending flag and
// the missed counter.
struct TQuickTimerRoutines {
  static WsLRESULT WindowProc(WsHWND Window, uint32_t Message, WsWPARAM WParam, WsLPARAM LParam) {
    if (Message != WsWM_TIMERTICK) return WsDefWindowProc(Window, Message, WParam, LParam);
    reinterpret_cast<TQuickCustomTimer*>(WParam)->Deliver(static_cast<int32_t>(LParam));
    return 0;
  }

  static void Simple(void* Parameter) {
    auto* timer = static_cast<TQuickCustomTimer*>(Parameter);
    WsPostMessage(timer->FWindow, WsWM_TIMERTICK, reinterpret_cast<WsWPARAM>(timer), 0);
  }

  static void Coalescing(void* Parameter) {
    auto* timer = static_cast<TQuickCustomTimer*>(Parameter);
    if (timer->FPending.load() != 0) {
      timer->FMissedCounter.fetch_add(1);
      return;
    }
    const int32_t missed = timer->FMissedCounter.exchange(0);
    // Set before posting: the delivery clears it, and may come before this line otherwise.
    timer->FPending.store(1);
    WsPostMessage(timer->FWindow, WsWM_TIMERTICK, reinterpret_cast<WsWPARAM>(timer), missed);
  }

  // Lands the next tick 2 ms after the vertical blank nearest to one interval from now, so
  // drawing is not torn and never waits more than half an interval extra.
  static void Video(void* Parameter) {
    Coalescing(Parameter);
    auto* timer = static_cast<TQuickCustomTimer*>(Parameter);
    WsCOMPOSITIONTIMING timing{};
    int64_t now = 0, frequency = 0;
    if (!WsGetCompositionTiming(&timing) || timing.period <= 0 || !WsQueryPerformanceCounter(&now) ||
        !WsQueryPerformanceFrequency(&frequency) || frequency <= 0)
      return;
    const int64_t period = timing.period;
    int64_t blank = timing.nextVBlank - now;
    blank += period * ((timer->FVideoPeriod + period / 2 - blank) / period);
    const int64_t ms = blank * 1000 / frequency;
    int64_t due = ms < 0 ? 1 : ms + 2;
    due = std::min<int64_t>(due, timer->FInterval * 3 / 2);
    WsChangeTimerQueueTimer(timer->FQueueTimer, static_cast<uint32_t>(due), static_cast<uint32_t>(due));
  }
};

namespace {

WsHWND EnsureTimerWindow() {
  if (!TimerWindow) TimerWindow = MakeMessageWindow(TimerWindowClass, &TQuickTimerRoutines::WindowProc);
  return TimerWindow;
}

}  // namespace

TQuickBaseTimer::TQuickBaseTimer(TComponent* AOwner) : TComponent(AOwner) {}

TQuickCustomTimer::TQuickCustomTimer(TComponent* AOwner) : TQuickBaseTimer(AOwner) {}

TQuickCustomTimer::~TQuickCustomTimer() {
  Stop();
  SetResolution(-1);
}

bool TQuickCustomTimer::Start() {
  if (InState(csDesigning)) return true;
  Stop();
  FWindow = EnsureTimerWindow();
  if (!FWindow) return false;
  FMissedCounter = 0;
  WsTIMERROUTINE routine = FNoOverflow ? &TQuickTimerRoutines::Coalescing : &TQuickTimerRoutines::Simple;
  int64_t frequency = 0;
  if (FMode == QT_Video && WsQueryPerformanceFrequency(&frequency) && frequency > 0 && FramePeriod(0) > 0) {
    FVideoPeriod = static_cast<int64_t>(FInterval) * frequency / 1000;
    routine = &TQuickTimerRoutines::Video;
  }
  const auto interval = static_cast<uint32_t>(std::max(FInterval, 1));
  FQueueTimer = WsCreateTimerQueueTimer(routine, this, interval, interval);
  return FQueueTimer != nullptr;
}

void TQuickCustomTimer::Stop() {
  if (FQueueTimer) {
    WsDeleteTimerQueueTimer(FQueueTimer, WsTimerWaitForRoutine);
    FQueueTimer = nullptr;
  }
  if (FWindow) {
    // Takes every tick out and puts back those of other timers (and a quit taken with them),
    // in their order.
    std::vector<WsMSG> others;
    WsMSG message;
    while (WsPeekMessage(&message, FWindow, WsWM_TIMERTICK, WsWM_TIMERTICK, WsPM_REMOVE))
      if (message.message == WsWM_QUIT || message.wParam != reinterpret_cast<WsWPARAM>(this))
        others.push_back(message);
    for (const WsMSG& other : others) {
      if (other.message == WsWM_QUIT)
        WsPostQuitMessage(static_cast<int32_t>(other.wParam));
      else
        WsPostMessage(other.hwnd, other.message, other.wParam, other.lParam);
    }
  }
  FPending = 0;
  FMissedCounter = 0;
}

void TQuickCustomTimer::Deliver(int32_t MissedCount) {
  FMissed = MissedCount;
  OnTimer(this);
  // The counter keeps the ticks that came while OnTimer ran: the next delivery reports them.
  FPending = 0;
  FMissed = 0;
}

void TQuickCustomTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  if (Value) {
    FPending = 0;
    FEnabled = Start();
  } else {
    Stop();
    FEnabled = false;
  }
}

void TQuickCustomTimer::SetInterval(int32_t Value) {
  if (Value == FInterval) return;
  Stop();
  FInterval = Value;
  if (FEnabled) FEnabled = Start();
}

void TQuickCustomTimer::SetResolution(int32_t Value) {
  if (Value == FResolution) return;
  if (FGrantedResolution >= 0) WsTimeEndPeriod(static_cast<uint32_t>(FGrantedResolution));
  FGrantedResolution = -1;
  if (Value >= 0) {
    uint32_t minimum = 1, maximum = 1000;
    WsTimeGetDevCaps(&minimum, &maximum);
    const auto granted = std::clamp(static_cast<uint32_t>(Value), minimum, maximum);
    if (WsTimeBeginPeriod(granted) == WsTIMERR_NOERROR) FGrantedResolution = static_cast<int32_t>(granted);
  }
  FResolution = Value;
}

TQuickTimer::TQuickTimer(TComponent* AOwner) : TQuickCustomTimer(AOwner) {}

const TClassInfo& TQuickTimer::StaticClassInfo() {
  using T = TQuickTimer;
  // Resolution starts at −1 (none asked for) but is left out of a form at 4.
  static const TClassInfo info(
      "TQuickTimer", &TComponent::StaticClassInfo(), [](TComponent* Owner) -> TComponent* { return new T(Owner); },
      {ValueProperty<bool, T>("Enabled", &T::Enabled, &T::SetEnabled, false),
       ValueProperty<int32_t, T>("Interval", &T::Interval, &T::SetInterval, int64_t{100}),
       ValueProperty<int32_t, T>("Resolution", &T::Resolution, &T::SetResolution, int64_t{4}),
       ValueProperty<bool, T>("NoOverflow", &T::NoOverflow, &T::SetNoOverflow, false),
       EnumProperty<TQuickTimerMode, T>("Mode", &T::Mode, &T::SetMode, {"QT_Normal", "QT_Video"}, QT_Normal),
       EventProperty<TQuickCustomTimer>("OnTimer", &T::OnTimer)});
  return info;
}

void StartRepeat(int32_t Interval, TNotifyEvent Method) {
  if (!SharedRepeatTimer) {
    SharedRepeatTimer = new TQuickTimer(nullptr);
    SharedRepeatTimer->SetNoOverflow(true);
  }
  SharedRepeatTimer->SetInterval(Interval);
  SharedRepeatTimer->OnTimer = Method;
  SharedRepeatTimer->SetEnabled(true);
}

bool StopRepeat(TNotifyEvent Method) {
  if (!SharedRepeatTimer || SharedRepeatTimer->OnTimer != Method) return false;
  SharedRepeatTimer->SetEnabled(false);
  return true;
}

bool StopRepeatFor(void* Object) {
  if (!SharedRepeatTimer || !SharedRepeatTimer->OnTimer || SharedRepeatTimer->OnTimer.Object != Object)
    return false;
  SharedRepeatTimer->SetEnabled(false);
  return true;
}

TQuickTimer* RepeatTimer() { return SharedRepeatTimer; }

void StopQuickTimers() {
  delete SharedRepeatTimer;
  SharedRepeatTimer = nullptr;
  if (!TimerWindow) return;
  FreeMessageWindow(TimerWindow, TimerWindowClass, &TQuickTimerRoutines::WindowProc);
  TimerWindow = nullptr;
}
