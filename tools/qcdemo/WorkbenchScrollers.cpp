/*
 * Formats a scroller's value model, drag state, smoothed and displayed positions and axis layout
 * as JSON members for the workbench's dump.
 */
#include "WorkbenchScrollers.h"

#include <fmt/format.h>

#include "controls/QuickScroller.h"

std::string ScrollerStateJson(const TQuickScroller& S) {
  // Values go in unquoted and in the order the names are listed, so a new member needs its name
  // here and its getter at the same place below.
  return fmt::format(
      "\"Position\":{},\"SelLength\":{},\"Min\":{},\"Max\":{},\"MoveMin\":{},\"MoveMax\":{},\"DragMode\":{},"
      "\"Velocity\":{},\"Shown\":{},\"Displayed\":{},\"TrackStart\":{},\"TrackLength\":{},\"KnobPos\":{},"
      "\"KnobLength\":{}",
      S.Position(), S.SelLength(), S.Min(), S.Max(), S.MoveMin(), S.MoveMax(), S.DragMode(), S.Velocity(),
      S.ShownPosition(), S.DisplayedPosition(), S.TrackStart(), S.TrackLength(), S.KnobPos(), S.KnobLength());
}
