/*
 * Fills a TScreenFacts from one WsGetScreen query: density, awareness, desktop height, refresh
 * rates, cursor and pointer settings, and the pointing devices. When the query fails, every field
 * keeps the struct's defaults. Monitor densities come from the first monitor only and are rounded
 * to whole numbers.
 */
#include "framework/ScreenFacts.h"

#include <cmath>

#include "platform/win/WinSys.h"

TScreenFacts CurrentScreenFacts() {
  TScreenFacts facts;
  WsSCREEN screen{};
  if (!WsGetScreen(&screen)) return facts;
  facts.PPI = screen.ppi;
  facts.DensityAware = screen.awareness != WsDpiUnaware;
  facts.DesktopHeight = screen.desktopHeight;
  // Both the flag and a nonzero count are needed; otherwise HasMonitorDensity stays false and the
  // four densities stay 0.
  if (screen.monitorDensities && screen.monitorCount > 0) {
    const WsMONITOR& first = screen.monitors[0];
    facts.HasMonitorDensity = true;
    // lround rounds half away from zero, so a raw 143.5 becomes 144.
    facts.RawDpiX = static_cast<int32_t>(std::lround(first.rawDpiX));
    facts.RawDpiY = static_cast<int32_t>(std::lround(first.rawDpiY));
    facts.EffectiveDpiX = static_cast<int32_t>(std::lround(first.effectiveDpiX));
    facts.EffectiveDpiY = static_cast<int32_t>(std::lround(first.effectiveDpiY));
  }
  facts.RefreshRate = static_cast<int32_t>(screen.refreshHz);
  facts.HasCompositorTiming = screen.compositor.active && screen.compositor.hasTiming;
  // The fraction is copied whether or not timing is reported; HasCompositorTiming tells which
  // values mean something.
  facts.RefreshNumerator = screen.compositor.refreshNumerator;
  facts.RefreshDenominator = screen.compositor.refreshDenominator;
  facts.CursorWidth = screen.cursorWidth;
  facts.CursorHeight = screen.cursorHeight;
  facts.CursorShadow = screen.cursorShadow;
  facts.DragWidth = screen.dragWidth;
  facts.DragHeight = screen.dragHeight;
  facts.DoubleClickMs = screen.doubleClickMs;
  facts.WheelLines = screen.wheelLines;
  facts.IntegratedTouch = screen.input.integratedTouch;
  facts.Pen = screen.input.pen;
  facts.TabletPC = screen.input.tabletPC;
  facts.Slate = screen.input.slate;
  facts.Docked = screen.input.docked;
  facts.MaxTouches = static_cast<int32_t>(screen.input.maxTouches);
  return facts;
}
