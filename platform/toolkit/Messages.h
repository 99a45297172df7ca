#pragma once
// Messages of the control layer: the window system's numbers, and the CM_ notifications that
// controls send each other (from the window system's control-notification range).

#include <cstdint>

#include "platform/win/WinSys.h"

struct TMessage {
  uint32_t Msg = 0;
  WsWPARAM WParam = 0;
  WsLPARAM LParam = 0;
  WsLRESULT Result = 0;
};

enum : uint32_t {
  CM_BASE = WsWM_NOTIFYBASE,
  CM_ENABLEDCHANGED = CM_BASE + 1,
  CM_VISIBLECHANGED,        // WParam: the new visibility
  CM_COLORCHANGED,
  CM_FONTCHANGED,
  CM_PARENTCOLORCHANGED,
  CM_PARENTFONTCHANGED,
  CM_PARENTSHOWHINTCHANGED,
  CM_HINTSHOWCHANGED,
  CM_CURSORCHANGED,
  CM_MOUSEENTER,            // LParam: the control the pointer entered
  CM_MOUSELEAVE,            // LParam: the control the pointer left
  CM_HITTEST,               // LParam: the point in the control's coordinates; Result: WsHT_
  CM_CONTROLCHANGE,         // WParam: the child control; LParam: 1 inserted, 0 removed
  CM_CONTROLLISTCHANGE,     // sent to a parent before a child joins (LParam 1) or leaves (0)
  CM_BOUNDSCHANGED,         // after the bounds changed
  CM_SHOWINGCHANGED,
  CM_TABLETOPTIONSCHANGED,
  CM_PARENTTABLETOPTIONSCHANGED,
  CM_CAPTURELOST,           // the control's mouse capture ended
  CM_TOUCH,                 // touch input for the control (handled by DoTouch)
  CM_FOCUSCHANGED,          // to every parent of a window gaining or losing the focus; LParam:
                            // the control with the focus now, or 0
  CM_ENTERING,              // to the parents (outermost first) of a control pressed or about to
                            // take the focus, and to a pressed control itself: an embedded form
                            // that does not hold the focus takes it first
};
