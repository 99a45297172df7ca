// The quick form (its own border, hit testing, sizing grid, snapping, collapsing, scaling) and
// the plug-in editor form.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/OpenMenuQueries.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickPaintList.h"
#include "framework/TouchTools.h"
#include "framework/WPControl.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Screen.h"

namespace {

// Min plus the nearest lower multiple of Grid of (Size − Min + Grid div 2), at least Min.
int32_t OnGrid(int32_t Size, int32_t Min, int32_t Grid) {
  // A grid of 0 or 1 means no grid: only the minimum applies.
  if (Grid <= 1) return std::max(Size, Min);
  // Adding half a grid step rounds to the nearest step instead of down. For example, Size 57, Min
  // 20 and Grid 10 give excess 42, which becomes 40, so the result is 60. A negative excess yields
  // Min.
  const int32_t excess = Size - Min + Grid / 2;
  return std::max(Min, Min + (excess >= 0 ? excess / Grid * Grid : 0));
}

// Each width is scaled by M/D with rounding, the same way ChangeScale scales the other lengths.
TBorderWidths ScaleBorder(const TBorderWidths& B, int32_t M, int32_t D) {
  return {MulDivRound(B.Left, M, D), MulDivRound(B.Top, M, D), MulDivRound(B.Right, M, D),
          MulDivRound(B.Bottom, M, D)};
}

}  // namespace

// ---- TCustomWPForm

TCustomWPForm::TCustomWPForm(TComponent* AOwner)
    : TForm(AOwner), FCanvas(std::make_unique<TQuickControlCanvasEx>(this)) {
  // The canvas keeps its own copy of the flags, so SetQuickFlags has to write both.
  FCanvas->Flags = FQuickFlags;
  // FNCBorder is the border in effect. It starts as the bordered one because FBordered starts
  // true.
  FNCBorder = FWindowBorder;
  Touch().InteractiveGestures = igPressAndTap;
  Touch().InteractiveGestureOptions = igoParentPassthrough;
}

// Releases a parent held by Sizing if the form dies before its posted WM_SIZINGDONE is handled.
// WsIsWindow keeps it from touching a parent window that is already gone.
TCustomWPForm::~TCustomWPForm() {
  // A sizing step whose WM_SIZINGDONE never comes must not leave the parent held.
  if (FHeldParent && WsIsWindow(FHeldParent)) WsHoldUpdates(FHeldParent, false);
}

// A canvas without metrics of its own falls back to DefaultMetrics, so callers always get metrics.
TDispMetrics* TCustomWPForm::Metrics() const { return FCanvas->Metrics ? FCanvas->Metrics : DefaultMetrics; }

void TCustomWPForm::SetQuickFlags(uint32_t Value) {
  FQuickFlags = Value;
  FCanvas->Flags = Value;
  // The flags can change whether the form is solid or a paint root, so the paint list is rebuilt
  // and the window styles follow.
  InvalidatePaintList(this);
  UpdateWindowStyle();
}

void TCustomWPForm::UpdateWindowStyle() {
  // Touch hit testing would be registered here on a system that has it; X11 and the headless
  // backend have none, so there is nothing to register.
  if (!HandleAllocated()) return;
  // Without qcSolid the extended style gains the transparent bit; with it the bit is cleared. The
  // style is written back only when it actually differs.
  const intptr_t exStyle = WsGetWindowLongPtr(Handle(), WsGWL_EXSTYLE);
  const intptr_t wantedEx = (FQuickFlags & qcSolid) ? exStyle & ~intptr_t{WsWS_EX_TRANSPARENT}
                                                    : exStyle | WsWS_EX_TRANSPARENT;
  if (wantedEx != exStyle) WsSetWindowLongPtr(Handle(), WsGWL_EXSTYLE, wantedEx);
  const intptr_t style = WsGetWindowLongPtr(Handle(), WsGWL_STYLE);
  // A paint root loses WS_CLIPCHILDREN. Otherwise the style is left exactly as it is, so a form
  // that stops being a paint root does not get the bit back here.
  const intptr_t wanted = (FQuickFlags & qcPaintRoot) ? style & ~intptr_t{WsWS_CLIPCHILDREN} : style;
  if (wanted != style) WsSetWindowLongPtr(Handle(), WsGWL_STYLE, wanted);
}

void TCustomWPForm::CreateWnd() {
  // Styles can be set only once the handle exists. A frame refresh asked for before that is
  // carried out now.
  TForm::CreateWnd();
  UpdateWindowStyle();
  if (FFrameRefreshPending) RefreshFrame();
}

// Records whether the refresh must wait, so that CreateWnd can carry it out once the window is
// made.
void TCustomWPForm::RefreshFrame() {
  // The window system has no frame of its own: the client area is ours to work out, so a frame
  // refresh realigns the children inside the new border and repaints border and all.
  FFrameRefreshPending = !HandleAllocated();
  if (FFrameRefreshPending) return;
  Realign();
  WsRedrawWindow(Handle(), nullptr, nullptr, WsRDW_INVALIDATE | WsRDW_ALLCHILDREN);
}

void TCustomWPForm::AlignControls(TControl* AControl, TRect& Rect) {
  // The guard lives only for the base alignment call, covering every child move it makes.
  TAligningInRoot aligning(*this);
  TForm::AlignControls(AControl, Rect);
}

void TCustomWPForm::ChildRestacked(TControl* Child) { ChildRestackedInRoot(*this, *Child); }

void TCustomWPForm::ChildBoundsOrVisibilityChanged(TControl*) { InvalidatePaintList(this); }

void TCustomWPForm::SetWindowBorder(const TBorderWidths& Value) {
  // The new width is stored even while unbordered, so it takes effect on the next
  // SetBordered(true).
  const TBorderWidths old = FWindowBorder;
  FWindowBorder = Value;
  if (!FBordered) return;
  FNCBorder = Value;
  RefreshFrame();
  if (FMaximized) return;
  // The client area stays put: the window grows or shrinks around it, half on each side.
  const int32_t dw = (Value.Left + Value.Right) - (old.Left + old.Right);
  const int32_t dh = (Value.Top + Value.Bottom) - (old.Top + old.Bottom);
  SetBounds(Left() - dw / 2, Top() - dh / 2, Width() + dw, Height() + dh);
}

// While unbordered this is the border in effect, so it is applied at once, but without a frame
// refresh.
void TCustomWPForm::SetMaximizedBorder(const TBorderWidths& Value) {
  FMaximizedBorder = Value;
  if (!FBordered) FNCBorder = Value;
}

void TCustomWPForm::SetBordered(bool Value) {
  const TBorderWidths old = FNCBorder;
  FBordered = Value;
  // The frame is refreshed only when the widths in effect actually change.
  FNCBorder = Value ? FWindowBorder : FMaximizedBorder;
  if (FNCBorder != old) RefreshFrame();
}

void TCustomWPForm::SetMinMax(const TRect& Value) {
  // The cap is 8192 at the current scale, rounded down. The minima are kept as given and also
  // become the collapsed size.
  const int32_t limit = static_cast<int32_t>(std::floor(8192.0f * Metrics()->Scale));
  FMinMax = {Value.Left, Value.Top, std::min(Value.Right, limit), std::min(Value.Bottom, limit)};
  FCaptionSize = {FMinMax.Left, FMinMax.Top};
}

TRect TCustomWPForm::InnerRect() const {
  // Right and bottom can fall below left and top when the border is wider than the window.
  // GetClientRect guards against that; InnerSize does not.
  return {FNCBorder.Left, FNCBorder.Top, Width() - FNCBorder.Right, Height() - FNCBorder.Bottom};
}

TPoint TCustomWPForm::InnerSize() const {
  const TRect inner = InnerRect();
  return {inner.Width(), inner.Height()};
}

TRect TCustomWPForm::GetClientRect() const {
  if (!FBordered) return TForm::GetClientRect();
  const TRect inner = InnerRect();
  // The clamp keeps the client size at zero or more when the border covers the whole window.
  return {inner.Left, inner.Top, std::max(inner.Left, inner.Right), std::max(inner.Top, inner.Bottom)};
}

void TCustomWPForm::SetInnerBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // A collapsed form only records the size to expand back to; its bounds stay as they are.
  if (Captionized()) {
    FRestoreSize = {AWidth, AHeight};
    return;
  }
  // For example, an inner size of 100 by 50 with a border of 4 on each side gives a 108 by 58
  // window.
  const TRect window{ALeft, ATop, ALeft + AWidth + FNCBorder.Left + FNCBorder.Right,
                     ATop + AHeight + FNCBorder.Top + FNCBorder.Bottom};
  if (FMaximized)
    FRestoredBounds = window;
  else
    SetBoundsRect(window);
}

// Aligned or unbordered forms answer client everywhere, so they cannot be sized or dragged by
// their border.
int32_t TCustomWPForm::HitTest(TPoint Point) const {
  if (!FBordered || Align() != alNone) return HT_Client;
  const auto [l, t, r, b] = FNCBorder;
  const int32_t W = Width(), H = Height(), x = Point.X, y = Point.Y;
  // Equal minimum and maximum heights mean there is no top or bottom sizing, and no corners
  // either.
  const bool heightsFixed = FMinMax.Top == FMinMax.Bottom;
  int32_t part = HT_Client;
  if (!heightsFixed) {
    if (y < t)
      part = HT_Top;
    else if (y >= H - b)
      part = HT_Bottom;
  }
  // With a fixed width, only the top or bottom answer (or client) is possible.
  if (FMinMax.Left == FMinMax.Right) return part;
  if (part == HT_Client) {
    if (x < l)
      part = HT_Left;
    else if (x >= W - r)
      part = HT_Right;
    if (part != HT_Client && !heightsFixed) {
      // Corner zones on a side edge are at most 13 pixels, or a third of the height. For example,
      // with W 200, H 100 and a border of 4 on each side: x 2, y 50 gives HT_Left (10); y 5 adds 3
      // to give HT_TopLeft (13); y 90 is at least 87, so it adds 6 to give HT_BottomLeft (16).
      const int32_t z = std::min(H / 3, 13);
      if (y < z)
        part += 3;
      else if (y >= H + t - b - z)
        part += 6;
    }
    return part;
  }
  // On the top or bottom edge, adding 1 or 2 picks the left or right corner. For example, HT_Top
  // (12) plus 2 gives HT_TopRight (14) once x is at least W + l − r − 13.
  const int32_t z = std::min(W / 3, 13);
  if (x < z)
    part += 1;
  else if (x >= W + l - r - z)
    part += 2;
  return part;
}

TPoint TCustomWPForm::MinTrackSize() const {
  // After SetMinMax the caption size equals the minima, so this is also the minimum client size
  // plus the border.
  return {FNCBorder.Left + FNCBorder.Right + FCaptionSize.X, FNCBorder.Top + FNCBorder.Bottom + FCaptionSize.Y};
}

TPoint TCustomWPForm::MaxTrackSize() const {
  return {FNCBorder.Left + FNCBorder.Right + FMinMax.Right, FNCBorder.Top + FNCBorder.Bottom + FMinMax.Bottom};
}

void TCustomWPForm::Sizing(int32_t Edge, TRect& R, const std::vector<TRect>& SnapTargets) {
  ApplySizingRules(Edge, R, SnapTargets);
  const bool resized = R.Width() != Width() || R.Height() != Height();
  // A hold is taken only when the size really changes, the option is set, and both this window and
  // its parent have handles.
  if (!resized || !(FOptions & wpNoFlickerSizing) || !Parent() || !Parent()->HandleAllocated() || !HandleAllocated())
    return;
  // One hold at a time: the message posted for the first lets go of it.
  if (FHeldParent) return;
  // The hold is released in WndProc on WM_SIZINGDONE and, failing that, in the destructor.
  FHeldParent = Parent()->Handle();
  WsHoldUpdates(FHeldParent, true);
  WsPostMessage(Handle(), WM_SIZINGDONE, 0, 0);
}

void TCustomWPForm::ApplySizingRules(int32_t Edge, TRect& R, const std::vector<TRect>& SnapTargets) {
  if (Edge != 0) {
    const TPoint lo = MinTrackSize(), hi = MaxTrackSize();
    // The std::max keeps clamp's upper bound from falling below the lower one when the limits
    // cross; the minimum wins.
    const int32_t w = std::clamp(R.Width(), lo.X, std::max(lo.X, hi.X));
    const int32_t h = std::clamp(R.Height(), lo.Y, std::max(lo.Y, hi.Y));
    // The edge being dragged moves while the opposite edge stays put. A move (Edge 0) skips the
    // size limits entirely.
    if (IsLeftEdge(Edge)) R.Left = R.Right - w; else R.Right = R.Left + w;
    if (IsTopEdge(Edge)) R.Top = R.Bottom - h; else R.Bottom = R.Top + h;
  }
  // Holding the Alt key (WsVK_MENU) turns snapping off for this step.
  if (FScreenSnap && !(WsGetKeyState(WsVK_MENU) & 0x8000)) Snap(Edge, R, SnapTargets);
  if (Edge == 0) return;
  const int32_t bordersX = FNCBorder.Left + FNCBorder.Right, bordersY = FNCBorder.Top + FNCBorder.Bottom;
  // Height goes on the grid unless only a side edge is dragged; the width mirrors this below. The
  // grid is applied to the client size, with the border added back afterwards.
  if (Edge != HT_Left && Edge != HT_Right) {
    const int32_t h = OnGrid(R.Height() - bordersY, FMinMax.Top, FSizingSnap.Y) + bordersY;
    if (IsBottomEdge(Edge)) R.Bottom = R.Top + h; else R.Top = R.Bottom - h;
  }
  if (Edge != HT_Top && Edge != HT_Bottom) {
    const int32_t w = OnGrid(R.Width() - bordersX, FMinMax.Left, FSizingSnap.X) + bordersX;
    if (IsLeftEdge(Edge)) R.Left = R.Right - w; else R.Right = R.Left + w;
  }
}

void TCustomWPForm::Snap(int32_t Edge, TRect& R, const std::vector<TRect>& Targets) const {
  // While sizing only the moving edges snap, and only on axes without a sizing grid.
  const bool moving = Edge == 0;
  // A sizing grid wins over snapping on its axis; a move always snaps on both axes.
  const bool snapX = moving || FSizingSnap.X <= 1, snapY = moving || FSizingSnap.Y <= 1;
  const bool left = moving || IsLeftEdge(Edge), right = moving || IsRightEdge(Edge);
  const bool top = moving || IsTopEdge(Edge), bottom = moving || IsBottomEdge(Edge);
  // The limit shrinks to each distance snapped to, so a later target must be even nearer to take
  // over.
  TPoint limit{FSnapBuffer, FSnapBuffer};
  // Moves the near edge or the far one, or both while moving.
  const auto shift = [moving](int32_t& Near, int32_t& Far, int32_t Delta, bool AtNear) {
    if (moving || AtNear) Near += Delta;
    if (moving || !AtNear) Far += Delta;
  };
  for (const TRect& target : Targets) {
    // Only targets that overlap R, widened by the buffer, are considered at all.
    const bool near = R.Left < target.Right + limit.X && R.Right > target.Left - limit.X &&
                      R.Top < target.Bottom + limit.Y && R.Bottom > target.Top - limit.Y;
    if (!near) continue;
    if (snapX) {
      const int32_t toRight = target.Right - R.Left, toLeft = target.Left - R.Right;
      // The left edge snaps to a target's right side, and the right edge to its left side. Only
      // one of the two applies per target and axis.
      if (left && std::abs(toRight) < limit.X) {
        shift(R.Left, R.Right, toRight, true);
        limit.X = std::abs(toRight);
      } else if (right && std::abs(toLeft) < limit.X) {
        shift(R.Left, R.Right, toLeft, false);
        limit.X = std::abs(toLeft);
      }
    }
    if (snapY) {
      const int32_t toBottom = target.Bottom - R.Top, toTop = target.Top - R.Bottom;
      if (top && std::abs(toBottom) < limit.Y) {
        shift(R.Top, R.Bottom, toBottom, true);
        limit.Y = std::abs(toBottom);
      } else if (bottom && std::abs(toTop) < limit.Y) {
        shift(R.Top, R.Bottom, toTop, false);
        limit.Y = std::abs(toTop);
      }
    }
  }
}

bool ConstrainFormPositions = true;

void TCustomWPForm::ConstrainPosition(int32_t& ALeft, int32_t& ATop, int32_t AWidth) const {
  // With no parent and no monitor there is no container, so the position is left alone.
  if (!ConstrainFormPositions || (!Parent() && Screen().MonitorCount() == 0)) return;
  const TRect area = ContainerArea();
  // Right and bottom bounds first, so that a container narrower than the margins keeps the left
  // and top edges inside it.
  ALeft = std::max(std::min(ALeft, area.Right - 32), area.Left + 32 - AWidth);
  // The top edge never goes above the container; at least 16 pixels of it stay above the bottom.
  ATop = std::max(std::min(ATop, area.Bottom - 16), area.Top);
}

bool TCustomWPForm::Captionized() const {
  // A form whose caption height is not below its minimum height can never count as collapsed.
  return FCaptionSize.Y < FMinMax.Top && InnerSize().Y <= FCaptionSize.Y;
}

void TCustomWPForm::SetCaptionized(bool Value, bool KeepRightEdge) {
  if (Value == Captionized()) return;
  // Un-maximizing first means the bounds used below are the restored ones.
  SetMaximized(false);
  // The right edge is taken before SetBounds, so KeepRightEdge can grow or shrink the form
  // leftwards.
  const int32_t right = Left() + Width();
  TPoint size;
  if (Value) {
    RememberRestoreSize();
    size = FCaptionSize;
  } else {
    size = FRestoreSize;
  }
  const int32_t w = size.X + FNCBorder.Left + FNCBorder.Right, h = size.Y + FNCBorder.Top + FNCBorder.Bottom;
  SetBounds(KeepRightEdge ? right - w : Left(), Top(), w, h);
}

TRect TCustomWPForm::ContainerArea() const {
  if (Parent()) return Parent()->ClientRect();
  // The work area of the monitor holding the form's centre, else of the first one.
  return Screen().WorkAreaAt({Left() + Width() / 2, Top() + Height() / 2}, BoundsRect());
}

void TCustomWPForm::SetMaximized(bool Value) {
  if (Value == FMaximized) return;
  // Inside a parent the switch shows in one piece: the parent draws nothing until it is done.
  const WsHWND parent = Visible() && Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
  if (parent) WsHoldUpdates(parent, true);
  if (Value) {
    // The restored bounds are saved before the border changes, so they still include the normal
    // border.
    FRestoredBounds = BoundsRect();
    FMaximized = true;
    SetBordered(false);
    SetBoundsRect(ContainerArea());
  } else {
    FMaximized = false;
    SetBordered(true);
    SetBoundsRect(FRestoredBounds);
  }
  if (!parent) return;
  WsHoldUpdates(parent, false);
  WsRedrawWindow(parent, nullptr, nullptr, WsRDW_INVALIDATE | WsRDW_ALLCHILDREN);
}

void TCustomWPForm::ChangeScale(int32_t M, int32_t D) {
  // The position is put back after the base scaling, so only sizes and lengths scale, not where
  // the form is.
  const int32_t left = Left(), top = Top();
  SetControlState(ControlState() | csPaintCopy);
  // Alignment is held until every limit and border below is rescaled, so children realign only
  // once.
  DisableAlign();
  TForm::ChangeScale(M, D);
  SetBounds(left, top, Width(), Height());
  FMinMax = {MulDivRound(FMinMax.Left, M, D), MulDivRound(FMinMax.Top, M, D), MulDivRound(FMinMax.Right, M, D),
             MulDivRound(FMinMax.Bottom, M, D)};
  const TPoint caption{MulDivRound(FCaptionSize.X, M, D), MulDivRound(FCaptionSize.Y, M, D)};
  // The scaled maxima are capped again at 8192 at the current scale, as SetMinMax does.
  const int32_t limit = static_cast<int32_t>(std::floor(8192.0f * Metrics()->Scale));
  FMinMax.Right = std::min(FMinMax.Right, limit);
  FMinMax.Bottom = std::min(FMinMax.Bottom, limit);
  FCaptionSize = caption;
  FWindowBorder = ScaleBorder(FWindowBorder, M, D);
  FMaximizedBorder = ScaleBorder(FMaximizedBorder, M, D);
  FSnapBuffer = MulDivRound(FSnapBuffer, M, D);
  // This puts the rescaled border into FNCBorder and refreshes the frame if the widths in effect
  // changed.
  SetBordered(FBordered);
  EnableAlign();
  SetControlState(ControlState() & ~csPaintCopy);
}

void TCustomWPForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_NCHITTEST:
      if (HandleAllocated()) {
        WsRECT window{};
        WsGetWindowRect(Handle(), &window);
        // The hit point arrives in screen coordinates; subtracting the window origin gives the
        // window coordinates HitTest expects.
        Message.Result = HitTest({WsGET_X_LPARAM(Message.LParam) - window.left, WsGET_Y_LPARAM(Message.LParam) - window.top});
        return;
      }
      break;
    case WsWM_SETCURSOR:
      // An HT_ERROR hit test means the pointer is over a disabled window.
      if (static_cast<int16_t>(Message.LParam & 0xFFFF) == WsHT_ERROR &&
          ((HandleAllocated() && reinterpret_cast<WsHWND>(Message.WParam) == Handle()) ||
           Application().ModalLevel() > 0)) {
        WsSetCursor(WsLoadCursor(WsIDC_ARROW));
        Message.Result = 1;
        return;
      }
      break;
    case WsWM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WsWM_PAINT:
      // WParam carries the device context, and LParam an optional target bitmap.
      PaintQuickWindow(*this, reinterpret_cast<WsHDC>(Message.WParam), reinterpret_cast<TDIB*>(Message.LParam));
      return;
    case WsWM_TOUCH:
      TouchEngine().ProcessTouch(this, Message.WParam, Message.LParam);
      return;
    case WsWM_GESTURENOTIFY:
      // A nonzero answer from GesturesOffForOpenMenu is final; zero goes on to the default
      // handling.
      if ((Message.Result = GesturesOffForOpenMenu(*this))) return;
      break;
    case WM_SIZINGDONE:
      // Lets go of the hold Sizing took and paints the parent at once.
      if (FHeldParent) {
        WsHoldUpdates(FHeldParent, false);
        WsUpdateWindow(FHeldParent);
        FHeldParent = nullptr;
      }
      return;
  }
  // Messages that can change which window covers which rebuild the paint list before the default
  // handling.
  if (ChangesWhoHidesWhat(Message.Msg)) InvalidatePaintList(this);
  TForm::WndProc(Message);
}

const TClassInfo& TCustomWPForm::StaticClassInfo() {
  static const TClassInfo info("TCustomWPForm", &TForm::StaticClassInfo(), nullptr, {});
  return info;
}

// ---- TPluginSupportForm

TPluginSupportForm::TPluginSupportForm(TComponent* AOwner) : TCustomWPForm(AOwner) {
  // Setting the limits directly first means SetMinMax then clamps them to the current scale and
  // sets the caption size to zero.
  SetDirectMinMax({0, 0, 8192, 8192});
  SetMinMax({0, 0, 8192, 8192});
  SetBorderStyle(bsNone);
  SetScaled(false);
  SetScreenSnap(false);
  SetPixelsPerInch(96);
}

void TPluginSupportForm::Paint() {
  // Or-ing in 0xFF000000 makes the fill fully opaque. Nothing is drawn when no target surface is
  // set.
  if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, ColorToPixel(Color()) | 0xFF000000u);
}

void TPluginSupportForm::WndProc(TMessage& Message) {
  // Embedded in a host window, the form keeps no focus of its own: the host window takes it.
  if (Message.Msg == WsWM_SETFOCUS && ParentWindow() && !Parent() && WsIsWindow(ParentWindow())) {
    WsSetFocus(ParentWindow());
    return;
  }
  if (IsKeyMessage(Message.Msg)) {
    // A key for another window of this program goes there first; its answer is final. A key
    // coming up from a control inside has been there already.
    WsHWND focus = WsGetFocus();
    // The focused window must be one of this program's controls. A zero answer from it falls
    // through to the form's own key events.
    if (focus && HandleAllocated() && focus != Handle() && !KeyComingUp() && TWinControl::FindControl(focus))
      if (WsLRESULT answer = WsSendMessage(focus, Message.Msg, Message.WParam, Message.LParam)) {
        Message.Result = answer;
        return;
      }
    FireKeyEvent(this, Message, OnKeyDown, OnKeyUp);
    return;
  }
  // Wheel messages skip the base WndProc entirely and go to the router.
  if (Message.Msg == WsWM_MOUSEWHEEL)
    FWheel.Take(*this, Message, Options() & wpWheelOnCapture);
  else
    TCustomWPForm::WndProc(Message);
}

bool TPluginSupportForm::MouseWheelHandler(TMessage& Message) {
  // The wpWheelOnCapture option decides whether the wheel is answered at once under a capture.
  return FWheel.Route(*this, Message, Options() & wpWheelOnCapture);
}

const TClassInfo& TPluginSupportForm::StaticClassInfo() {
  // The factory lets form text create this class by name.
  static const TClassInfo info(
      "TPluginSupportForm", &TCustomWPForm::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TPluginSupportForm(Owner); }, {});
  return info;
}
