/*
 * Opens a 420 by 130 host window at the given position and destroys it with the object. Pump runs
 * everything due.
 */
#include "tests/plugin/HostWindow.h"

#include <gtest/gtest.h>

#include "platform/host/HostWindow.h"
#include "platform/win/WinSysHeadless.h"

void Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

THostWindow::THostWindow(int32_t X, int32_t Y) : Window(CreateHostWindow(X, Y, 420, 130)) {
  EXPECT_NE(Window, nullptr);
}

THostWindow::~THostWindow() { WsDestroyWindow(Window); }
