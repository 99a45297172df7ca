// The scroller's input: presses and drags in their five modes, the wheel, the keys and the
// arrows with their auto-repeat.

#include <algorithm>
#include <cmath>

#include "controls/CommonQuickControls_WheelRelocation.h"
#include "controls/QuickScroller.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"

namespace {

// Turns presses, drags, the wheel, the side buttons and the keys into moves of the position or the
// selection. A press goes through Press, whether it lands on the scroller or is forwarded from an
// arrow or the knob. Press picks one drag mode from the button, the Shift state and where on the
// knob it landed, captures the mouse and moves at once. Each later move goes through DragMove
// until MouseUp or a lost capture calls EndDrag. Arrow steps and the track's auto-repeat follow
// one timer pattern: a step at once, the next after FirstRepeatDelay, then one every
// RepeatInterval.
constexpr int32_t FirstRepeatDelay = 240;
constexpr int32_t RepeatInterval = 30;
// The size cursors of the knob's ends: start and end edge, horizontal then vertical.
constexpr TCursor EdgeCursors[2][2] = {{200, 201}, {202, 203}};

}  // namespace

// ---- Knob and arrows

TQuickScrollerHandle::TQuickScrollerHandle(TQuickScroller& Scroller) : TQuickBtn(&Scroller), FScroller(Scroller) {
  // Tag -2 matches the part code the knob's Paint passes to OnPaintKnob; the arrows carry 0 to 3
  // and the background is -1.
  SetTag(-2);
  SetStyle(Scroller.BtnStyle());
  SetBorderStyle(TQuickBorderStyle::bsNone);
  SetOptions((Options() & ~(tbAutoSize | tbHasDownGlyph)) | tbTransparent);
  // The scroller takes every press on its knob.
  SetQuickFlags((QuickFlags() & ~qcSolid) | qcDesignHitTest);
  SetParent(&Scroller);
  SetParentColor(true);
}

// ATag is 0 or 1 on a horizontal scroller and 2 or 3 on a vertical one (EnsureArrows adds the
// base), and Paint reads Tag() >= 2 as vertical.
TQuickScrollerBtn::TQuickScrollerBtn(TQuickScroller& Scroller, int32_t ATag) : TQuickBtn(&Scroller), FScroller(Scroller) {
  SetTag(ATag);
  SetStyle(Scroller.BtnStyle());
  SetBorderStyle(TQuickBorderStyle::bsNone);
  SetOptions((Options() & ~(tbAutoSize | tbHasDownGlyph)) | tbTransparent);
  // A wheel step flashes the arrow: down and up again, the highlight falling from full.
  SetFXType(FX_Blend);
  SetParent(&Scroller);
  SetParentColor(true);
}

// Stops any repeat registered for this button, so the timer no longer refers to it once it is
// gone.
TQuickScrollerBtn::~TQuickScrollerBtn() { StopRepeatFor(this); }

void TQuickScrollerBtn::RepeatFired(void*) {
  // The first fire comes after FirstRepeatDelay (240); from then on the interval drops to
  // RepeatInterval (30) until the repeat is stopped.
  if (TQuickTimer* timer = RepeatTimer()) timer->SetInterval(RepeatInterval);
  FScroller.StepArrow(Direction());
}

// One step happens at the press itself; holding the arrow then adds steps through RepeatFired.
void TQuickScrollerBtn::PressArrow() {
  FScroller.StepArrow(Direction());
  StartRepeat(FirstRepeatDelay, MakeEvent<&TQuickScrollerBtn::RepeatFired>(this));
}

void TQuickScrollerBtn::ReleaseArrow() {
  // The repeat must stop before Release so no further step lands after the scroller has been
  // released.
  StopRepeat(MakeEvent<&TQuickScrollerBtn::RepeatFired>(this));
  FScroller.Release();
}

void TQuickScrollerBtn::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbRight) {
    // Handled as a press on the scroller.
    FScroller.Press(Button, FullShift(Shift), X + Left(), Y + Top());
    return;
  }
  TQuickBtn::MouseDown(Button, Shift, X, Y);
  // The base press runs first so the button shows down before the first step moves the knob.
  if (Button == mbLeft && Enabled()) PressArrow();
}

void TQuickScrollerBtn::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // A drag started from this arrow, such as a right-button relative drag, keeps following the
  // pointer in scroller coordinates instead of the button's own tracking.
  if (FScroller.DragMode() != sdNone)
    FScroller.MouseMove(Shift, X + Left(), Y + Top());
  else
    TQuickBtn::MouseMove(Shift, X, Y);
}

void TQuickScrollerBtn::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbRight) {
    FScroller.MouseUp(Button, Shift, X + Left(), Y + Top());
    return;
  }
  TQuickBtn::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) {
    // The button is put up explicitly before the repeat stops, so it never stays drawn as pressed.
    SetDown(false);
    ReleaseArrow();
  }
}

TQuickScrollerBtn* TQuickScroller::ArrowTowards(int32_t Direction) const {
  // A positive direction picks the second arrow, and zero or a negative one the first. The result
  // is null while the arrows have not been created.
  return FArrows[Direction > 0 ? 1 : 0];
}

void TQuickScroller::StepArrow(int32_t Direction) {
  // The line size's magnitude is used, so FLineSize -3 with Direction 1 from position 10 moves to
  // 13; nbReversed turns that into 7.
  if (FOptions & nbReversed) Direction = -Direction;
  MoveTo(FPosition + Direction * std::abs(FLineSize), true, smSmooth);
}

void TQuickScroller::TrackRepeatFired(void*) {
  if (TQuickTimer* timer = RepeatTimer()) timer->SetInterval(RepeatInterval);
  // FRepeatDirection 0 means the pointer is over the knob, so the timer keeps running without
  // stepping.
  if (FRepeatDirection != 0) StepArrow(FRepeatDirection);
}

void TQuickScroller::FlashArrow(int32_t Direction) {
  TQuickScrollerBtn* arrow = ArrowTowards(Direction);
  if (!arrow || !arrow->Visible()) return;
  // Down and straight up again; the FX_Blend effect set in the arrow's constructor lets the
  // highlight fade from full.
  arrow->SetDown(true);
  arrow->SetDown(false);
}

// ---- Mouse

void TQuickScroller::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_XBUTTONDOWN:
    case WsWM_XBUTTONDBLCLK: {
      // X1 towards Min on horizontal scrollers, the reverse on vertical ones.
      const bool x2 = ((Message.WParam >> 16) & 0xFFFF) == 2;
      // Tracing it: X2 on a horizontal scroller gives 1 and the second arrow, while X2 on a
      // vertical one gives -1 and the first.
      const int32_t direction = (x2 ? 1 : -1) * (FOrientation == trHorizontal ? 1 : -1);
      // Arrows are created on demand; with nbHideArrows none exist, ArrowTowards returns null and
      // the press is only swallowed.
      EnsureArrows();
      if (TQuickScrollerBtn* arrow = ArrowTowards(direction)) {
        arrow->SetDown(true);
        arrow->PressArrow();
      }
      // Setting the result and returning skips the base WndProc, so the side-button message goes
      // no further.
      Message.Result = 1;
      return;
    }
    case WsWM_XBUTTONUP:
      // Every arrow still down is released, whichever side button went up.
      for (TQuickScrollerBtn* arrow : FArrows)
        if (arrow && arrow->Down()) {
          arrow->SetDown(false);
          arrow->ReleaseArrow();
        }
      Message.Result = 1;
      return;
    case CM_CAPTURELOST:
      // Without this a lost capture would leave the drag mode set, the knob pressed and any repeat
      // running.
      if (FDragMode != sdNone) EndDrag();
      break;
    case CM_ENABLEDCHANGED:
      // KnobVisible and the arrows' visibility both depend on Enabled(), so the layout is redone.
      UpdateKnob();
      break;
    case WsWM_SETFOCUS:
    case WsWM_KILLFOCUS:
      // Focus changes the track's shading only when TabStop is set (see PaintTrack).
      if (TabStop()) Invalidate();
      break;
    default:
      break;
  }
  TQuickBorderedControl::WndProc(Message);
}

void TQuickScroller::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TQuickBorderedControl::MouseDown(Button, Shift, X, Y);
  Press(Button, FullShift(Shift), X, Y);
}

void TQuickScroller::Press(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // A second button during a drag, or a press while the knob is hidden, does nothing.
  if (FDragMode != sdNone || !KnobVisible()) return;
  if (Button == mbRight && PopupMenu()) return;  // the context menu runs
  const bool touch = Shift & ssTouch;
  // A finger, or a machine whose pointing device is a touch screen, gets wider selection ends.
  const bool wideEnds = touch || InputDeviceType == idtTouch;
  const int32_t lw = LineWidth();
  const int32_t p = AxisOf(X, Y);
  // With selection enabled, this many pixels around the knob still count as on it: 24 scaled for a
  // finger or a touch device, otherwise 2; without nbCanSelect it is 0.
  const int32_t hot = (FOptions & nbCanSelect) ? static_cast<int32_t>(std::nearbyint(Scaled(wideEnds ? 24 : 2))) : 0;
  const bool onKnob = p >= FKnobPos - hot && p < FKnobPos + FKnobLength + hot;
  if (onKnob)
    FGrabOffset = ((FOptions & nbSlideKnob) && !touch) ? lw - (p - FKnobPos) : -FKnobExtent / 2.0;
  else
    FGrabOffset = ((FOptions & nbSlideKnobOnly) && !touch) ? lw + FKnobPos - p : -(FKnobLength - 2 * lw) / 2.0;
  // Kept for DragMove: incremental stepping applies only to presses that started off the knob.
  FKnobPressedDirectly = onKnob;
  // Seeds the pointer delta used by reversed knob drags.
  FLastAlong = p;
  if (TabStop() && CanFocus()) SetFocus();
  CaptureMouse(this);

  // Right, middle or Alt starts a relative drag measured from the screen point rather than from
  // the knob.
  if (Button == mbRight || Button == mbMiddle || (Shift & ssAlt)) {
    FDragMode = sdRelative;
    const TPoint screen = ClientToScreen({X, Y});
    StartRelocation(TopLevelWindow(*this), WsPOINT{screen.X, screen.Y}, Shift);
    if (FLinkedScroller) {
      // A linked scroller moves from where it stands now.
      FLinkedScroller->FOrigin = FLinkedScroller->FPosition;
    } else {
      FZoomBase = FSelLength;
      // Without a link, the zoom starts from the current selection length, centred on the
      // selection's midpoint, with no zoom travel yet.
      FOrigin = FPosition + FSelLength / 2;
      FZoomTravel = 0;
    }
  } else if ((FOptions & nbCanSelect) && (Shift & ssCtrl)) {
    FDragMode = sdNewSelection;
    // A zero offset makes the new selection's edge follow the pointer exactly, anchored at the
    // value under the press.
    FGrabOffset = 0;
    FOrigin = PixelToValue(p);
  } else if ((FOptions & nbCanSelect) && onKnob) {
    // The end zones are a third of the knob, at most 7 scaled pixels (24 for touch). A 30-pixel
    // knob at scale 1 gives min(10, 7) = 7.
    const int32_t edge = std::min(static_cast<int32_t>(FKnobLength / 3),
                                  static_cast<int32_t>(std::nearbyint(Scaled(wideEnds ? 24 : 7))));
    if (p < FKnobPos + edge) {
      FDragMode = sdSelectionStart;
      // Dragging the start keeps the selection's end fixed as the anchor.
      FOrigin = FPosition + FSelLength;
    } else if (p >= FKnobPos + FKnobLength - edge) {
      FDragMode = sdSelectionEnd;
      FOrigin = FPosition;
      // Shifts the grab point from the knob's start to its end. With the sliding offset, p +
      // offset then lands on the selection's end pixel, so the end does not jump.
      FGrabOffset += FKnobLength - 2 * lw;
    } else {
      FDragMode = sdKnob;
    }
  } else {
    FDragMode = sdKnob;
  }
  // The knob is drawn pressed during the drag unless nbNotPressed is set.
  if (!(FOptions & nbNotPressed) && FKnob) FKnob->SetDown(true);
  // Applies the press at once, so a click on the track already moves the knob there.
  DragMove(Shift, X, Y);
}

void TQuickScroller::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TQuickBorderedControl::MouseMove(Shift, X, Y);
  // Only a hover with no drag updates the cursor; while dragging, each move goes to DragMove.
  if (FDragMode == sdNone)
    UpdateHoverCursor(AxisOf(X, Y));
  else
    DragMove(FullShift(Shift), X, Y);
}

void TQuickScroller::UpdateHoverCursor(int32_t Along) {
  TCursor cursor = crDefault;
  if ((FOptions & nbCanSelect) && KnobVisible()) {
    // Uses the same end zones as a mouse press in Press (7 scaled, margin 2), never the wider
    // touch sizes.
    const int32_t edge = std::min(static_cast<int32_t>(FKnobLength / 3),
                                  static_cast<int32_t>(std::nearbyint(Scaled(7))));
    const int32_t hot = static_cast<int32_t>(std::nearbyint(Scaled(2)));
    const int32_t axis = FOrientation == trHorizontal ? 0 : 1;
    if (Along >= FKnobPos - hot && Along < FKnobPos + edge)
      cursor = EdgeCursors[axis][0];
    else if (Along >= FKnobPos + FKnobLength - edge && Along < FKnobPos + FKnobLength + hot)
      cursor = EdgeCursors[axis][1];
  }
  // The cursor is set only when it changes.
  if (cursor != Cursor()) SetCursor(cursor);
}

void TQuickScroller::DragMove(TShiftState Shift, int32_t X, int32_t Y) {
  const int32_t p = AxisOf(X, Y);
  // The grab offset is applied before the conversion, so a knob grabbed in its middle keeps that
  // point under the pointer.
  const double v = PixelToValue(p + FGrabOffset);
  switch (FDragMode) {
    case sdKnob: {
      // Shift inverts nbIncrementalScroll: each alone turns stepping on, and both together turn it
      // off.
      const bool incremental = ((FOptions & nbIncrementalScroll) != 0) != ((Shift & ssShift) != 0);
      if (incremental && !FKnobPressedDirectly) {
        // The pointer beyond the knob repeats that side's step; over the knob it stops.
        const int32_t side = p < FKnobPos ? -1 : p >= FKnobPos + FKnobLength ? 1 : 0;
        // The repeat restarts only when the pointer crosses to another side of the knob, so it is
        // not reset on every move.
        if (side != FRepeatDirection) {
          StopRepeat(MakeEvent<&TQuickScroller::TrackRepeatFired>(this));
          FRepeatDirection = side;
          if (side != 0) {
            StepArrow(side);
            StartRepeat(FirstRepeatDelay, MakeEvent<&TQuickScroller::TrackRepeatFired>(this));
          }
        }
      } else if (FOptions & nbReversed) {
        const double span = FTrackLength - FKnobExtent;
        // Reversed dragging is relative: a pixel delta scaled to value units. With a 100-pixel
        // span over 0..200, moving 5 pixels right lowers the position by 10.
        const double travel = span != 0 ? (p - FLastAlong) * (FMoveMax - FMoveMin) / span : 0;
        MoveTo(FPosition - travel, true, smSmooth | smSample);
      } else {
        MoveTo(v, true, smSmooth | smSample);
      }
      break;
    }
    case sdRelative:
      RelativeMove(Shift);
      break;
    case sdNewSelection:
      // Dragging back past the anchor swaps the ends, so the selection stays ordered.
      SetSelection(std::min(FOrigin, v), std::max(FOrigin, v), true, smSmooth | smSample);
      break;
    case sdSelectionStart:
      // The start stops at least FSelMin before the fixed end.
      SetSelection(std::min(v, FOrigin - FSelMin), FOrigin, true, smSmooth | smSample);
      break;
    case sdSelectionEnd:
      // Likewise the end stays at least FSelMin past the fixed start.
      SetSelection(FOrigin, std::max(v, FOrigin + FSelMin), true, smSmooth | smSample);
      break;
    default:
      break;
  }
  // Stored after every mode, so the next reversed drag measures only the newest movement.
  FLastAlong = p;
}

void TQuickScroller::RelativeMove(TShiftState Shift) {
  const TRelocationDelta delta = MoveRelocation();
  // Right and down count positive.
  const bool horizontal = FOrientation == trHorizontal;
  // The relocation delta is negated so that right and down count as positive. a is the travel
  // along the axis and c the travel across it.
  const double a = horizontal ? -delta.X : -delta.Y;
  const double c = horizontal ? -delta.Y : -delta.X;
  if (FLinkedScroller) {
    // The linked scroller follows the travel across the axis; this one stays.
    TQuickScroller& linked = *FLinkedScroller;
    // The linked scroller's origin accumulates the cross-axis travel, scaled by that scroller's
    // own move speed.
    linked.FOrigin += c * linked.FMoveSpeed;
    linked.MoveTo(linked.FOrigin, true, smSmooth | smSample);
  } else if (FOptions & nbCanSelect) {
    // Zoom across the axis, pan along it: upward (horizontal) or rightward (vertical) zooms in.
    const double step = std::clamp(c, -32.0, 32.0);
    FZoomTravel += horizontal ? step : -step;
    // m is half the new length, at least half of FSelMin. Base 100, travel 10, speed 0.1 gives 100
    // × 2^1 = 200, so m is 100.
    const double m = std::max(FZoomBase * std::pow(2.0, FZoomTravel * FMoveSpeed), FSelMin) / 2;
    if (!(Shift & ssCtrl)) {
      // Panning is skipped while Ctrl is held, leaving a pure zoom. The step per unit of travel is
      // at most a quarter of the range.
      FOrigin += a * std::min((FMax - FMin) / 4, m) * FMoveSpeed;
      // The origin can run m past either bound, but the centre below is pulled back inside.
      FOrigin = std::clamp(FOrigin, FMin - m, FMax + m);
    }
    // Keeps the whole selection within FMin..FMax; if m exceeds half the range, the centre settles
    // at FMin + m.
    const double centre = std::max(FMin + m, std::min(FOrigin, FMax - m));
    SetSelection(centre - m, centre + m, true, FSmoothingTime < 0 ? smSmooth : 0);
  } else {
    // A plain pan moves the position by the travel along the axis.
    FOrigin += a * FMoveSpeed;
    MoveTo(FOrigin, true, smSmooth | smSample);
  }
}

void TQuickScroller::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TQuickBorderedControl::MouseUp(Button, Shift, X, Y);
  // Only a drag started by Press is ended; a stray button-up does nothing more.
  if (FDragMode != sdNone) EndDrag();
}

void TQuickScroller::EndDrag() {
  // Stops the track repeat first, so no timer step follows the release.
  if (FRepeatDirection != 0) {
    StopRepeat(MakeEvent<&TQuickScroller::TrackRepeatFired>(this));
    FRepeatDirection = 0;
  }
  // A relative drag has been moving the linked scroller, so that one is released too.
  if (FDragMode == sdRelative && FLinkedScroller) FLinkedScroller->Release();
  // The mode is cleared before the capture is released, so a CM_CAPTURELOST during the release
  // finds no drag and does not run EndDrag again.
  FDragMode = sdNone;
  if (FKnob) FKnob->SetDown(false);
  if (FOptions & nbUpdateOnChange) Update();
  Release();
  ReleaseMouse(this);
  SetMouseCapture(false);
  EndRelocation();
}

// ---- Wheel and keys

bool TQuickScroller::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint) {
  double step;
  // Pages, a line size of at least a sixteenth of FMax, or a negative line size give one step per
  // event. Otherwise the step scales with the delta: 120 with line size 1 moves 3.
  if ((FOptions & nbPages) || FLineSize >= FMax / 16 || FLineSize < 0)
    step = WheelDelta < 0 ? -1 : 1;
  else
    step = WheelDelta * 3.0 / 120;  // three lines a notch, as the system's wheel setting
  if (Shift & ssDouble) step = -step;
  // A positive delta lowers the position.
  MoveTo(FPosition - step * std::abs(FLineSize), true, smSmooth);
  // Flashes the arrow on the side the position moved towards.
  FlashArrow(step > 0 ? -1 : 1);
  Release();
  // Returning true marks the wheel event as used.
  return true;
}

bool TQuickScroller::HandlesKey(uint16_t Key) const {
  // These are the same seven keys KeyDown acts on, so KeyUp releases only after a key the scroller
  // moved for.
  switch (Key) {
    case WsVK_PRIOR:
    case WsVK_NEXT:
    case WsVK_END:
    case WsVK_HOME:
    case WsVK_LEFT:
    case WsVK_RIGHT:
    case WsVK_INSERT:
      return true;
    default:
      return false;
  }
}

void TQuickScroller::KeyDown(uint16_t& Key, TShiftState Shift) {
  TQuickBorderedControl::KeyDown(Key, Shift);
  switch (Key) {
    // PageUp and PageDown move by the page, Home and End go to the bounds, Left and Right move by
    // the line size's magnitude, and Insert goes to the middle.
    case WsVK_PRIOR: MoveTo(FPosition - FPageSize, true, smSmooth); break;
    case WsVK_NEXT: MoveTo(FPosition + FPageSize, true, smSmooth); break;
    case WsVK_END: MoveTo(FMax, true, smSmooth); break;
    case WsVK_HOME: MoveTo(FMin, true, smSmooth); break;
    case WsVK_LEFT: MoveTo(FPosition - std::abs(FLineSize), true, smSmooth); break;
    case WsVK_RIGHT: MoveTo(FPosition + std::abs(FLineSize), true, smSmooth); break;
    case WsVK_INSERT: MoveTo((FMin + FMax) / 2, true, smSmooth); break;
    // Other keys return here and keep their code for further handling.
    default: return;
  }
  // Zeroing the key marks it as handled.
  Key = 0;
}

void TQuickScroller::KeyUp(uint16_t& Key, TShiftState Shift) {
  TQuickBorderedControl::KeyUp(Key, Shift);
  if (!HandlesKey(Key)) return;
  Key = 0;
  // Release follows the key-up of each handled key, matching the Release after wheel and arrow
  // moves.
  Release();
}
