// How a vector form moves and sizes itself: hit zones, mouse drags, pan and two-finger tap.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/GlassForm.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "framework/ScreenFacts.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Screen.h"

namespace {

// A zone outside 1 … 8 becomes edge 0 before the edge test.
bool LeftZone(int32_t Zone) { return IsLeftEdge(EdgeOfZone(Zone)); }
bool RightZone(int32_t Zone) { return IsRightEdge(EdgeOfZone(Zone)); }
bool TopZone(int32_t Zone) { return IsTopEdge(EdgeOfZone(Zone)); }
bool BottomZone(int32_t Zone) { return IsBottomEdge(EdgeOfZone(Zone)); }

}  // namespace

// Zones 1 … 8 follow the edge answers' order from HT_Left, so zone 4 gives HT_Left + 3.
int32_t EdgeOfZone(int32_t Zone) { return Zone >= 1 && Zone <= 8 ? HT_Left - 1 + Zone : 0; }

TCursor ZoneCursor(int32_t Zone) {
  // The mask drops the corner-square bit, so 8 | vzCornerSquare still gets the bottom-right
  // cursor.
  switch (Zone & 0xFF) {
    case 1:
    case 2: return crSizeWE;
    case 3:
    case 6: return crSizeNS;
    case 4:
    case 8: return crSizeNWSE;
    case 5:
    case 7: return crSizeNESW;
    default: return crDefault;
  }
}

// Zones are measured against the inner rectangle, the window less WindowBorder, and only for a
// point outside it; a point inside, or a form that cannot size, gets the move answer.
int32_t TVectorForm::HitZone(int32_t X, int32_t Y) const {
  const TRect& mm = DirectMinMax();
  const bool widthFixed = mm.Left == mm.Right, heightFixed = mm.Top == mm.Bottom;
  if (Sizable() && NCBorder() != TBorderWidths{}) {
    const TBorderWidths& wb = WindowBorder();
    const int32_t e = Width() - wb.Left - wb.Right, f = Height() - wb.Top - wb.Bottom;
    const int32_t x = X - wb.Left, y = Y - wb.Top;
    if (x < 0 || y < 0 || x >= e || y >= f) {
      const int32_t g = Metrics()->ScaleI(12);
      // The grab band is 12 scaled pixels, but no more than a quarter of the inner side: with e =
      // 40 it is 10, so x = -3 gives 1, and y at f - 2 adds 6, making 7.
      const int32_t m = std::min(e / 4, g), h = std::min(f / 4, g);
      int32_t zone = 0;
      if (!widthFixed) zone = x < m ? 1 : x >= e - m ? 2 : 0;
      if (!heightFixed) zone += y < h ? 3 : y >= f - h ? 6 : 0;
      // The bit is set even when both sides are fixed, giving 0 | vzCornerSquare.
      if (x >= e - m && y >= f - h) zone |= vzCornerSquare;
      return zone;
    }
  }
  return (Options() & wpNoMoveFromClient) ? vzNone : 0;
}

TPoint TVectorForm::PointerOf() const {
  // The message's own screen point: the window may have moved since the event was made, so
  // the point inside the window would be stale.
  const WsPOINT at = WsGetMessagePos();
  // A child form's bounds are in its parent's client coordinates, so the point goes there.
  return Parent() ? Parent()->ScreenToClient({at.x, at.y}) : TPoint{at.x, at.y};
}

void TVectorForm::ShowZoneCursor(int32_t Zone) {
  // The window asked for its cursor before this move reached the form: the new one shows now.
  const TCursor cursor = ZoneCursor(Zone);
  // An unchanged cursor is not shown again.
  if (cursor == Cursor()) return;
  SetCursor(cursor);
  Screen().ShowCursorOf(this);
}

void TVectorForm::BeginDrag(int32_t Zone, TPoint Pointer, bool Touch) {
  // On a captionized form, a press on the corner square only uncaptionizes it; no drag starts.
  if ((Zone & vzCornerSquare) && Captionized()) {
    SetCaptionized(false);
    return;
  }
  Zone &= 0xFF;
  const auto offsetFrom = [&] {
    // For a right or bottom zone the offset is taken from the far edge, so in DragMove the pointer
    // less the offset is the new right or bottom: with Left 100, Width 300 and the pointer at 398,
    // the offset is -2, and a pointer at 420 sets the right to 422.
    FDragOffset = {Pointer.X - Left() - (RightZone(Zone) ? Width() : 0),
                   Pointer.Y - Top() - (BottomZone(Zone) ? Height() : 0)};
  };
  if (Zone >= 1 && Zone <= 8) {
    if (!Sizable() || NCBorder() == TBorderWidths{}) return;
    offsetFrom();
    ShowZoneCursor(Zone);
    FZone = Zone;
    FDragState = Zone;
    SetSizingFlag(true);
  } else if (Zone == 0 && (Options() & wpMovable) && !Maximized()) {
    offsetFrom();
    // A mouse press waits for the drag threshold; touch moves at once.
    FDragState = Touch ? dsMoving : dsPending;
  } else {
    // vzNone, or a move the form does not allow, clears any drag and frees the mouse.
    FDragState = dsIdle;
    SetMouseCapture(false);
    return;
  }
  SetMouseCapture(true);
}

void TVectorForm::DragMove(TControl*, TShiftState Shift, TPoint Pointer, bool) {
  if (FDragState == dsIdle) {
    // When idle, only the cursor follows the zone under the pointer.
    const TPoint local = ScreenToClient(Parent() ? Parent()->ClientToScreen(Pointer) : Pointer);
    ShowZoneCursor(HitZone(local.X, local.Y));
    return;
  }
  TPoint to{Pointer.X - FDragOffset.X, Pointer.Y - FDragOffset.Y};
  if (FDragState == dsPending) {
    const TScreenFacts facts = CurrentScreenFacts();
    // The form stays put until the pointer has gone DragWidth across or DragHeight down.
    if (std::abs(to.X - Left()) < facts.DragWidth && std::abs(to.Y - Top()) < facts.DragHeight) return;
    FDragState = dsMoving;
  }
  if (FDragState == dsMoving) {
    ConstrainPosition(to.X, to.Y, Width());
    SetBounds(to.X, to.Y, Width(), Height());
    return;
  }
  const int32_t zone = FDragState;
  TRect r = BoundsRect();
  if (LeftZone(zone)) r.Left = to.X;
  if (RightZone(zone)) r.Right = to.X;
  if (TopZone(zone)) r.Top = to.Y;
  if (BottomZone(zone)) r.Bottom = to.Y;
  // Shift keeps a corner drag square, its height set to its width: a bottom corner moves the
  // bottom, a top corner moves the top.
  if (Shift & WsMK_SHIFT) {
    if (zone == 7 || zone == 8) r.Bottom = r.Top + r.Width();
    if (zone == 4 || zone == 5) r.Top = r.Bottom - r.Width();
  }
  // The container's four sides, each as a rectangle just outside it, are the snap targets.
  const TRect area = ContainerArea();
  // The sides stretch far out so that any rectangle beyond the container meets one.
  const int32_t far = 1 << 20;
  const std::vector<TRect> sides{{area.Left - far, area.Top, area.Left, area.Bottom},
                                 {area.Right, area.Top, area.Right + far, area.Bottom},
                                 {area.Left, area.Top - far, area.Right, area.Top},
                                 {area.Left, area.Bottom, area.Right, area.Bottom + far}};
  Sizing(EdgeOfZone(zone), r, sides);
  int32_t left = r.Left, top = r.Top;
  // Only the position is constrained; the sized width and height stay.
  ConstrainPosition(left, top, r.Width());
  r = {left, top, left + r.Width(), top + r.Height()};
  SetBoundsRect(r);
  if (Options() & wpNoFlickerSizing) DispatchPendingPaints();
  ShowZoneCursor(zone);
}

void TVectorForm::DispatchPendingPaints() {
  // Forms released meanwhile go first, unless the program is quitting; then the new size is
  // painted at once rather than after the next mouse message.
  WsMSG message{};
  while (!WsPeekMessage(&message, nullptr, WsWM_QUIT, WsWM_QUIT, WsPM_NOREMOVE) &&
         WsPeekMessage(&message, nullptr, CM_RELEASE, CM_RELEASE, WsPM_REMOVE))
    WsDispatchMessage(&message);
  for (int i = 0; i < 256 && WsPeekMessage(&message, nullptr, WsWM_PAINT, WsWM_PAINT, WsPM_REMOVE); ++i)
    WsDispatchMessage(&message);
}

void TVectorForm::EndDrag() {
  // Only a sizing drag changed the cursor and the sizing flag; a pending drag or a move just ends.
  if (FDragState > 0) {
    ShowZoneCursor(0);
    SetSizingFlag(false);
  }
  FDragState = dsIdle;
  SetMouseCapture(false);
}

void TVectorForm::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TUnpaintedWPForm::MouseDown(Button, Shift, X, Y);
  const bool touch = IsTouchSignature(WsGetMessageExtraInfo());
  // The second press of a touch double-click starts no drag.
  if (Button == mbLeft && FDragState == dsIdle && !(touch && FDoubleClick))
    BeginDrag(HitZone(X, Y), PointerOf(), touch);
}

void TVectorForm::ChildMouseDown(TControl* Source, TShiftState, int32_t X, int32_t Y) {
  if (FDragState != dsIdle || !Source) return;
  // The child's point goes through screen coordinates into the form's own.
  const TPoint at = ScreenToClient(Source->ClientToScreen({X, Y}));
  BeginDrag(HitZone(at.X, at.Y), PointerOf(), IsTouchSignature(WsGetMessageExtraInfo()));
}

void TVectorForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TUnpaintedWPForm::MouseMove(Shift, X, Y);
  // Every move goes to DragMove, which updates the cursor when no drag runs.
  DragMove(this, Shift, PointerOf(), IsTouchSignature(WsGetMessageExtraInfo()));
}

void TVectorForm::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TUnpaintedWPForm::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft && FDragState != dsIdle) EndDrag();
}

void TVectorForm::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  // The pointer is put in the same coordinates as the form's Left and Top, as BeginDrag and
  // DragMove expect.
  const TPoint pointer = Parent() ? TPoint{Left() + EventInfo.Location.X, Top() + EventInfo.Location.Y}
                                  : ClientToScreen(EventInfo.Location);
  if (EventInfo.GestureID == igiPan) {
    Handled = true;
    if (EventInfo.Flags & gfBegin) {
      // A pan near the top corners sizes from them; anywhere else it moves the form.
      const int32_t b = std::min(Metrics()->ScaleI(96), Width() / 3);
      const int32_t x = EventInfo.Location.X;
      BeginDrag(x < b ? 4 : x >= Width() - b ? 5 : 0, pointer, true);
    } else if (EventInfo.Flags & gfEnd) {
      EndDrag();
    } else {
      DragMove(this, 0, pointer, true);
    }
    return;
  }
  if (EventInfo.GestureID == igiTwoFingerTap) {
    Handled = true;
    if (EventInfo.Distance >= Metrics()->ScaleI(125))
      Close();
    else if (DirectMinMax().Right > 8191 || DirectMinMax().Bottom > 8191)
      SetMaximized(!Maximized());
    return;
  }
  // Other gestures go to the base form.
  TUnpaintedWPForm::DoGesture(EventInfo, Handled);
}
