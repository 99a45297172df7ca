/*
 * Implements TQuickLabel. SetOptions and SetAlignment turn the options and alignment into text
 * flags through LabelTextFlags. A change of caption, options, font or scale, and the end of
 * loading, all end in AdjustSize, which resizes an auto-sizing label to its measured caption while
 * keeping its aligned edge or centre in place. UpdateExtent then works out FExtent, the area the
 * caption may cover beyond the client rect, and invalidates both the old and the new extent. Paint
 * fills the background in one of five shapes unless the label is transparent, then draws the
 * caption, embossed under loShowDisabled.
 */
#include "controls/CommonQuickControls_Label.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/QuickFont.h"

namespace {

// Indexed by the alignment value: entry 0 is plain, entry 1 is right-aligned and entry 2 is
// centred.
constexpr int32_t AlignmentFlags[] = {QTF_NoPrefix, QTF_NoPrefix | QTF_Right, QTF_NoPrefix | QTF_Center};

// The emboss of a disabled look: a light copy below right, the dark caption over it.
constexpr int32_t EmbossDark = 86, EmbossLight = 60;
constexpr double EmbossShiftX = 2.0 / 3, EmbossShiftY = 1;

// Drops TColor's top byte, swaps red and blue, and sets full alpha.
uint32_t Opaque(TColor C) { return SwapRB(C & 0xFFFFFF) | 0xFF000000u; }

int32_t RoundInt(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

TRect Union(const TRect& A, const TRect& B) {
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

}  // namespace

int32_t LabelTextFlags(TQuickLabelOptions Options, TAlignment Alignment) {
  if (Options & loHCenter) Alignment = taCenter;
  int32_t flags = AlignmentFlags[Alignment];
  // KeepInside is dropped for centred text, including text that loHCenter has forced to the
  // centre.
  if ((Options & loKeepInside) && Alignment != taCenter) flags |= QTF_KeepInside;
  // loVCenterUpper wins over loVCenter when both are set.
  if (Options & loVCenterUpper) flags |= QTF_VCenterUpper;
  else if (Options & loVCenter) flags |= QTF_VCenter;
  if (Options & loWordWrap) flags |= QTF_WordWrap;
  if (Options & loEndEllipsis) flags |= QTF_EndEllipsis;
  if (Options & loPathEllipsis) flags |= QTF_MidEllipsis;
  return flags;
}

TQuickLabel::TQuickLabel(TComponent* AOwner) : TQuickGraphicControl(AOwner) {
  SetNoFlicker(true);
  SetBounds(Left(), Top(), 64, 16);
  SetOptions(loAutoSize);
}

void TQuickLabel::SetCaption(const std::u16string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  // The repaint comes first; AdjustSize may then move or resize the label to fit the new text.
  Invalidate();
  AdjustSize();
}

void TQuickLabel::SetStyle(TQuickLabelStyle Value) {
  FStyle = Value;
  Invalidate();
}

void TQuickLabel::SetLayout(TTextLayout Value) {
  FLayout = Value;
  Invalidate();
}

void TQuickLabel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  // Running SetOptions again recomputes the text flags for the new alignment; with loHCenter set,
  // the alignment goes back to centre.
  SetOptions(FOptions);
}

void TQuickLabel::SetOptions(TQuickLabelOptions Value) {
  FOptions = Value;
  if (Value & loHCenter) FAlignment = taCenter;
  FTextFlags = LabelTextFlags(Value, FAlignment);
  SetTransparent(Value & loTransparent);
  SetSolid(!(Value & loNoClicks));
  Invalidate();
  AdjustSize();
}

void TQuickLabel::AdjustSize() {
  // Nothing happens while loading or reading, or before a font exists; Loaded and CM_FONTCHANGED
  // call AdjustSize again later.
  if (InState(csLoading) || InState(csReading) || QuickFont().FontObject() == nullptr) return;
  if (AutoSizing()) {
    int32_t w = 0, h = 0;
    QuickFont().MeasureTextRounded(FCaption, w, h, QTF_NoPrefix | (FTextFlags & QTF_KeepInside));
    // Without loAutoSize the measured height is dropped and the current height is kept.
    if (!(FOptions & loAutoSize)) h = Height();
    // loShowDisabled adds one row for the emboss's shifted copy.
    if (FOptions & loShowDisabled) h += 1;
    int32_t left = Left();
    // A right-aligned label keeps its right edge and a centred one keeps its centre. Growing from
    // width 64 to 80 at Left 100 gives a left of 84 for right alignment and 92 for centre.
    if (FAlignment == taRightJustify) left = Left() + Width() - w;
    else if (FAlignment == taCenter) left = Left() - (w - Width()) / 2;
    if (left != Left() || w != Width() || h != Height()) SetBounds(left, Top(), w, h);
  }
  UpdateExtent();
}

TDIB::TTextRect TQuickLabel::TextRect() const {
  const TRect client = GetClientRect();
  TDIB::TTextRect r{double(client.Left), double(client.Top), double(client.Right), double(client.Bottom)};
  if (AutoSizing()) {
    // An auto-sizing label opens its rect to Unbounded on the side away from its anchored edge.
    if (FAlignment == taRightJustify) r.Left = -Unbounded;
    else if (FAlignment == taLeftJustify) r.Right = Unbounded;
  }
  if (FOptions & loShowDisabled) r.Bottom -= 1;
  // The text is drawn one pixel higher unless loNoMoveUp is set.
  if (!(FOptions & loNoMoveUp)) r.Top -= 1;
  return r;
}

TRect TQuickLabel::MeasuredExtent() {
  TDIB::TTextRect r = TextRect();
  // Open toward every side the text may grow to; centred text keeps its centre.
  const double cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  if (FAlignment == taLeftJustify) r.Right = Unbounded;
  else if (FAlignment == taRightJustify) r.Left = -Unbounded;
  else r = {cx - Unbounded, r.Top, cx + Unbounded, r.Bottom};
  if (FTextFlags & (QTF_VCenter | QTF_VCenterUpper)) r = {r.Left, cy - Unbounded, r.Right, cy + Unbounded};
  else r.Bottom = Unbounded;
  TDIB measuring;
  // The measuring pass with QTF_ReportBox writes the box the text covers back into r, which
  // becomes the extent.
  measuring.DrawTextF(QuickFont(), FCaption, r, FTextFlags | QTF_ReportBox | QTF_MeasureOnly, 0, 0);
  const int32_t taller = (FOptions & loShowDisabled) ? 1 : 0;
  // Floor and ceil keep every partly covered pixel inside the extent.
  return {static_cast<int32_t>(std::floor(r.Left)), static_cast<int32_t>(std::floor(r.Top)),
          static_cast<int32_t>(std::ceil(r.Right)), static_cast<int32_t>(std::ceil(r.Bottom)) + taller};
}

void TQuickLabel::UpdateExtent() {
  const TRect client = GetClientRect();
  TRect extent = AutoSizing() && !FCaption.empty() && QuickFont().FontObject() != nullptr
                     ? MeasuredExtent()
                     : TRect{client.Left - 1, client.Top, client.Right + 1, client.Bottom};
  // An opaque label always covers its whole client rect.
  if (!(FOptions & loTransparent)) extent = Union(extent, client);
  if (extent == FExtent) return;
  // Both the old and the new extent are invalidated, so pixels the text has left are repainted
  // too.
  InvalidateRect(FExtent);
  FExtent = extent;
  if (Parent()) InvalidatePaintList(Parent());
  InvalidateRect(FExtent);
}

void TQuickLabel::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (surface == nullptr) return;
  const TColor back = Color() & 0xFFFFFF;
  const TRect client = GetClientRect();
  if (!(FOptions & loTransparent)) {
    const int32_t u = QuickCanvas()->Metrics->LineWidth;
    const uint32_t fill = Opaque(back);
    switch (FStyle) {
      case QL_Square:
        surface->FillRect(client, fill, 256);
        break;
      case QL_Rounded:
        // Corner radii scale with the metric line width: 4 units for the rounded styles and 2 for
        // the subtle one.
        surface->FillRoundRect(client, 4 * u, fill, 256, true, true, true, true);
        break;
      case QL_RoundedTop:
        surface->FillRoundRect(client, 4 * u, fill, 256, true, true, false, false);
        break;
      case QL_RoundedBottom:
        surface->FillRoundRect(client, 4 * u, fill, 256, false, false, true, true);
        break;
      case QL_RoundedSubtle:
        surface->FillRoundRect(client, 2 * u, fill, 256, true, true, true, true);
        break;
    }
  }
  TDIB::TTextRect rect = TextRect();
  // An unset font colour (−1) draws white.
  uint32_t colour = Opaque(QuickFont().Color());
  if (FOptions & loShowDisabled) {
    // The emboss scales with the background's luma: the light copy is brighter by 60·luma/256 and
    // the caption darker by 86·luma/256, so luma 128 gives +30 and −43. The copy is shifted 2/3 of
    // a pixel right and 1 pixel down.
    const int32_t luma = Luma(back);
    TDIB::TTextRect shifted{rect.Left + EmbossShiftX, rect.Top + EmbossShiftY, rect.Right + EmbossShiftX,
                            rect.Bottom + EmbossShiftY};
    surface->DrawTextF(QuickFont(), FCaption, shifted, FTextFlags,
                       Opaque(OffsetColor(back, RoundInt(EmbossLight * luma / 256.0))), 256);
    colour = Opaque(OffsetColor(back, -RoundInt(EmbossDark * luma / 256.0)));
  }
  // FTextOpacity applies only to the main caption; the emboss copy is drawn with 256.
  surface->DrawTextF(QuickFont(), FCaption, rect, FTextFlags, colour, FTextOpacity);
}

void TQuickLabel::ChangeScale(int32_t M, int32_t D) {
  const TQuickLabelOptions options = FOptions;
  // The auto-size flags are cleared while the inherited rescale runs, then restored so that
  // AdjustSize measures once at the new scale.
  FOptions &= ~static_cast<TQuickLabelOptions>(loAutoSize | loAutoWidth);
  TQuickGraphicControl::ChangeScale(M, D);
  FOptions = options;
  AdjustSize();
}

void TQuickLabel::WndProc(TMessage& Message) {
  TQuickGraphicControl::WndProc(Message);
  if (Message.Msg == CM_FONTCHANGED) AdjustSize();
}

void TQuickLabel::Loaded() {
  TQuickGraphicControl::Loaded();
  AdjustSize();
}

void TQuickLabel::Resize() {
  TQuickGraphicControl::Resize();
  // A size change moves the client rect, so the extent is worked out again.
  UpdateExtent();
}
