#pragma once
// A headless screen for one test: set on construction, the default screen again afterwards.

#include <gtest/gtest.h>

#include "platform/win/WinSysHeadless.h"

class THeadlessScreen {
 public:
  THeadlessScreen() { WinSysHeadlessDefaultScreen(&Screen); }
  ~THeadlessScreen() {
    WsSCREEN screen{};
    WinSysHeadlessDefaultScreen(&screen);
    WinSysHeadlessSetScreen(&screen);
  }
  THeadlessScreen(const THeadlessScreen&) = delete;
  THeadlessScreen& operator=(const THeadlessScreen&) = delete;

  // One monitor with these densities (0, 0: the system reports none).
  void SetRawDensity(float X, float Y) {
    Screen.monitorDensities = X > 0 || Y > 0;
    Screen.monitors[0].rawDpiX = X;
    Screen.monitors[0].rawDpiY = Y;
    Screen.monitors[0].effectiveDpiX = X;
    Screen.monitors[0].effectiveDpiY = Y;
    if (Screen.monitorCount == 0) Screen.monitorCount = 1;
  }
  void Apply() { ASSERT_TRUE(WinSysHeadlessSetScreen(&Screen)); }

  WsSCREEN Screen{};
};

// Pumps the calling thread's queue until nothing is due.
inline void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}
