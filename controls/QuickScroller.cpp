// The scroller's value model: clamping, moves and selections, the range, smoothing, inertia and
// spring-back.

#include "controls/QuickScroller.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"

namespace {

// Below this size, velocities and smoothing gaps count as zero when nbInteger is off.
constexpr double FineThreshold = 9.5367431640625e-07;

// Tick count as a double; the sample times and gaps below are in these units.
double Now() { return static_cast<double>(WsGetTickCount64()); }

}  // namespace

TQuickScroller::TQuickScroller(TComponent* AOwner) : TQuickBorderedControl(AOwner) {
  SetColor(0xC0C0C0);  // silver
  // The knob exists from construction, before the first layout; the arrows stay null until wanted.
  FKnob = new TQuickScrollerHandle(*this);
  UpdateKnob();
}

TQuickScroller::~TQuickScroller() {
  // Leaves no repeat or animation callback pointing at this object, and stops the linked scroller
  // from notifying it.
  StopRepeatFor(this);
  UnregisterAnimObject(this);
  if (FLinkedScroller) FLinkedScroller->RemoveFreeNotification(this);
}

void TQuickScroller::Notification(TComponent* AComponent, TOperation Operation) {
  TQuickBorderedControl::Notification(AComponent, Operation);
  // Clears every pointer to a removed component, which is why the code tests FKnob, the arrows and
  // the link for null.
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FLinkedScroller) FLinkedScroller = nullptr;
  if (AComponent == FKnob) FKnob = nullptr;
  for (TQuickScrollerBtn*& arrow : FArrows)
    if (AComponent == arrow) arrow = nullptr;
}

// ---- Clamping and moves

double TQuickScroller::Clamp(double P, double Length) const {
  if (FOptions & nbInteger) P = std::nearbyint(P);
  // Wrapping applies only when not dragging. With Min 0, Max 100, Length 10 and nbEndless: -3
  // gives 90 and 95 gives 0; without nbEndless they give 0 and 90.
  const bool wraps = (FOptions & nbEndless) && FDragMode == sdNone;
  if (P < FMin) return wraps ? FMax - Length : FMin;
  if (P > FMax - Length) return wraps ? FMin : FMax - Length;
  return P;
}

void TQuickScroller::SetPosition(double Value) {
  FPosition = Clamp(Value, FSelLength);
  PlaceKnob();
}

void TQuickScroller::MoveTo(double Value, bool Fire, int32_t Flags) { SetPosSel(Value, FSelLength, Fire, Flags); }

void TQuickScroller::SetSelection(double Start, double End, bool Fire, int32_t Flags) {
  // For example, with SelMin 10, the ends 40 and 44 have middle 42, so a = Clamp(37, 10) = 37 and
  // b = 47.
  double a = Clamp(Start, 0), b = Clamp(End, 0);
  if (a > b) std::swap(a, b);
  if (b - a < FSelMin) {
    a = Clamp((a + b) / 2 - FSelMin / 2, FSelMin);
    b = a + FSelMin;
  }
  SetPosSel(a, b - a, Fire, Flags);
}

// Unlike SetPosition, this fires OnChange and may smooth.
void TQuickScroller::SetSelLength(double Value) { SetSelection(FPosition, FPosition + Value, true, smSmooth); }

void TQuickScroller::SetPosSel(double A, double B, bool Fire, int32_t Flags) {
  // B is the length, not the end. The end is pulled back to MoveMax first, then the start up to
  // MoveMin, so the start wins when the span is longer than the sub-range.
  if (Flags & smKeepInside) {
    if (A + B > FMoveMax) A = FMoveMax - B;
    if (A < FMoveMin) A = FMoveMin;
  }
  const double oldPos = FPosition, oldLen = FSelLength;
  // Without nbCanSelect the length is forced to 0. The lower bound is capped at selMax because
  // std::clamp needs lo ≤ hi.
  const double selMax = (FOptions & nbCanSelect) ? std::numeric_limits<double>::infinity() : 0;
  FSelLength = std::clamp(B, std::min(FSelMin, selMax), selMax);
  FPosition = Clamp(A, FSelLength);
  PlaceKnob();
  const bool lengthChanged = FSelLength != oldLen, moved = FPosition != oldPos;
  // With nothing changed, no OnChange fires, but a requested Release still happens.
  if (!moved && !lengthChanged) {
    if (Flags & smRelease) Release();
    return;
  }
  // Any move not made by the inertia step cancels a running fling.
  if (!(Flags & smInertia)) StopInertia();
  if (Flags & smSample) TakeSample();
  bool leftToSmoothing = false;
  // A positive SmoothingTime smooths only the position, so a length change cancels smoothing; a
  // negative one smooths the length too. A new glide seeds both stages with the old values, so the
  // shown values start where the knob was.
  if ((FSmoothingTime >= 0 && lengthChanged) || !(Flags & smSmooth)) {
    StopSmoothing();
  } else if (FSmoothingTime != 0 && (moved || FSmoothingTime < 0) && SmoothingFactor > 0) {
    if (!Smoothing()) {
      RefreshCoefficient();
      FShownPos = FStagePos[0] = FStagePos[1] = oldPos;
      FShownLen = FStageLen[0] = FStageLen[1] = oldLen;
      RegisterAnim(MakeEvent<&TQuickScroller::SmoothStep>(this), true);
    }
    leftToSmoothing = true;
  }
  // While a glide runs, OnChange is left to SmoothStep, which fires it on every visible step.
  Changed(Fire, leftToSmoothing);
  if (Flags & smRelease) Release();
}

void TQuickScroller::Changed(bool Fire, bool LeftToSmoothing) {
  if (FOptions & nbUpdateOnChange) Update();
  if (Fire && !LeftToSmoothing) Change();
}

// ---- Range

void TQuickScroller::SetRange(double AMin, double AMax, double ASelMin) {
  // Without nbCanSelect there is no minimum selection, and Max is at least Min + SelMin. MoveMin
  // and MoveMax are reset to the new range.
  if (!(FOptions & nbCanSelect)) ASelMin = 0;
  FMin = AMin;
  FMax = std::max(AMax, AMin + ASelMin);
  FSelMin = ASelMin;
  FMoveMin = AMin;
  FMoveMax = AMax;
  // A form text holds the range with its zone already.
  if ((FOptions & nbAutoElastic) && FMax > FMin && AnimationLevel > 0 && !(ComponentState() & csLoading)) {
    const double zone = Scaled(300);
    FMin -= zone;
    FMax += zone;
  }
  // Re-clamps the position and length into the new range without firing, then pulls any shown
  // values that are not the sentinel into it.
  SetPosSel(FPosition, FSelLength, false, 0);
  if (FShownPos != NotSmoothing) FShownPos = std::clamp(FShownPos, FMin, FMax);
  if (FShownLen != NotSmoothing) FShownLen = std::clamp(FShownLen, 0.0, FMax - FMin);
  UpdateEnabled();
  UpdateKnob();
}

void TQuickScroller::SetMin(double Value) {
  // This goes through SetRange, so MoveMin and MoveMax are reset too.
  if (Value != FMin) SetRange(Value, FMax, FSelMin);
}

void TQuickScroller::SetMax(double Value) {
  if (Value != FMax) SetRange(FMin, Value, FSelMin);
}

void TQuickScroller::SetSelMin(double Value) {
  // While loading, a non-zero value is kept whatever the options; SetOptions zeroes it later if
  // nbCanSelect is off. The value is capped at the range's width.
  if (!(FOptions & nbCanSelect) && !(ComponentState() & csLoading)) Value = 0;
  FSelMin = std::min(Value, FMax - FMin);
  SetSelection(FPosition, FPosition + FSelLength, false, 0);
}

void TQuickScroller::SetMoveMin(double Value) {
  // Keeps Min ≤ MoveMin ≤ MoveMax ≤ Max, pushing MoveMax up if needed.
  FMoveMin = std::clamp(Value, FMin, FMax);
  FMoveMax = std::max(FMoveMax, FMoveMin);
  SetPosSel(FPosition, FSelLength, false, 0);
  UpdateKnob();
}

void TQuickScroller::SetMoveMax(double Value) {
  // The mirror of SetMoveMin: MoveMin is pushed down if needed.
  FMoveMax = std::clamp(Value, FMin, FMax);
  FMoveMin = std::min(FMoveMin, FMoveMax);
  SetPosSel(FPosition, FSelLength, false, 0);
  UpdateKnob();
}

void TQuickScroller::UpdateEnabled() { SetEnabled(FMax > FMin); }

// ---- Smoothing

void TQuickScroller::RefreshCoefficient() {
  // Ticks per glide come from |SmoothingTime| × SmoothingFactor / (AnimInterval × 256). Each stage
  // keeps k of its gap per tick. If ticks / √3 is 10, k = 0.01^0.1 ≈ 0.63, so 1% is left after 10
  // ticks. At 1 or below, k is 0.01 and the glide is nearly instant.
  const double ticks = std::abs(static_cast<double>(FSmoothingTime)) * SmoothingFactor /
                       (std::max(1, AnimInterval) * 256.0);
  FCoefficient = std::pow(0.01, 1 / std::max(1.0, ticks / std::sqrt(3.0)));
}

void TQuickScroller::StopSmoothing() {
  if (Smoothing()) UnregisterAnim(MakeEvent<&TQuickScroller::SmoothStep>(this));
  // The sentinel is what Smoothing() tests, so the shown values double as the running flag.
  FShownPos = FShownLen = NotSmoothing;
}

void TQuickScroller::SmoothStep() {
  if (!Smoothing()) return;
  ISharedAnimTimer* timer = AnimTimer();
  // Runs every tick elapsed since the last call (at least one), so the glide keeps the same pace
  // when frames are skipped.
  const int32_t ticks = timer ? std::max(1, timer->ElapsedTicks()) : 1;
  const double k = FCoefficient;
  const double threshold = (FOptions & nbInteger) ? 0.5 : FineThreshold;
  const bool smoothLength = FSmoothingTime < 0;
  const double beforePos = FShownPos, beforeLen = FShownLen;
  for (int32_t i = 0; i < ticks; ++i) {
    // Two cascaded stages: the first follows the target, and the second, which is shown, follows
    // the first.
    FStagePos[0] = FPosition + (FStagePos[0] - FPosition) * k;
    FStagePos[1] = FStagePos[0] + (FStagePos[1] - FStagePos[0]) * k;
    if (smoothLength) {
      FStageLen[0] = FSelLength + (FStageLen[0] - FSelLength) * k;
      FStageLen[1] = FStageLen[0] + (FStageLen[1] - FStageLen[0]) * k;
    } else {
      FStageLen[0] = FStageLen[1] = FSelLength;
    }
  }
  FShownPos = FStagePos[1];
  FShownLen = FStageLen[1];
  // Under nbInteger, settling needs a gap below 0.5. On settling, the sentinel returns, so the
  // knob is placed at the exact target and OnChange fires one last time.
  const bool settled = std::abs(FShownPos - FPosition) < threshold && std::abs(FShownLen - FSelLength) < threshold;
  if (settled) StopSmoothing();
  if (settled || FShownPos != beforePos || FShownLen != beforeLen) {
    PlaceKnob();
    Change();
  }
}

void TQuickScroller::SetSmoothingTime(int32_t Value) {
  if (Value == FSmoothingTime) return;
  // Stops any glide, because the coefficient is only refreshed when a glide starts.
  FSmoothingTime = Value;
  StopSmoothing();
  PlaceKnob();
}

double TQuickScroller::DisplayedPosition() const {
  double p = FShownPos != NotSmoothing ? FShownPos : FPosition;
  p = std::clamp(p, FMin, FMax);
  // Past MoveMin, with zone Z = MoveMin - Min, the shown offset is atan(4d/Z) × Z / 8, never more
  // than about 0.2 Z. With d = Z = 300 it shows about 50 beyond the end.
  if (FOptions & nbElastic) {
    if (p < FMoveMin && FMoveMin > FMin)
      p = FMoveMin - std::atan(4 * (FMoveMin - p) / (FMoveMin - FMin)) * 0.125 * (FMoveMin - FMin);
    else if (p > FMoveMax && FMax > FMoveMax)
      p = FMoveMax + std::atan(4 * (p - FMoveMax) / (FMax - FMoveMax)) * 0.125 * (FMax - FMoveMax);
  }
  return p;
}

// ---- Inertia and spring-back

void TQuickScroller::TakeSample() {
  const double now = Now();
  // Samples closer than 24 ms are dropped, so the older sample is always at least that old.
  if (now - FSampleTime[1] < 24) return;
  FSamplePos[0] = FSamplePos[1];
  FSampleTime[0] = FSampleTime[1];
  FSamplePos[1] = FPosition;
  FSampleTime[1] = now;
}

void TQuickScroller::StopInertia() {
  if (FInertia) UnregisterAnim(MakeEvent<&TQuickScroller::InertiaStep>(this));
  FInertia = false;
  FVelocity = 0;
}

void TQuickScroller::Release() {
  // OnRelease fires before any fling starts.
  OnRelease(this);
  if (FInertiaTime > 0 && AnimationLevel >= 1) {
    // The distance since the older sample over the time since it; a pause before the release
    // counts more and more, so a stopped pointer flings nothing.
    const double dt = Now() - FSampleTime[0];
    double e = dt - 50;
    // Up to 50 ms the divisor is dt itself; beyond that it grows quadratically. dt 60 gives a
    // divisor of 80, dt 150 gives 1250, and dt 23 or less gives no velocity at all. The velocity
    // is per animation interval.
    if (e > 0) e = ((e * 0.1 + 1) * (e * 0.1 + 1) - 1) * 10;
    FVelocity = dt > 23 ? (FPosition - FSamplePos[0]) / (e + 50) * AnimInterval : 0;
    // Resets both samples so the next gesture's first sample is always taken.
    FSampleTime[0] = FSampleTime[1] = -1e9;
    if (std::abs(FVelocity) > FineThreshold) {
      FInertia = true;
      RegisterAnim(MakeEvent<&TQuickScroller::InertiaStep>(this), true);
      return;
    }
    FVelocity = 0;
  }
  // Without a fling, spring-back and page snapping happen now; with one, InertiaStep does them
  // when it dies out.
  SpringBack();
  SnapToPage();
}

void TQuickScroller::InertiaStep() {
  if (!FInertia) return;
  const bool outside = FPosition < FMoveMin || FPosition + FSelLength > FMoveMax;
  // While outside MoveMin..MoveMax, the inertia time passed to TickDecay is capped at 250.
  FVelocity *= TickDecay(outside ? std::min(FInertiaTime, 250) : FInertiaTime);
  if (std::abs(FVelocity) < FineThreshold) {
    StopInertia();
    SpringBack();
    SnapToPage();
    return;
  }
  // smInertia keeps this move from cancelling the fling it belongs to.
  MoveTo(FPosition + FVelocity, true, smSmooth | smInertia);
}

void TQuickScroller::SpringBack() {
  // Returns a position left outside MoveMin..MoveMax by a fling or a drag, smoothly and with
  // OnChange; only nbElastic does this.
  if (!(FOptions & nbElastic)) return;
  if (FPosition < FMoveMin)
    MoveTo(FMoveMin, true, smSmooth);
  else if (FPosition + FSelLength > FMoveMax)
    MoveTo(FMoveMax - FSelLength, true, smSmooth);
}

void TQuickScroller::SnapToPage() {
  if (!(FOptions & (nbSnapToPage | nbPages)) || FPageSize == 0) return;
  // Rounds to the nearest multiple of PageSize counted from 0, not from Min: with page 10, 37
  // becomes 40.
  MoveTo(std::nearbyint(FPosition / FPageSize) * FPageSize, true, smSmooth);
}

// ---- Simple properties

void TQuickScroller::SetPageSize(double Value) {
  FPageSize = Value;
  UpdateKnob();
}

void TQuickScroller::SetOrientation(TTrackBarOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  // Swaps width and height except while loading.
  if (!(ComponentState() & csLoading)) SetBounds(Left(), Top(), Height(), Width());
  for (TQuickScrollerBtn* arrow : FArrows)
    if (arrow) arrow->SetTag((arrow->Tag() & 1) + (Value == trVertical ? 2 : 0));
  UpdateKnob();
}

void TQuickScroller::SetOptions(TNumBarOptions Value) {
  FOptions = Value;
  // Drops SelMin when selection is off, then re-clamps quietly, so for example nbInteger rounds
  // the current position.
  if (!(FOptions & nbCanSelect)) FSelMin = 0;
  SetPosSel(FPosition, FSelLength, false, 0);
  UpdateKnob();
}

void TQuickScroller::SetArrowsWidth(int32_t Value) {
  FArrowsWidth = Value;
  UpdateKnob();
}

void TQuickScroller::SetLinkedScroller(TQuickScroller* Value) {
  // A scroller cannot link to itself; the free notification moves from the old link to the new
  // one.
  if (Value == this) Value = nullptr;
  if (FLinkedScroller) FLinkedScroller->RemoveFreeNotification(this);
  FLinkedScroller = Value;
  if (Value) Value->FreeNotification(this);
}

void TQuickScroller::SetText(const std::u16string& Value) {
  FText = Value;
  if (FKnob) FKnob->SetCaption(Value);
  UpdateKnob();
}

void TQuickScroller::SetBtnStyle(TBtnFrameStyle Value) {
  // The knob and arrows get FS_VectorTransparent instead of FS_Transparent.
  if (Value == FS_Transparent) Value = FS_VectorTransparent;
  FBtnStyle = Value;
  if (FKnob) FKnob->SetStyle(Value);
  for (TQuickScrollerBtn* arrow : FArrows)
    if (arrow) arrow->SetStyle(Value);
  Invalidate();
}

void TQuickScroller::SetStyle(TQuickScrollerStyle Value) {
  FStyle = Value;
  // Only ssDefault, ssSimpleOpaque and ssSoberOpaque paint opaque.
  SetTransparent(Value != ssDefault && Value != ssSimpleOpaque && Value != ssSoberOpaque);
  UpdateKnob();
  Invalidate();
}

void TQuickScroller::Loaded() {
  TQuickBorderedControl::Loaded();
  UpdateKnob();
}

void TQuickScroller::ChangeScale(int32_t M, int32_t D) {
  TQuickBorderedControl::ChangeScale(M, D);
  // Arrow width scales with the control: 23 at 4/3 gives 31.
  FArrowsWidth = MulDivRound(FArrowsWidth, M, D);
  UpdateKnob();
}
