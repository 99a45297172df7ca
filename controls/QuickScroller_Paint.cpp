// The scroller's painting: the track in its style, the knob (a rounded bar or its button) with
// its grip, and the arrows; each part may be left to OnPaintKnob.

#include <algorithm>
#include <cmath>

#include "controls/QuickScroller.h"
#include "controls/VectorFramePainter.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Canvas.h"

namespace {

// Paints the scroller: the track in one of its styles, the knob as a rounded bar or as its button
// with a grip, and a chevron on each arrow. The background, the knob and the arrows can each be
// handed to OnPaintKnob when their nbPaint option is set. The part is passed as -1, -2 or the
// arrow's tag 0 to 3. The track's colours come from the contrast pair of the control colour. Focus
// lightens or darkens the track only when TabStop is set.
constexpr uint32_t OpaqueBlack = 0xFF000000;

// The colour taken towards black (Amount < 0) or white by 1 - 1 / (1 + |Amount|) of the way.
TColor Shade(TColor C, double Amount) {
  // keep is the share of the colour left, out of 256: Amount -0.5 gives 256 / 1.5, about 171, with
  // the rest black.
  const auto keep = static_cast<int32_t>(std::nearbyint(256 / (1 + std::abs(Amount))));
  return MixColor(C, Amount < 0 ? 0x000000 : 0xFFFFFF, keep);
}

// The scheme: the bevel colours of the control colour at contrast 86.
TContrastPair Scheme(TColor C) { return ContrastPair(C, 86); }

// Luma with weights 0.299, 0.587, 0.114.
double WeightedLuma(TColor C) {
  // The low byte is weighted as red and the third byte as blue.
  return 0.299 * (C & 0xFF) + 0.587 * ((C >> 8) & 0xFF) + 0.114 * ((C >> 16) & 0xFF);
}

}  // namespace

void TQuickScroller::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target) return;
  const TRect client = GetClientRect();
  // With nbPaint_Background and a handler, the handler draws the background (part -1) in place of
  // the track.
  if ((FOptions & nbPaint_Background) && OnPaintKnob)
    OnPaintKnob(this, *target, client, -1, false);
  else
    PaintTrack(*target, client);
}

void TQuickScroller::PaintTrack(TDIB& Target, const TRect& Client) {
  const int32_t lw = LineWidth();
  const bool focused = TabStop() && Focused();
  const TContrastPair scheme = Scheme(Color());
  const bool horizontal = FOrientation == trHorizontal;
  const bool blackBorder = BorderStyle() == TQuickBorderStyle::bsBlack;
  // The track before and after the knob, along the axis.
  const TRect track = AlongAxis(FTrackStart - lw, FTrackLength + 2 * lw);
  const TRect knob = AlongAxis(FKnobPos, FKnobLength);
  // The part before the knob ends at the knob's start but never before the track's start, so a
  // knob at that end leaves it empty.
  const TRect before = horizontal ? TRect{track.Left, track.Top, std::max(track.Left, knob.Left), track.Bottom}
                                  : TRect{track.Left, track.Top, track.Right, std::max(track.Top, knob.Top)};
  const TRect after = horizontal ? TRect{std::min(track.Right, knob.Right), track.Top, track.Right, track.Bottom}
                                 : TRect{track.Left, std::min(track.Bottom, knob.Bottom), track.Right, track.Bottom};
  switch (FStyle) {
    case ssDefault: {
      Target.FillRect(Client, ColorToPixel(Color()));
      Target.FrameRect(track, OpaqueBlack, 256, lw);
      // A focused default track is taken a third of the way to black.
      const TColor fill = focused ? Shade(scheme.Dark, -0.5) : scheme.Dark;
      // The frame keeps 220/256 of the fill, the rest black.
      const TColor frame = MixColor(fill, 0x000000, 220);
      for (const TRect& part : {before, after})
        if (!part.IsEmpty()) Target.FrameAndFill(part, ColorToPixel(frame), ColorToPixel(fill), 256, lw);
      break;
    }
    case ssSimple:
    case ssSimpleOpaque:
    case ssSimpleTransparent: {
      // ssSimpleTransparent paints nothing here unless the border is black.
      const int32_t opacity = FStyle == ssSimple ? 224 : FStyle == ssSimpleOpaque ? 256 : 0;
      if (blackBorder)
        Target.FrameAndFill(Client, OpaqueBlack, ColorToPixel(scheme.Light), opacity, lw);
      else if (opacity > 0)
        Target.FillRect(Client, ColorToPixel(scheme.Light), opacity);
      if (FOptions & nbPages) {
        // One cell per page across the track and its two line widths, none if the cells have no
        // size.
        const int32_t pages = FPageCell > 0 ? (FTrackLength + 2 * lw) / FPageCell : 0;
        for (int32_t i = 0; i < pages; ++i) {
          const TRect cell = AlongAxis(FTrackStart - lw + i * FPageCell, FPageCell);
          // An 18-pixel cell gives a ring of outer radius 6.5 and width 1.2 line widths.
          const double outer = FPageCell / 3.0 + 0.5;
          Target.DrawDisc((cell.Left + cell.Right) / 2.0, (cell.Top + cell.Bottom) / 2.0, outer - 1.2 * lw, outer,
                          OpaqueBlack, 0.21875);
        }
      }
      break;
    }
    case ssSoberOpaque: {
      const TColor frame = blackBorder ? 0x000000 : Shade(scheme.Light, -1.2);
      // Focus lightens this style, unlike ssDefault, which darkens.
      const TColor fill = focused ? Shade(scheme.Light, 0.5) : scheme.Light;
      Target.FillRect(Client, ColorToPixel(Color()));
      Target.FrameRect(Client, ColorToPixel(frame), 256, lw);
      for (const TRect& part : {before, after}) {
        if (part.IsEmpty()) continue;
        Target.FillRect(part, ColorToPixel(fill));
        // One-pixel lines along both long edges, line-wide end pieces.
        if (horizontal) {
          Target.FillRect({part.Left, part.Top, part.Right, part.Top + 1}, ColorToPixel(frame), 80);
          Target.FillRect({part.Left, part.Bottom - 1, part.Right, part.Bottom}, ColorToPixel(frame), 80);
          Target.FillRect({part.Left, part.Top, part.Left + lw, part.Bottom}, ColorToPixel(frame), 132);
          Target.FillRect({part.Right - lw, part.Top, part.Right, part.Bottom}, ColorToPixel(frame), 132);
        } else {
          Target.FillRect({part.Left, part.Top, part.Left + 1, part.Bottom}, ColorToPixel(frame), 80);
          Target.FillRect({part.Right - 1, part.Top, part.Right, part.Bottom}, ColorToPixel(frame), 80);
          Target.FillRect({part.Left, part.Top, part.Right, part.Top + lw}, ColorToPixel(frame), 132);
          Target.FillRect({part.Left, part.Bottom - lw, part.Right, part.Bottom}, ColorToPixel(frame), 132);
        }
      }
      break;
    }
    case ssSober:
    case ssArrowEnds:
    case ssRoundedEnds: {
      // Nothing is drawn when the client is too thin to hold the two lines of the frame.
      if (Client.Width() <= 2 * lw || Client.Height() <= 2 * lw) break;
      TVectorFrame shape;
      shape.Style = FS_Sober;
      shape.Bounds = Client;
      const TBtnCornerStyle corner = FStyle == ssSober        ? BC_Rounded_Light
                                     : FStyle == ssArrowEnds ? (horizontal ? BC_Arrow_Out_H : BC_Arrow_Out_V)
                                                             : (horizontal ? BC_Rounded_Full_H : BC_Rounded_Full_V);
      // All four corners take the same shape.
      std::fill(shape.Corners, shape.Corners + 4, corner);
      const TDispMetrics* metrics = QuickCanvas()->Metrics;
      shape.Scale = metrics ? metrics->Scale : 1;
      shape.LineWidth = lw;
      const TColor fill = focused ? Shade(scheme.Light, 0.5) : scheme.Light;
      shape.Colours = FrameColours(fill, ContrastPair(fill, 86));
      DrawVectorFrame(Target, shape);
      break;
    }
  }
}

// ---- Knob

void TQuickScrollerHandle::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (!surface) return;
  const TQuickScroller& s = FScroller;
  const TRect r{0, 0, Width(), Height()};
  const bool horizontal = s.Orientation() == trHorizontal;
  if ((s.Options() & nbPaint_Handle) && s.OnPaintKnob) {
    // The knob passes -2 with its pressed state; the const_cast is needed because the handler
    // takes a non-const scroller.
    s.OnPaintKnob(const_cast<TQuickScroller*>(&s), *surface, r, -2, Down());
    return;
  }
  // The plain bar is used only for a transparent vector knob with no text and no number.
  const bool bar = Style() == FS_VectorTransparent && s.Text().empty() && !(s.Options() & nbShowNumber);
  if (bar) {
    // One rounded bar, inset across the axis.
    const double t = horizontal ? r.Height() : r.Width();
    const double two = s.Scaled(2);
    // Keeps the bar at most about a fifth as thick as the knob: t 20 at scale 1 gives min(8.75,
    // 8.2) = 8.2 on each side, a bar 3.6 thick.
    const double inset = two > 0.41 * t ? two : std::min((t - s.Scaled(2.5)) / 2, 0.41 * t);
    TColor colour = s.Color();
    // Darkens by half the colour's luma.
    const auto darken = static_cast<int32_t>(std::nearbyint(WeightedLuma(colour) * 128 / 256));
    colour = OffsetColor(colour, -darken);
    // The highlight level blends in the font colour, reaching it fully at FxFull.
    colour = MixColor(QuickFont().Color() & 0xFFFFFF, colour, FxLevel() * 256 / FxFull);
    const double left = horizontal ? r.Left : r.Left + inset, right = horizontal ? r.Right : r.Right - inset;
    const double top = horizontal ? r.Top + inset : r.Top, bottom = horizontal ? r.Bottom - inset : r.Bottom;
    // Half the shorter side rounds the ends fully.
    const double radius = std::max(0.0, std::min(right - left, bottom - top) / 2);
    surface->FillRoundRect({static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(std::ceil(right)),
                            static_cast<int32_t>(std::ceil(bottom))},
                           static_cast<int32_t>(radius), ColorToPixel(colour), 256, true, true, true, true);
  } else {
    TQuickBtn::Paint();
  }
  // A caption or nbNoGrip leaves the knob without a grip.
  if ((s.Options() & nbNoGrip) || !Caption().empty()) return;
  const uint32_t groove = ColorToPixel(MixColor(0x000000, s.Color(), 96));
  const int32_t length = horizontal ? r.Width() : r.Height();
  const int32_t thick = horizontal ? r.Height() : r.Width();
  if (Style() == FS_GolFlat2) {
    // One-pixel grooves every 3 pixels across the middle of the knob.
    const int32_t count = std::min(4, std::max(0, (length - 6) / 3));
    // Centres up to 4 grooves: length 20 gives 4 grooves at 5, 8, 11 and 14.
    const int32_t first = (length - (count - 1) * 3) / 2;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t at = first + i * 3;
      const TRect line = horizontal ? TRect{at, thick / 4, at + 1, thick - thick / 4}
                                    : TRect{thick / 4, at, thick - thick / 4, at + 1};
      surface->FillRect(line, groove, 160);
    }
  } else if (!bar && length > s.Scaled(14)) {
    // Two thin bars near the sides, fading in with the highlight.
    const int32_t opacity = FxLevel() * 256 / FxFull;
    // With no highlight the bars would be invisible, so nothing more is drawn.
    if (opacity <= 0) return;
    const auto w = static_cast<int32_t>(std::max(1.0, std::nearbyint(s.Scaled(2))));
    const auto margin = static_cast<int32_t>(std::nearbyint(s.Scaled(4)));
    // One bar sits a margin in from each end.
    for (const int32_t at : {margin, length - margin - w}) {
      const TRect line = horizontal ? TRect{at, thick / 4, at + w, thick - thick / 4}
                                    : TRect{thick / 4, at, thick - thick / 4, at + w};
      surface->FillRect(line, groove, opacity);
    }
  }
}

// ---- Arrows

void TQuickScrollerBtn::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (!surface) return;
  const TRect r{0, 0, Width(), Height()};
  if ((FScroller.Options() & nbPaint_Arrows) && FScroller.OnPaintKnob) {
    // Each arrow passes its tag, 0 to 3, as the part.
    FScroller.OnPaintKnob(&FScroller, *surface, r, static_cast<int32_t>(Tag()), Down());
    return;
  }
  TQuickBtn::Paint();
  // A chevron pointing to its side.
  const double cx = r.Width() / 2.0, cy = r.Height() / 2.0;
  // The chevron is 18% of the button's shorter side.
  const double size = std::min(r.Width(), r.Height()) * 0.18;
  const double lw = std::max(1.0, FScroller.Scaled(1.2)) / 2;
  const bool vertical = Tag() >= 2;
  // Direction's sign decides the apex: positive puts it at the larger coordinate, to the right or
  // below.
  const double d = Direction() * size / 2;
  const uint32_t colour = ColorToPixel(MixColor(0x000000, FScroller.Color(), 200));
  if (vertical) {
    // Vertical arrows draw a V across the width, with the apex at cy + d.
    surface->DrawLineAA(cx - size, cy - d, cx, cy + d, lw, colour, 0, 1);
    surface->DrawLineAA(cx, cy + d, cx + size, cy - d, lw, colour, 0, 1);
  } else {
    // Horizontal arrows draw the V turned on its side, with the apex at cx + d.
    surface->DrawLineAA(cx - d, cy - size, cx + d, cy, lw, colour, 0, 1);
    surface->DrawLineAA(cx + d, cy, cx - d, cy + size, lw, colour, 0, 1);
  }
}
