// Painting a menu level: frame, background, the column gaps and the items that meet the clip,
// each with its colours, content, gutter mark and sub-menu arrow.

#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/Canvas.h"

namespace {

// Stock marks of the glyph font.
constexpr int32_t MarkArrow = 0, MarkCheck = 1, MarkBox = 2, MarkDrag = 3, MarkRing = 9, MarkDot = 11;

std::u16string MarkText(int32_t Mark) { return std::u16string(1, static_cast<char16_t>(u'a' + Mark)); }

int32_t Rounded(double Value) { return static_cast<int32_t>(std::lround(Value)); }

}  // namespace

// Trims the gutter from the left and the arrow column from the right. Each side takes its full
// width only when this level shows that column (FShown), else the narrow hidden width, so every
// item of the level lines its text up the same way.
TRect TQuickPopupMenuWindow::TextRectOf(const TRect& ItemRect) const {
  TRect r = ItemRect;
  r.Left += FShown.Gutter ? FProp.GutterWidth : FProp.GutterWidthHidden;
  r.Right -= FShown.Arrow ? FProp.ArrowWidth : FProp.ArrowWidthHidden;
  return r;
}

// While the window is a flash, its whole picture is the item snapshot at FFlashRect, scaled by the
// window alpha. Otherwise the frame is drawn first, then the items area under a narrowed clip. The
// saved clip is restored before the final alpha scale, so the frame fades together with the items.
void TQuickPopupMenuWindow::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (!surface) return;
  const TRect all{0, 0, Width(), Height()};
  if (FFlash) {
    FFlash->CopyTo(*surface, FFlashRect.Left, FFlashRect.Top, FFlash->BoundsRect());
    surface->ScaleByAlpha(FFlashRect, Alpha());
    return;
  }
  const int32_t f = FProp.FrameWidth;
  surface->FrameRect(all, ColorToPixel(FProp.FrameColor), 256, f);
  const TRect inner = ItemsArea();
  const TRect clip = surface->GetClip();
  // False when the items area misses the clip entirely; then only the frame is painted.
  if (surface->IntersectClip(inner)) {
    surface->FillRect(inner, ColorToPixel(FProp.Background));
    const TRect& shown = surface->GetClip();
    const auto& columns = FLayout.Columns;
    // The left edge of the first column in window coordinates, moved left by the scroll. For
    // example, PadLeft 2, frame 2 and offset 30 give x = -26.
    int32_t x = FProp.PadLeft + f - FScrollOffset;
    for (size_t column = 0; column < columns.size(); ++column) {
      if (column > 0) {
        // The gap after the column just finished is the frame's colour, inside the paddings.
        x += columns[column - 1].Width;
        const int32_t gap = columns[column - 1].Gap;
        surface->FillRect({x + FProp.PadRight, shown.Top, x + gap - FProp.PadLeft, shown.Bottom},
                          ColorToPixel(FProp.FrameColor));
        x += gap;
        // Columns only move further right, so once one starts past the visible right edge no later
        // column can show.
        if (x > shown.Right) break;
      }
      // A column's items run from its First up to the next column's First; the last column runs to
      // ItemCount.
      const int32_t last = column + 1 < columns.size() ? columns[column + 1].First : ItemCount();
      for (int32_t index = columns[column].First; index < last; ++index) {
        const TRect r = ItemRect(index);
        // Items with an empty rectangle, or lying outside the clip, are not painted.
        if (!r.IsEmpty() && surface->OverlapsClip(r)) PaintItem(*surface, index, r);
      }
    }
  }
  surface->SetClip(clip);
  surface->ScaleByAlpha(all, Alpha());
}

// Chooses the colours, then fills the background only where it differs from the level background
// that Paint already filled. It clips to the item and draws one kind of content: advanced
// owner-draw, owner-draw, separator line, header or normal item. The gutter and the arrow are
// drawn after any of these.
void TQuickPopupMenuWindow::PaintItem(TDIB& Surface, int32_t Index, const TRect& Rect) {
  TMenuItem& item = *Item(Index);
  const TLevelItemRecord& record = Record(Index);
  const TMenuItemMotion& motion = Motion(Index);
  TColor text = FProp.ItemText, back = FProp.Background;
  // Only a selectable hot item takes the hot colours. A disabled item's text colour then overrides
  // that, and a header overrides both text and background.
  if (Index == FHotItem && record.Selectable) {
    text = FProp.HotText;
    // The hot background glows in as the hover level rises.
    back = AnimationLevel > 2
               ? MixColor(FProp.HotBackground, FProp.Background, HotGlowWeight(motion.HoverLevel, FProp.Scale))
               : FProp.HotBackground;
  }
  if (!item.Enabled()) text = FProp.DisabledText;
  if (record.SeparatorKind == skHeader) {
    text = FProp.HeaderText;
    back = FProp.SeparatorColor;
  }
  if (back != FProp.Background) Surface.FillRect(Rect, ColorToPixel(back));
  const uint32_t colour = ColorToPixel(text);
  const TRect textRect = TextRectOf(Rect);
  const TRect clip = Surface.GetClip();
  if (!Surface.IntersectClip(Rect)) return;

  // Such captions are drawn with QTF_NoPrefix.
  const bool normalCaption = record.Flags & qmfNormalCaption;
  if (item.OnAdvancedDrawItem) {
    TOwnerDrawState state = 0;
    if (Index == FHotItem) state |= odSelected;
    if (item.Default()) state |= odDefault;
    if (!item.Enabled()) state |= odDisabled;
    item.OnAdvancedDrawItem(&item, QuickCanvas(), Rect, state);
  } else if (item.OnDrawItem) {
    item.OnDrawItem(&item, QuickCanvas(), Rect, Index == FHotItem);
  } else if (record.SeparatorKind == skLine) {
    // A bar SeparatorThickness high, SeparatorMargin below the item's top, across the item's full
    // width.
    const int32_t top = Rect.Top + FProp.SeparatorMargin;
    Surface.FillRect({Rect.Left, top, Rect.Right, top + FProp.SeparatorThickness}, ColorToPixel(FProp.SeparatorColor));
  } else if (record.SeparatorKind == skHeader) {
    // A non-negative HeaderIndent measures from the item's own left edge; a negative one uses the
    // text rectangle shifted by TextPad. Both edges move, so the width is kept.
    TRect r = FProp.HeaderIndent >= 0 ? Rect : textRect;
    const int32_t shift = FProp.HeaderIndent >= 0 ? FProp.HeaderIndent : FProp.TextPad;
    r.Left += shift;
    r.Right += shift;
    int32_t flags = QTF_VCenter | (normalCaption ? QTF_NoPrefix : 0);
    if (record.Flags & qmfStartEllipsis) flags |= QTF_StartEllipsis | QTF_EndEllipsis;
    if (record.Flags & qmfEndEllipsis) flags |= QTF_EndEllipsis;
    Surface.DrawTextI(FProp.HeaderFont, item.Caption().substr(1), r, flags, colour, 272);
  } else {
    // The opening slide and the hover level give one x offset, shared by the icon and the caption,
    // and their separate opacities.
    const TMenuSlide slide = MenuItemSlide(FOpenAnim, Rect.Bottom, Height(), FProp.Scale, motion.HoverLevel);
    const int32_t offset = Rounded(slide.XOffset);
    const int32_t left = textRect.Left + FProp.TextPad;
    const TMenuImage image = ReadImageIndex(item.ImageIndex());
    if (image.HasIcon) {
      // The icon box starts IconPad left of where the text starts and ends IconWidth right of it,
      // so the caption begins where the icon box ends.
      TRect icon{left - FProp.IconPad + offset, textRect.Top, left + FProp.IconWidth + offset, textRect.Bottom};
      Surface.DrawTextI(FProp.GlyphFont, std::u16string(1, image.IconCode), icon, QTF_Center | QTF_VCenter, colour,
                        slide.IconOpacity);
    }
    TRect caption{left + FProp.IconWidth + offset, textRect.Top, textRect.Right, textRect.Bottom};
    Surface.DrawTextI(item.Default() ? FProp.DefaultItemFont : FProp.ItemFont, item.Caption(), caption,
                      QTF_VCenter | (normalCaption ? QTF_NoPrefix : 0), colour, slide.CaptionOpacity);
    const std::u16string shortCut = ShortCutToText(item.ShortCut());
    if (!shortCut.empty()) {
      // The shortcut shares the caption's row, right-aligned TextPad in from the text edge, at a
      // fixed opacity rather than the slide's.
      TRect r{left, textRect.Top, textRect.Right - FProp.TextPad, textRect.Bottom};
      Surface.DrawTextI(FProp.ShortCutFont, shortCut, r, QTF_Right | QTF_VCenter | QTF_NoPrefix, colour, 188);
    }
  }
  if (FShown.Gutter) PaintGutter(Surface, Index, Rect, textRect, colour);
  // The arrow appears only when this level shows the arrow column and the item has children. The
  // bounce widens the box to the left, so the centred glyph moves left by half the offset; an
  // offset of 4 moves it 2 pixels.
  if (FShown.Arrow && item.Count() > 0) {
    TRect arrow{textRect.Right - Rounded(ArrowBounceOffset(motion.ArrowBounce, FProp.Scale)), Rect.Top, Rect.Right,
                Rect.Bottom};
    Surface.DrawTextI(FProp.GlyphFont, MarkText(MarkArrow), arrow, QTF_Center | QTF_VCenter, colour, 256);
  }
  Surface.SetClip(clip);
}

// The gutter strip runs from one pixel left of the item to the text start. While the level opens
// it shifts left by sqrt(FOpenAnim) * 1.5 * Scale; for example, FOpenAnim 4 at Scale 1 gives 3
// pixels.
void TQuickPopupMenuWindow::PaintGutter(TDIB& Surface, int32_t Index, const TRect& Rect, const TRect& TextRect,
                                        uint32_t Colour) {
  const TMenuItem& item = *Item(Index);
  const int32_t shift = FOpenAnim > 0 ? Rounded(std::sqrt(FOpenAnim) * 1.5 * FProp.Scale) : 0;
  TRect strip{Rect.Left - 1 - shift, Rect.Top, TextRect.Left - shift, Rect.Bottom};
  const TMenuImage image = ReadImageIndex(item.ImageIndex());
  const auto mark = [&](int32_t Mark, int32_t Opacity) {
    TRect r = strip;
    Surface.DrawTextI(FProp.GlyphFont, MarkText(Mark), r, QTF_Center | QTF_VCenter, Colour, Opacity);
  };
  const auto glyph = [&](int32_t Code, int32_t Opacity) {
    TRect r = strip;
    Surface.DrawTextI(FProp.SmallGlyphFont, std::u16string(1, static_cast<char16_t>(Code)), r,
                      QTF_Center | QTF_VCenter, Colour, Opacity);
  };
  // A check mark of an unchecked item is the empty box; the box and the radio ring are faint, and
  // a disabled item shows neither; a checked radio item adds the dot.
  const auto stockMark = [&](int32_t Mark) {
    if (Mark == MarkCheck && !item.Checked()) Mark = MarkBox;
    if (Mark == MarkBox || Mark == MarkRing) {
      if (item.Enabled()) mark(Mark, 72);
    } else {
      mark(Mark, 256);
    }
    if (Mark == MarkRing && item.RadioItem() && item.Checked()) mark(MarkDot, 256);
  };
  // An unchecked auto-check item shows its glyph dimmed.
  const int32_t glyphOpacity = item.AutoCheck() && !item.Checked() ? 112 : 256;
  // The first match wins: the drag handle, then the item's image glyph, then a check or radio
  // mark, then the image's gutter mark, then its gutter glyph.
  if (Record(Index).Flags & qmfDraggable)
    stockMark(MarkDrag);
  else if (item.ImageIndex() >= 0)
    glyph(image.GutterCode, glyphOpacity);
  else if (item.Checked() || item.AutoCheck())
    stockMark(item.RadioItem() ? MarkRing : MarkCheck);
  else if (image.Gutter == TMenuImage::Mark)
    stockMark(image.GutterCode);
  else if (image.Gutter == TMenuImage::Glyph)
    glyph(image.GutterCode, glyphOpacity);
}
