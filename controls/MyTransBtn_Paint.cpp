// Painting a button: the optional border, the frame of its style with the glyph, the caption
// and the drop-down chevron.

#include <algorithm>
#include <numbers>

#include "controls/ClassicFramePainter.h"
#include "controls/MyTransBtn.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"

namespace {

// Keeps the low 24 bits of C, swaps their red and blue channels with SwapRB and sets the top byte,
// giving the fully opaque value that the surface drawing calls take.
uint32_t Opaque(TColor C) { return SwapRB(C & 0xFFFFFF) | 0xFF000000u; }

// The accent of the styles that show a colour of their own, when ExtraColor gives none.
constexpr TColor DefaultAccent = 0x00D89A2C;
// Passed as the last argument of DrawTextI: the normal caption uses 272, the dimmed disabled
// caption uses 100, and both embossed copies use 256.
constexpr int32_t CaptionOpacity = 272, DisabledOpacity = 100;
// These are scaled by the face's luma over 256 before they reach OffsetColor; a luma of 128 gives
// offsets of +48 and -30.
constexpr int32_t EmbossLight = 96, EmbossDark = 60;

// Swaps red and blue back before Luma, so a surface value is measured on the same scale as
// Luma(Color()).
int32_t LumaOf(uint32_t Surface) { return Luma(SwapRB(Surface & 0xFFFFFF)); }

// Maps the alignment to QuickFont flags. With the glyph above or below, the caption goes to the
// opposite end (ttaBitmapTop gives bottom-centred text). With the glyph left or right, the caption
// is aligned towards the glyph's side of the rectangle that PaintCaption has already narrowed.
// ttaCenter and any value not listed are centred both ways.
int32_t TextFlags(TTextAlign Align) {
  switch (Align) {
    case ttaTopLeft: return 0;
    case ttaTop: return QTF_Center;
    case ttaTopRight: return QTF_Right;
    case ttaRight: return QTF_Right | QTF_VCenter;
    case ttaBottomRight: return QTF_Right | QTF_Bottom;
    case ttaBottom: return QTF_Center | QTF_Bottom;
    case ttaBottomLeft: return QTF_Bottom;
    case ttaLeft:
    case ttaBitmapLeft: return QTF_VCenter;
    case ttaBitmapRight: return QTF_Right | QTF_VCenter;
    case ttaBitmapTop: return QTF_Center | QTF_Bottom;
    case ttaBitmapBottom: return QTF_Center;
    default: return QTF_Center | QTF_VCenter;
  }
}

}  // namespace

// The same colour set that Paint hands to the classic border: Color() with its contrast pair at
// level 86.
TFrameColours TCustomQuickBtn::Colours() const { return FrameColours(Color(), ContrastPair(Color(), 86)); }

// Returns a level from 0 to 256. The effect level is scaled by FxFull with integer division; with
// FX_None it is 0. Hovering with tbOnOver lifts it to at least 128. So with FX_None, a hover gives
// 128.
int32_t TCustomQuickBtn::ShownHighlight() const {
  int32_t level = FFXType == FX_None ? 0 : FFxLevel * 256 / FxFull;
  if ((FOptions & tbOnOver) && FHover) level = std::max(level, 128);
  return level;
}

// Gathers everything DrawVectorFrame reads. Without metrics, the scale and line width fall back to
// 1, and the line width is never below 1. An ExtraColor of 0 gives DefaultAccent as the accent.
TVectorFrame TCustomQuickBtn::FrameRecord(const TRect& R) const {
  const TDispMetrics* metrics = QuickCanvas()->Metrics;
  TVectorFrame frame;
  frame.Style = FStyle;
  frame.Bounds = R;
  std::copy(FCorners, FCorners + 4, frame.Corners);
  frame.Scale = metrics ? metrics->Scale : 1;
  frame.LineWidth = metrics ? std::max(1, metrics->LineWidth) : 1;
  frame.Colours = Colours();
  frame.Accent = Opaque(FExtraColor ? FExtraColor : DefaultAccent);
  frame.Down = FDown;
  frame.Highlight = ShownHighlight();
  return frame;
}

// Sets FCaptionBack: the vector path takes what DrawVectorFrame returns, and the classic path
// takes the face colour. PaintCaption and the chevron read it for contrast, so this must run
// before them. The glyph comes last so it sits on the frame.
void TCustomQuickBtn::DrawFrame(TDIB& Surface, const TRect& R) {
  if (IsVectorFrameStyle(FStyle)) {
    FCaptionBack = DrawVectorFrame(Surface, FrameRecord(R));
  } else {
    const TFrameColours colours = Colours();
    const TDispMetrics* metrics = QuickCanvas()->Metrics;
    DrawClassicButton(Surface, R, FStyle, colours, FDown, ShownHighlight(), metrics ? metrics->LineWidth : 1);
    FCaptionBack = colours.Face;
  }
  DrawGlyph(Surface, R);
}

// Centres the glyph in R inset by FSpacing, then pins it to the inner edge on the glyph's side.
// For R 0..100, spacing 2 and a width of 16: inner 2..98, centred X = (2 + 98 - 16) / 2 = 42, and
// with ttaBitmapRight X = 98 - 16 = 82.
TPoint TCustomQuickBtn::GlyphPlace(const TRect& R, TPoint Size) const {
  const TRect inner{R.Left + FSpacing, R.Top + FSpacing, R.Right - FSpacing, R.Bottom - FSpacing};
  TPoint place{(inner.Left + inner.Right - Size.X) / 2, (inner.Top + inner.Bottom - Size.Y) / 2};
  switch (FTextAlign) {
    case ttaBitmapLeft: place.X = inner.Left; break;
    case ttaBitmapRight: place.X = inner.Right - Size.X; break;
    case ttaBitmapTop: place.Y = inner.Top; break;
    case ttaBitmapBottom: place.Y = inner.Bottom - Size.Y; break;
    default: break;
  }
  return place;
}

void TCustomQuickBtn::DrawGlyph(TDIB& Surface, const TRect& R) {
  int32_t first = 0;
  // GlyphStrip returns the strip and writes its first frame index into first; without a strip
  // there is no glyph.
  const TDIBmp* strip = GlyphStrip(first);
  if (!strip) return;
  // The strip holds the normal frame, then down, disabled and over as the options say.
  int32_t index = 0, next = 1;
  // Each optional frame takes the next index only when its option bit is set. With the down and
  // over bits but no disabled bit: down 1, disabled -1, over 2. The choice then prefers disabled,
  // then down, then over.
  const int32_t downIndex = (FOptions & tbHasDownGlyph) ? next++ : -1;
  const int32_t disabledIndex = (FOptions & tbHasDisabledGlyph) ? next++ : -1;
  const int32_t overIndex = (FOptions & tbHasOnOverGlyph) ? next++ : -1;
  if (!Enabled() && disabledIndex >= 0)
    index = disabledIndex;
  else if (FDown && downIndex >= 0)
    index = downIndex;
  else if (FHover && overIndex >= 0)
    index = overIndex;
  // An index past the strip's last frame falls back to the normal frame.
  if (first + index >= strip->FrameCount()) index = 0;
  const TRect frame = strip->FrameRect(first + index);
  const TPoint place = GlyphPlace(R, {frame.Width(), frame.Height()});
  strip->DrawTo(Surface, place.X, place.Y, frame);
}

void TCustomQuickBtn::PaintCaption(TDIB& Surface, const TRect& R) {
  // The caption area starts as the button inset by FSpacing on every side.
  TRect rect{R.Left + FSpacing, R.Top + FSpacing, R.Right - FSpacing, R.Bottom - FSpacing};
  int32_t first = 0;
  if (const TDIBmp* strip = GlyphStrip(first)) {
    // Beside the glyph, the caption takes the rest of the button.
    const int32_t gw = strip->FrameWidth() + FSpacing, gh = strip->Height() + FSpacing;
    switch (FTextAlign) {
      case ttaBitmapLeft: rect.Left += gw; break;
      case ttaBitmapRight: rect.Right -= gw; break;
      case ttaBitmapTop: rect.Top += gh; break;
      case ttaBitmapBottom: rect.Bottom -= gh; break;
      default: break;
    }
  }
  // The drop-down part and the arrow keep the caption's end clear.
  if (FStyle == FS_SoberCombo || FStyle == FS_DistinctArrow) rect.Right -= R.Height() - FSpacing;
  // A handler takes over all drawing once the rectangle is known; it runs even when the caption is
  // empty.
  if (OnPaintCaption) {
    OnPaintCaption(this, Surface, rect);
    return;
  }
  if (FCaption.empty()) return;
  int32_t flags = TextFlags(FTextAlign) | QTF_EndEllipsis | QTF_KeepInside;
  // By default text is cut with an ellipsis at the end; tbTextMidEllipsis moves the ellipsis to
  // the middle instead.
  if (FOptions & tbTextMidEllipsis) flags = (flags & ~QTF_EndEllipsis) | QTF_MidEllipsis;
  if (FOptions & tbTextFillWidth) flags |= QTF_FillWidth;
  // The font's colour, unless it would vanish into the face under it.
  const TColor fontColour = QuickFont().Color();
  // A font colour of -1 draws white.
  uint32_t colour = fontColour == static_cast<TColor>(-1) ? 0xFFFFFFFFu : Opaque(fontColour);
  const int32_t back = LumaOf(FCaptionBack);
  // A colour too close in luma to the face gives way to white on dark faces and near-black on
  // light ones. With a face luma of 200 and text luma 180, the gap of 20 gives 0xFF101010.
  if (std::abs(LumaOf(colour) - back) < 90) colour = back < 128 ? 0xFFFFFFFFu : 0xFF101010u;
  const bool lit = FDown || ((FOptions & tbOnOver) && FHover);
  // When the button is down or hovered with tbOnOver, tbHighlight replaces even the contrast
  // choice with the accent.
  if ((FOptions & tbHighlight) && lit) colour = Opaque(FExtraColor ? FExtraColor : DefaultAccent);
  if (!Enabled() || (FOptions & tbShowDisabled)) {
    // Vector styles and FS_FlatBorder show disabled text faded; every other style is embossed.
    if (IsVectorFrameStyle(FStyle) || FStyle == FS_FlatBorder) {
      Surface.DrawTextI(QuickFont(), FCaption, rect, flags, colour, DisabledOpacity);
      return;
    }
    // Embossed: a light copy a little down and right, the dark one over it.
    const int32_t luma = Luma(Color());
    const TDispMetrics* metrics = QuickCanvas()->Metrics;
    // The shift is at least 1 and grows with the line width: width 1 gives 1, width 4 gives 3.
    const int32_t shift = std::max(1, metrics ? metrics->LineWidth / 2 + 1 : 1);
    TRect shifted{rect.Left + shift, rect.Top + shift, rect.Right + shift, rect.Bottom + shift};
    Surface.DrawTextI(QuickFont(), FCaption, shifted, flags, Opaque(OffsetColor(Color(), EmbossLight * luma / 256)),
                      256);
    Surface.DrawTextI(QuickFont(), FCaption, rect, flags, Opaque(OffsetColor(Color(), -EmbossDark * luma / 256)), 256);
    return;
  }
  // The enabled caption is drawn once at CaptionOpacity.
  Surface.DrawTextI(QuickFont(), FCaption, rect, flags, colour, CaptionOpacity);
}

void TCustomQuickBtn::Paint() {
  // Nothing is painted without a target surface.
  TDIB* surface = QuickCanvas()->Target;
  if (!surface) return;
  TRect r{0, 0, Width(), Height()};
  // The border is drawn first, and everything after it works inside the rectangle shrunk by the
  // border's width.
  if (FOptions & tbBorder) {
    DrawClassicBorder(*surface, r, FBorderStyle, FrameColours(Color(), ContrastPair(Color(), 86)));
    const int32_t w = BorderWidth(FBorderStyle);
    r = {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
  }
  // Sets FCaptionBack, which the chevron colour and PaintCaption below depend on.
  DrawFrame(*surface, r);
  if (FOptions & tbDownArrow) {
    // A chevron at the right pointing right, turned down by the highlight (and the press flash).
    const TDispMetrics* metrics = QuickCanvas()->Metrics;
    const double scale = metrics ? metrics->Scale : 1;
    const double size = 7 * scale;
    // The turn is 0 (pointing right) with no highlight and reaches -π/2 (pointing down) when
    // highlight plus flash reaches 1. A highlight of 128 with no flash gives -π/4.
    const double turn = -std::min(1.0, ShownHighlight() / 256.0 + FPressFlash) * std::numbers::pi / 2;
    const uint32_t colour = LumaOf(FCaptionBack) < 128 ? 0xFFFFFFFFu : 0xFF202020u;
    surface->DrawChevron(r.Right - FSpacing - size, (r.Top + r.Bottom) / 2.0, size, 1, 0.5, turn,
                         SwapRB(colour & 0xFFFFFF) | 0xFF000000u, 0);
    // The caption gives up twice the chevron size: 14 pixels at scale 1.
    r.Right -= static_cast<int32_t>(size * 2);
  }
  PaintCaption(*surface, r);
  // OnPaint runs last, so a handler draws over the whole button.
  OnPaint(this);
}
