#include "framework/QuickTimers.h"

#include <algorithm>
#include <cmath>

#include "framework/AnimRegistrations.h"
#include "framework/QuickDispMetrics.h"
#include "framework/ScreenFacts.h"
#include "graphics/FontCacheBinding.h"

namespace {

float CoefficientFor(int32_t Interval, int32_t Factor) {
  return Factor <= 0 ? 1.0f : static_cast<float>(1 - std::pow(0.01, Interval / (Factor * 1.07421875)));
}

ISharedAnimTimer* Service = nullptr;
// What RegisterAnim registered and nothing removed yet, oldest first.
constinit std::vector<TAnimMethod> Registrations;

}  // namespace

int32_t AnimInterval = 16;
int32_t SmoothingFactor = 128;
// 1 − 0.01^(16 / 137.5) for the defaults, written out: the module sets the timing from a static
// object, which may run before this unit's dynamic initialisation.
constinit float SmoothingCoefficient = 0.414842576f;

void SetAnimInterval(int32_t Ms) {
  AnimInterval = Ms;
  if (Service) Service->SetInterval(Ms);
  SmoothingCoefficient = CoefficientFor(AnimInterval, SmoothingFactor);
}

void SetSmoothingFactor(int32_t Value) {
  SmoothingFactor = std::clamp(Value, 0, MaxSmoothingFactor);
  SmoothingCoefficient = CoefficientFor(AnimInterval, SmoothingFactor);
}

ISharedAnimTimer* AnimTimer() {
  if (!Service) {
    if (const TFontCacheProcs* procs = FontCacheProcs()) {
      Service = procs->AcquireSharedAnimTimer();
      if (Service) Service->SetInterval(AnimInterval);
    }
  }
  return Service;
}

bool RegisterAnim(TAnimMethod Method, bool CallNow) {
  ISharedAnimTimer* service = AnimTimer();
  if (!service || !Method) return false;
  const int32_t result = service->AddCallback(Method.Code, Method.Object);
  if (result == 1) Registrations.push_back(Method);
  if (CallNow && result != 2) Method();
  return result != 0;
}

void UnregisterAnim(TAnimMethod Method) {
  if (Service && Service->RemoveCallback(Method.Code, Method.Object))
    std::erase(Registrations, Method);
}

void UnregisterAnimObject(void* Object) {
  if (Service && Service->RemoveObjectCallbacks(Object))
    std::erase_if(Registrations, [Object](const TAnimMethod& M) { return M.Object == Object; });
}

const std::vector<TAnimMethod>& AnimRegistrations() { return Registrations; }

void ReleaseAnimTimer() {
  if (Service) Service->Release();
  Service = nullptr;
  Registrations.clear();
}

double TickDecay(double T) { return DecayFactor(Service ? Service->ElapsedMs() : 0, T); }

double DecayFactor(double ElapsedMs, double T) { return T < 1 ? 0 : std::pow(0.01, ElapsedMs / T); }

int32_t FramePeriod(int32_t N) {
  const TScreenFacts screen = CurrentScreenFacts();
  const int64_t frames = N + 1;
  if (screen.HasCompositorTiming && screen.RefreshNumerator > 0) {
    int64_t c = frames * 1000 * screen.RefreshDenominator / screen.RefreshNumerator;
    if (c > 0) {
      while (c < 8 * frames) c *= 2;
      // A fraction that gives frames this long is not a refresh rate: trust the display mode.
      if (c <= 20 * frames) return static_cast<int32_t>(c);
    }
  }
  if (screen.RefreshRate >= 50) {
    // Above 120 Hz a frame is too short to animate in: every other one is used.
    double d = screen.RefreshRate;
    while (d >= 120) d /= 2;
    return -RoundDown(1000 / d * static_cast<double>(frames));
  }
  return -RoundDown(static_cast<double>(frames) * 16.666666666666668);
}
