/*
 * Holds the menu's small decisions as functions of flags, options, rectangles and points; none of
 * them touches a window or keeps state, so they can be called in any order. The running menu feeds
 * them its current values and acts on the answer.
 */
#include "menus/MenuDecisions.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/Geometry.h"

TActivation ActivateLeaf(const TMenuItem& Item, uint32_t Flags) {
  // The double-click test comes first, so even a qmfNoClose item ignores a double-click.
  if (Flags & afDouble) return TActivation::Ignore;
  const TQuickMenuItemFlags item = MenuItemFlags(Item);
  // Only a TQuickMenuItem can keep the menu open; any other leaf closes it.
  const bool quick = dynamic_cast<const TQuickMenuItem*>(&Item) != nullptr;
  const bool pointer = (Flags & (afRight | afTouch | afPen)) != 0;
  const bool keepsOpen = (item & qmfNoClose) || (Item.AutoCheck() && !(item & qmfCloseOnAutoCheck));
  return quick && pointer && keepsOpen ? TActivation::StayOpen : TActivation::Close;
}

bool PassClickOn(TQuickPopupOptions Options, bool OnPopupComponent) {
  // poEatClicks wins over poClickAnyOutside.
  if (Options & poEatClicks) return false;
  return (Options & poClickAnyOutside) || !OnPopupComponent;
}

uint32_t PassedClickKeyFlags(uint32_t KeyFlags, bool Touch, bool Pen, bool Eraser) {
  // A pen is tested before touch, so a pen that also reports touch gets only the pen's mark.
  if (Pen) return KeyFlags + (Eraser ? 0x18000u : 0x8000u);
  if (Touch) return KeyFlags + 0x4000u;
  return KeyFlags;
}

int32_t ScrollToShow(int32_t Left, int32_t Right, int32_t Offset, int32_t ClientWidth, int32_t PadLeft,
                     int32_t FrameWidth) {
  // Both edges are in scroll coordinates: Left 300, Right 400, PadLeft 4, FrameWidth 2,
  // ClientWidth 200 and Offset 0 give start 302 and end 406; the visible width is 196, and 406 ≥
  // 196 scrolls to 210.
  const int32_t start = Left + PadLeft - FrameWidth;
  if (Offset >= start) return start;
  const int32_t end = Right + 2 * PadLeft - FrameWidth, visible = ClientWidth - 2 * FrameWidth;
  return end >= visible + Offset ? end - visible : Offset;
}

TPoint SubMenuPoint(const TRect& ItemRect, int32_t ScrollOffset, int32_t PadRight, int32_t PadTop, int32_t FrameWidth) {
  return {ItemRect.Right - ScrollOffset + PadRight, ItemRect.Top - FrameWidth - PadTop};
}

TSubMenuPlace PlaceSubMenu(const TRect& Window, const TRect& ParentItem, int32_t FrameWidth, bool Flip) {
  TRect inner = Window;
  InflateRect(inner, -FrameWidth, -FrameWidth);
  // With no overlap the window keeps its place and its side.
  if (!RectsIntersect(inner, ParentItem)) return {Window.Left, Flip};
  // On the left it ends at the item's left edge; on the right it starts at the item's right edge.
  return Flip ? TSubMenuPlace{ParentItem.Right, false} : TSubMenuPlace{ParentItem.Left - Window.Width(), true};
}

namespace {

bool MovedMoreThan(TPoint From, TPoint To, int32_t Distance) {
  return std::abs(To.X - From.X) > Distance || std::abs(To.Y - From.Y) > Distance;
}

}  // namespace

// Strictly more than: a move of exactly 16 pixels stays inside the zone.
bool LeavesRightButtonZone(TPoint PopupPoint, TPoint Pointer) { return MovedMoreThan(PopupPoint, Pointer, 16); }

bool StartsDrag(TPoint Press, TPoint Pointer) { return MovedMoreThan(Press, Pointer, 8); }

int32_t HoverTimerInterval(bool HasSubMenu, bool Enabled, bool SubMenuOpenOnLevel, THoverTimer Timer) {
  // A sub-menu item that is enabled gets 300 ms whatever the timer was doing.
  if (HasSubMenu && Enabled) return 300;
  const bool other = Timer.Waiting && !Timer.ForThisItem;
  // For the remaining cases, 0 leaves a running timer for this same item untouched.
  return SubMenuOpenOnLevel || other || (Timer.Waiting && Timer.ForLeaf) ? 450 : 0;
}
