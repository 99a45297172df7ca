#pragma once
// Small decisions of a running menu, kept apart from its windows: what choosing an item does,
// whether a click outside is passed on, scrolling a hot item into view, and where a sub-menu
// opens and whether it flips to the parent item's other side.

#include <cstdint>

#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Types.h"

// How an item was chosen.
enum TActivationFlag : uint32_t {
  afKeyboard = 1,  // also the hover timer and a drag
  afLeft = 8,
  afRight = 16,
  afDouble = 0x40,
  afTouch = 0x80,
  afPen = 0x100,
};
enum class TActivation { Ignore, Close, StayOpen };
// For an item without children. A quick item chosen with the right button, touch or pen stays
// open when it is qmfNoClose, or auto-check without qmfCloseOnAutoCheck; a double-click does
// nothing.
TActivation ActivateLeaf(const TMenuItem& Item, uint32_t Flags);

// A click outside that closed the menu goes on to its window unless poEatClicks, and, without
// poClickAnyOutside, not when it lands on the popup component.
bool PassClickOn(TQuickPopupOptions Options, bool OnPopupComponent);
// The key flags of a passed click: touch and pen mark theirs (a pen's eraser end both).
uint32_t PassedClickKeyFlags(uint32_t KeyFlags, bool Touch, bool Pen, bool Eraser);

// The scroll position that shows an item from Left to Right (window coordinates before
// scrolling), or Offset when it shows already.
int32_t ScrollToShow(int32_t Left, int32_t Right, int32_t Offset, int32_t ClientWidth, int32_t PadLeft,
                     int32_t FrameWidth);

// Where a sub-menu of an item opens, in the parent window's coordinates: beside its right edge
// (less the scroll offset), its top less the frame and top padding.
TPoint SubMenuPoint(const TRect& ItemRect, int32_t ScrollOffset, int32_t PadRight, int32_t PadTop, int32_t FrameWidth);

struct TSubMenuPlace {
  int32_t Left = 0;  // the window's new left edge
  bool Flip = false;  // the sub-menu's (and its own sub-menus') side
};
// A laid-out sub-menu window (screen) that, less its frame, overlaps the parent item (screen)
// moves to the item's other side and toggles Flip.
TSubMenuPlace PlaceSubMenu(const TRect& Window, const TRect& ParentItem, int32_t FrameWidth, bool Flip);

// The release of the right button that opened the menu chooses nothing until the pointer has
// moved more than 16 pixels from the popup point on either axis.
bool LeavesRightButtonZone(TPoint PopupPoint, TPoint Pointer);
// A press on a draggable item becomes a drag after more than 8 pixels on either axis.
bool StartsDrag(TPoint Press, TPoint Pointer);

// The hover timer when the pointer makes an item hot: an enabled item with a sub-menu opens it
// after 300 ms; a leaf closes the deeper levels after 450 ms when a sub-menu is open on its level
// or the timer was waiting for another item or for a leaf. Interval 0: the timer is left alone.
struct THoverTimer {
  bool Waiting = false;      // the timer runs
  bool ForThisItem = false;  // for the item now hot
  bool ForLeaf = false;      // for an item without a sub-menu
};
int32_t HoverTimerInterval(bool HasSubMenu, bool Enabled, bool SubMenuOpenOnLevel, THoverTimer Timer);
