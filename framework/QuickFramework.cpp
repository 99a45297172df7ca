#include "framework/QuickFramework.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "framework/ScreenFacts.h"
#include "framework/WPControl.h"
#include "graphics/QuickFont.h"
#include "graphics/ScreenMetrics.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Immortal.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSys.h"

namespace {

bool Started = false;

// Never destroyed: the module stops the framework from a static destructor, which may run after
// the destructors of function statics made later than its own object. Stopping empties it and
// frees its memory, so an unloaded module leaves nothing behind.
std::vector<void (*)()>& StopActions() {
  static TImmortal<std::vector<void (*)()>> actions;
  return *actions;
}

// Filled by other units' static initialisers, which may run before this unit's: made without
// running any code, and freed with the module.
constinit std::vector<void (*)()> ClassRegistrationList;

std::vector<void (*)()>& ClassRegistrations() { return ClassRegistrationList; }

// The provisional screen became the real one, or the screen changed: everything worked out from
// the screen follows it, the panels already made included.
void ScreenChanged(void*) {
  StartDisplayMetrics();
  CreateCursors();
  SetAnimInterval(std::abs(FramePeriod(0)));
  SetScreenPPI(CurrentScreenFacts().PPI);
  RescaleDisplayPanels();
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

void ReportDisplayLost(unsigned Loss) {
  static unsigned reported = 0;  // UI thread only
  if (Loss <= reported) return;
  reported = Loss;
  const char* display = std::getenv("DISPLAY");
  // Raised, so that the report carries the trace of where it was raised.
  try {
    throw Exception(std::string("The X display \"") + (display ? display : "") +
                    "\" was lost; the editor shows again once the display is back and it is opened again.");
  } catch (const std::exception& error) {
    Application().HandleException(error);
  }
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
