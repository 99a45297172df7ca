#include "framework/QuickFramework.h"

#include <cstdlib>

#include "framework/QuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "framework/ScreenFacts.h"
#include "graphics/QuickFont.h"
#include "graphics/ScreenMetrics.h"
#include "platform/win/WinSys.h"

namespace {

bool Started = false;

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
}

void StopFramework() {
  if (!Started) return;
  Started = false;
  WsRemoveDisplayListener(&ScreenChanged, nullptr);
  StopQuickTimers();
  ReleaseAnimTimer();
  DestroyCursors();
  StopDisplayMetrics();
  DoneFontPresets();
}
