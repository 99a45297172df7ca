#include "framework/QuickFramework.h"

#include <cstdlib>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "framework/ScreenFacts.h"
#include "graphics/QuickFont.h"
#include "graphics/ScreenMetrics.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSys.h"

namespace {

bool Started = false;

// Never destroyed: the module stops the framework from a static destructor, which may run after
// the destructors of function statics made later than its own object.
std::vector<void (*)()>& StopActions() {
  static auto* actions = new std::vector<void (*)()>;
  return *actions;
}

std::vector<void (*)()>& ClassRegistrations() {
  static auto* registrations = new std::vector<void (*)()>;
  return *registrations;
}

// The provisional screen became the real one, or the screen changed.
void ScreenChanged(void*) {
  StartDisplayMetrics();
  CreateCursors();
  SetScreenPPI(CurrentScreenFacts().PPI);
}

}  // namespace

void StartFramework() {
  if (Started) return;
  Started = true;
  StartDisplayMetrics();
  InitFontPresets();
  CreateCursors();
  SetAnimInterval(std::abs(FramePeriod(0)));
  SetScreenPPI(CurrentScreenFacts().PPI);
  WsAddDisplayListener(&ScreenChanged, nullptr);
  RegisterQuickControls();
  for (void (*registration)() : ClassRegistrations()) registration();
}

void AtFrameworkStop(void (*Action)()) { StopActions().push_back(Action); }

void AddFrameworkClasses(void (*Register)()) {
  ClassRegistrations().push_back(Register);
  if (Started) Register();
}

void StopFramework() {
  if (!Started) return;
  Started = false;
  std::vector<void (*)()> actions;
  actions.swap(StopActions());
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) (*it)();
  WsRemoveDisplayListener(&ScreenChanged, nullptr);
  StopQuickTimers();
  ReleaseAnimTimer();
  DestroyCursors();
  StopDisplayMetrics();
  DoneFontPresets();
  TWinControl::UnregisterWindowClass();
}
