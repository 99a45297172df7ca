#pragma once
// The facts of the screen the framework scales and times by, read from the window system in one
// place.

#include <cstdint>

struct TScreenFacts {
  int32_t PPI = 96;
  // False only when the system says the process is unaware of density.
  bool DensityAware = true;
  int32_t DesktopHeight = 1080;
  // The first monitor's densities; HasMonitorDensity is false without monitors or the query.
  bool HasMonitorDensity = false;
  int32_t RawDpiX = 0, RawDpiY = 0;
  int32_t EffectiveDpiX = 0, EffectiveDpiY = 0;
  // The display mode's refresh rate in Hz, 0 when unknown.
  int32_t RefreshRate = 0;
  // The compositor's refresh as a fraction, when it is active and reports its timing.
  bool HasCompositorTiming = false;
  uint32_t RefreshNumerator = 0, RefreshDenominator = 0;
  // Mouse cursors: the system's size in pixels and its shadow setting.
  int32_t CursorWidth = 32, CursorHeight = 32;
  bool CursorShadow = false;
  // The pointer: drag threshold, double-click time, lines per wheel notch.
  int32_t DragWidth = 4, DragHeight = 4;
  uint32_t DoubleClickMs = 500;
  int32_t WheelLines = 3;
  // Pointing devices besides the mouse.
  bool IntegratedTouch = false, Pen = false, TabletPC = false, Slate = false, Docked = false;
  int32_t MaxTouches = 0;
};

TScreenFacts CurrentScreenFacts();
