#pragma once
// Animation timing. Everything that fades, glides or smooths registers a method with the shared
// animation timer (a service of the font cache library) while it moves; the service calls it
// once per display frame on the user-interface thread. TQuickTimer is a component timer whose
// ticks come from the timer queue's thread as messages to a hidden window, optionally coalesced
// and optionally aligned to the display refresh. One shared TQuickTimer serves auto-repeat.

#include <atomic>
#include <cstdint>

#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"
#include "platform/toolkit/Component.h"
#include "platform/toolkit/Events.h"
#include "platform/win/WinSys.h"

// A method the animation timer calls: its object and a function taking only that object.
using TAnimMethod = TEvent<>;

// The shared timer's tick period in ms: one display frame from start-up on.
extern int32_t AnimInterval;
// "Smoothing factor": the time constant of value smoothing, 0 (none) to MaxSmoothingFactor,
// where a change takes a second to settle.
extern int32_t SmoothingFactor;
constexpr int32_t MaxSmoothingFactor = 1024;
// The per-tick weight of value smoothing (1: none).
extern float SmoothingCoefficient;

// Stores the period, passes it to the service when there is one, recomputes the coefficient.
void SetAnimInterval(int32_t Ms);
// Clamped to 0..MaxSmoothingFactor.
void SetSmoothingFactor(int32_t Value);

// The service, acquired on first use; null without the font cache library.
ISharedAnimTimer* AnimTimer();
// Registers Method; with CallNow and a new registration it is called once at once. Answers
// whether it is registered.
bool RegisterAnim(TAnimMethod Method, bool CallNow);
void UnregisterAnim(TAnimMethod Method);
// Every registration of Object; what every animating object calls in its destructor.
void UnregisterAnimObject(void* Object);
// Gives the service back (framework shut-down).
void ReleaseAnimTimer();

// The factor by which a remaining distance shrinks in this tick, for an animation that covers
// 99 % of its way in T ms: 0.01^(ElapsedMs / T); 0 when T is below 1.
double TickDecay(double T);
// The same for ElapsedMs milliseconds: 0.01^(ElapsedMs / T), and 0 when T is below 1.
double DecayFactor(double ElapsedMs, double T);
// The duration of N + 1 display frames in ms: positive when measured from the compositor,
// negative when estimated from the display mode (or 60 Hz).
int32_t FramePeriod(int32_t N);

enum TQuickTimerMode : int32_t { QT_Normal = 0, QT_Video = 1 };

class TQuickBaseTimer : public TComponent {
 public:
  explicit TQuickBaseTimer(TComponent* AOwner);

 protected:
  int32_t FInterval = 100;
};

class TQuickCustomTimer : public TQuickBaseTimer {
 public:
  explicit TQuickCustomTimer(TComponent* AOwner);
  ~TQuickCustomTimer() override;

  // Creates the queue timer (nothing at design time); answers whether it runs.
  virtual bool Start();
  // Deletes the queue timer, waits for a running tick routine and purges this timer's ticks.
  virtual void Stop();

  TNotifyEvent OnTimer;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int32_t Interval() const { return FInterval; }
  void SetInterval(int32_t Value);
  // The system timer resolution asked for, in ms; −1 asks for none.
  int32_t Resolution() const { return FResolution; }
  void SetResolution(int32_t Value);
  TQuickTimerMode Mode() const { return FMode; }
  void SetMode(TQuickTimerMode Value) { FMode = Value; }
  bool NoOverflow() const { return FNoOverflow; }
  void SetNoOverflow(bool Value) { FNoOverflow = Value; }
  // The ticks skipped before the one being delivered; 0 outside OnTimer.
  int32_t Missed() const { return FMissed; }

 private:
  friend struct TQuickTimerRoutines;
  void Deliver(int32_t MissedCount);

  // Touched by the tick routines on the timer thread.
  std::atomic<int32_t> FMissedCounter{0};
  std::atomic<int32_t> FPending{0};
  int32_t FMissed = 0;
  WsHWND FWindow = nullptr;
  WsHTIMER FQueueTimer = nullptr;
  TQuickTimerMode FMode = QT_Normal;
  int32_t FResolution = -1;
  int32_t FGrantedResolution = -1;
  int64_t FVideoPeriod = 0;
  bool FEnabled = false;
  bool FNoOverflow = false;
};

class TQuickTimer : public TQuickCustomTimer {
 public:
  explicit TQuickTimer(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// The shared repeat timer (created on first use, NoOverflow on).
void StartRepeat(int32_t Interval, TNotifyEvent Method);
// Disables the repeat timer when its OnTimer is exactly Method.
bool StopRepeat(TNotifyEvent Method);
// Disables the repeat timer when its OnTimer belongs to Object.
bool StopRepeatFor(void* Object);
// Null until StartRepeat.
TQuickTimer* RepeatTimer();
// Frees the repeat timer, then the hidden window and its class (framework shut-down).
void StopQuickTimers();
