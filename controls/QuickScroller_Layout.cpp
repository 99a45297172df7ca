// The scroller's layout: arrows at both ends, the track between them, the knob's length and
// place, and the mapping between values and pixels along the axis.

#include <algorithm>
#include <cmath>

#include "controls/QuickScroller.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Utf.h"

// Lays out the scroller along its axis: the arrows at both ends, the track between them, and the
// knob's length and place, with the conversion between values and pixels. UpdateKnob runs on
// resize and on a change of enabled state. It sets the arrow length, the track start and length,
// the minimum knob and the knob size, then calls PlaceKnob and PlaceChildren. PlaceKnob maps the
// shown position through ValueToPixel; PixelToValue inverts that mapping for drags. Both use the
// FTrackStart, FTrackLength and FKnobExtent values that UpdateKnob left behind.
int32_t TQuickScroller::LineWidth() const {
  const TDispMetrics* metrics = QuickCanvas()->Metrics;
  // The line width is never below 1, even without metrics.
  return metrics ? std::max(1, metrics->LineWidth) : 1;
}

double TQuickScroller::Scaled(double Design) const {
  const TDispMetrics* metrics = QuickCanvas()->Metrics;
  return Design * (metrics ? metrics->Scale : 1);
}

int32_t TQuickScroller::AxisOf(int32_t X, int32_t Y) const {
  const TRect client = GetClientRect();
  // The pointer's distance along the axis, measured from the client rectangle's start.
  return FOrientation == trHorizontal ? X - client.Left : Y - client.Top;
}

TRect TQuickScroller::AlongAxis(int32_t Start, int32_t Length) const {
  const TRect client = GetClientRect();
  if (FOrientation == trHorizontal)
    return {client.Left + Start, client.Top, client.Left + Start + Length, client.Bottom};
  return {client.Left, client.Top + Start, client.Right, client.Top + Start + Length};
}

double TQuickScroller::ValueToPixel(double V) const {
  // An empty range puts every value at the track's start and avoids dividing by zero.
  if (FMoveMax == FMoveMin) return FTrackStart;
  // The knob's own extent is taken off the track. With a 100-pixel track, a 10-pixel extent and a
  // range 0..90, each value is one pixel, so value 30 sits 30 pixels in.
  return FTrackStart + std::nearbyint((FTrackLength - FKnobExtent) / (FMoveMax - FMoveMin) * (V - FMoveMin));
}

double TQuickScroller::PixelToValue(double P) const {
  const double span = FTrackLength - FKnobExtent;
  // A track no longer than the knob maps every pixel to FMoveMin.
  if (span == 0) return FMoveMin;
  return (P - FTrackStart) * (FMoveMax - FMoveMin) / span + FMoveMin;
}

int32_t TQuickScroller::MinimumKnob() const {
  // d is the line width on both sides of the knob.
  const int32_t d = 2 * LineWidth();
  if (FOptions & nbShowNumber) {
    // The widest number the knob can show, in the knob's font.
    const double widest = std::max(std::abs(FMin), std::abs(FMax));
    std::u16string text = Utf8ToUtf16(std::to_string(static_cast<int64_t>(std::nearbyint(widest))));
    // The minus sign is counted whenever FMin is negative, so a negative value still fits.
    if (FMin < 0) text.insert(text.begin(), u'-');
    int32_t w = 0, h = 0;
    FKnob->QuickFont().MeasureTextRounded(text, w, h, 0);
    return w + static_cast<int32_t>(std::nearbyint(Scaled(16)));
  }
  // Without a number, the knob is two thirds of the track plus d, kept between 11 and 22 scaled
  // pixels. A 18-pixel track with lw 1 gives 13.
  return std::max(static_cast<int32_t>(std::nearbyint(Scaled(11))),
                  std::min(static_cast<int32_t>(std::nearbyint(Scaled(22))),
                           static_cast<int32_t>(std::nearbyint((d + FTrackLength) * 2.0 / 3))));
}

bool TQuickScroller::KnobVisible() const { return Enabled() && FMinimumKnob <= FTrackLength + 2 * LineWidth(); }

void TQuickScroller::UpdateKnob() {
  if (!FKnob) return;
  const TRect client = GetClientRect();
  const bool horizontal = FOrientation == trHorizontal;
  const int32_t length = horizontal ? client.Width() : client.Height();
  const int32_t thick = horizontal ? client.Height() : client.Width();
  const int32_t lw = LineWidth();
  const int32_t d = 2 * lw;
  int32_t pages = 0;
  FPageCell = 0;
  if (FOptions & nbPages) {
    FPageCell = thick;
    // One square cell per page: FMax 4 with page size 1 gives 5 cells, and a 200-pixel length 20
    // thick leaves 50 pixels for each arrow.
    pages = FPageSize > 0 ? static_cast<int32_t>(std::nearbyint(FMax / FPageSize)) + 1 : 1;
    FArrowLength = (length - pages * thick) / 2;
  } else if (FOptions & nbArrowsOnly) {
    // Each arrow takes half the length, with one line width of overlap.
    FArrowLength = (length + lw) / 2;
  } else {
    FArrowLength = FArrowsWidth;
  }
  FArrowsVisible = Enabled() && !(FOptions & nbHideArrows) &&
                   ((FOptions & nbCanSelect) || length >= 2 * FArrowsWidth - lw);
  const bool knobBorder = FKnob->BorderStyle() != TQuickBorderStyle::bsNone;
  // A knob without a border starts one line width further in.
  FTrackStart = FArrowsVisible ? FArrowLength + (knobBorder ? 0 : lw) : lw;
  FTrackLength = (FOptions & nbPages) ? pages * thick - 2 * lw : length - 2 * FTrackStart;
  // A length too short for the arrows gives a track of 0, never a negative one.
  FTrackLength = std::max(0, FTrackLength);
  FMinimumKnob = MinimumKnob();

  int32_t knob;
  const double span = FMoveMax - FMoveMin;
  if (FOptions & nbCanSelect)
    knob = d;
  else if (FOptions & nbPages)
    knob = FPageCell;
  else if (FOptions & nb1To1KnobWidth)
    knob = d + FTrackLength - static_cast<int32_t>(std::nearbyint(span));
  else
    knob = static_cast<int32_t>(std::nearbyint((d + FTrackLength) / (span + 1)));
  if (!(FOptions & nbCanSelect)) {
    knob = std::max(knob, FMinimumKnob);
    // OnSetKnobWidth may change the size after the minimum is applied, but the knob is still
    // capped at the whole track.
    OnSetKnobWidth(this, knob);
    knob = std::min(knob, d + FTrackLength);
    if ((FOptions & nbSnapKnobWidth) && FStyle == ssDefault) {
      const int32_t step = std::max(1, static_cast<int32_t>(std::nearbyint(Scaled(3))));
      // Rounds the outer size down to a multiple of the step: a knob of 20 with d 2 and step 3
      // becomes 21 - 2 = 19.
      knob = (d + knob) / step * step - d;
    }
  }
  // A selection knob takes no track length from the mapping; PlaceKnob sizes it from the selection
  // instead.
  FKnobExtent = (FOptions & nbCanSelect) ? 0 : knob - d;
  FKnobLength = (FOptions & nbReversed) ? 0 : knob;
  PlaceKnob();
  PlaceChildren();
}

void TQuickScroller::PlaceKnob() {
  if (!FKnob) return;
  const int32_t lw = LineWidth();
  const double shown = DisplayedPosition();
  // With nbElastic the knob may be drawn past either bound while the position overshoots.
  const double at = (FOptions & nbElastic) ? shown : std::clamp(shown, FMoveMin, FMoveMax);
  const int32_t x = static_cast<int32_t>(ValueToPixel(at));
  if (FOptions & nbCanSelect) {
    // A selection length being animated is used while smoothing runs.
    const double length = FShownLen != NotSmoothing ? FShownLen : FSelLength;
    // The start stays three line widths before the track's end, so a selection at the maximum is
    // still visible.
    const int32_t start = std::min(x, FTrackStart + FTrackLength - 3 * lw);
    const int32_t end = static_cast<int32_t>(ValueToPixel(std::min(at + length, FMoveMax)));
    FKnobPos = start - lw;
    // The knob is at least 3 line widths long plus the 2 border widths.
    FKnobLength = (FOptions & nbReversed) ? 0 : std::max(end - start, 3 * lw) + 2 * lw;
  } else {
    FKnobPos = x - lw;
  }
  if (FOptions & nbShowNumber) {
    FKnob->SetCaption(Utf8ToUtf16(std::to_string(static_cast<int64_t>(std::nearbyint(FPosition)))));
  }
  FKnob->SetBoundsRect(AlongAxis(FKnobPos, FKnobLength));
  // A knob of zero length is hidden rather than drawn empty.
  FKnob->SetVisible(KnobVisible() && FKnobLength > 0);
  Invalidate();
}

void TQuickScroller::EnsureArrows() {
  if (FOptions & nbHideArrows) return;
  // The tags depend on the orientation when the arrows are first made; existing arrows keep
  // theirs.
  const int32_t base = FOrientation == trVertical ? 2 : 0;
  for (int32_t i = 0; i < 2; ++i)
    if (!FArrows[i]) FArrows[i] = new TQuickScrollerBtn(*this, base + i);
}

void TQuickScroller::PlaceChildren() {
  EnsureArrows();
  const TRect client = GetClientRect();
  const int32_t length = FOrientation == trHorizontal ? client.Width() : client.Height();
  for (int32_t i = 0; i < 2; ++i) {
    TQuickScrollerBtn* arrow = FArrows[i];
    if (!arrow) continue;
    arrow->SetVisible(FArrowsVisible);
    // The first arrow sits at the start of the axis and the second at its end.
    if (FArrowsVisible) arrow->SetBoundsRect(AlongAxis(i == 0 ? 0 : length - FArrowLength, FArrowLength));
  }
}

void TQuickScroller::Resize() {
  TQuickBorderedControl::Resize();
  UpdateKnob();
}
