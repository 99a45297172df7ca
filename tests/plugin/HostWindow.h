#pragma once
// A host's top-level window on the headless backend, for an editor to be shown in, and the pump
// that runs everything due.

#include <cstdint>

#include "platform/win/WinSys.h"

void Pump();

class THostWindow {
 public:
  THostWindow(int32_t X, int32_t Y);
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;
  intptr_t Id() const { return reinterpret_cast<intptr_t>(Window); }
  WsHWND Window;
};
