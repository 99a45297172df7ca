/*
 * Paints button frames as vector shapes: VectorFrameShape insets the bounds by half the line width
 * to get a corner-styled outline, and DrawVectorFrame builds each frame style from fills, vertical
 * gradients, clipped bands and columns, strokes, lines, chevrons and discs. A small painter holds
 * the surface, its rasterizer, the frame and the shape. Each of its fill and stroke calls rebuilds
 * the corner path before drawing, and band and column fills narrow the surface clip and restore it
 * afterwards. DrawVectorFrame returns the colour the style painted under the caption, or the
 * palette face when it paints at most a translucent wash.
 */
#include "controls/VectorFramePainter.h"

#include <algorithm>
#include <numbers>

#include "graphics/NativeRasterizer.h"

namespace {

// Replaces the top byte with Alpha clamped to 0…255 and keeps the low 24 bits. For example,
// WithAlpha(0x00123456, 300) gives 0xFF123456, and an Alpha of −5 gives 0x00123456.
uint32_t WithAlpha(uint32_t Colour, int32_t Alpha) {
  return (static_cast<uint32_t>(std::clamp(Alpha, 0, 255)) << 24) | (Colour & 0xFFFFFF);
}

// Opaque colours in the same layout, with alpha in the top byte.
constexpr uint32_t White = 0xFFFFFFFFu, Black = 0xFF000000u;

class TPainter {
 public:
  // Holds references to the surface and the frame, so it must not outlive the DrawVectorFrame call
  // that creates it.
  TPainter(TDIB& Surface, const TVectorFrame& Frame)
      : S(Surface), R(Surface.Rasterizer()), F(Frame), Shape(VectorFrameShape(Frame)) {}

  void Fill(uint32_t Colour) {
    // The path is rebuilt on every draw because Line replaces the rasterizer's path, and a fill
    // after a line would otherwise draw that line.
    S.BuildCornerPath(Shape);
    // Without this, the fill would also be outlined in whatever line colour an earlier call left
    // set.
    R.NoLine();
    R.SetFillColor(Colour);
    R.DrawPath(AggDrawFill);
  }
  // A vertical gradient over the shape's height.
  void FillV(uint32_t Top, uint32_t Bottom) {
    S.BuildCornerPath(Shape);
    R.NoLine();
    S.SetRamp2(Top, Bottom, 0, 0, AggTargetFill);
    // The gradient runs from the shape's top to its bottom at x = 0, so it is purely vertical.
    R.SetLinearGradient(0, Shape.Top, 0, Shape.Bottom, AggTargetFill);
    R.DrawPath(AggDrawFill);
  }
  // The stroke is centred on the shape, which sits half a line inside Bounds. A stroke of
  // Frame.LineWidth therefore ends exactly on the bounds.
  void Stroke(uint32_t Colour, double Width) {
    S.BuildCornerPath(Shape);
    R.SetLineColor(Colour);
    R.SetLineWidth(Width);
    R.DrawPath(AggDrawStroke);
  }
  // Colour over the rows Top … Bottom of the shape only (a shine, a strip).
  void Band(double Top, double Bottom, uint32_t Colour) {
    // Saved so the clip can be restored even when the intersection is empty.
    const TRect saved = S.GetClip();
    // The rows are truncated to whole pixels; for example, a Top of 2.5 clips from row 2. The band
    // spans the full bounds width. The fill happens only if the intersected clip is not empty.
    if (S.IntersectClip({F.Bounds.Left, static_cast<int32_t>(Top), F.Bounds.Right, static_cast<int32_t>(Bottom)}, 1))
      Fill(Colour);
    // Restoring the clip keeps later strokes and fills from being cut off at the band.
    S.SetClip(saved, 1);
  }
  // Works like Band, but across a range of pixel columns over the full bounds height.
  void Columns(double Left, double Right, uint32_t Colour) {
    const TRect saved = S.GetClip();
    if (S.IntersectClip({static_cast<int32_t>(Left), F.Bounds.Top, static_cast<int32_t>(Right), F.Bounds.Bottom}, 1))
      Fill(Colour);
    S.SetClip(saved, 1);
  }
  void Line(double X1, double Y1, double X2, double Y2, uint32_t Colour) {
    // Starts a fresh path so that only this segment is stroked. Fill and Stroke rebuild the corner
    // path afterwards.
    R.ResetPath();
    R.MoveTo(X1, Y1);
    R.LineTo(X2, Y2);
    R.SetLineColor(Colour);
    R.SetLineWidth(F.LineWidth);
    R.DrawPath(AggDrawStroke);
  }

  TDIB& S;
  TRasterizer& R;
  const TVectorFrame& F;
  const TCornerShape Shape;
};

}  // namespace

TCornerShape VectorFrameShape(const TVectorFrame& F) {
  // For example, with LineWidth 2 and Bounds.Left 0 to Bounds.Right 40, the shape runs from 1 to
  // 39, so a 2-pixel stroke centred on it covers 0…40 exactly.
  const double h = F.LineWidth / 2;
  return CornerShapeFromStyles(F.Bounds.Left + h, F.Bounds.Top + h, F.Bounds.Right - h, F.Bounds.Bottom - h,
                               F.Corners, F.Scale);
}

uint32_t DrawVectorFrame(TDIB& Surface, const TVectorFrame& F) {
  // The rasterizer's transform and clip box follow the surface's origin and clip.
  Surface.MoveOrigin(0, 0, 3);
  TPainter p(Surface, F);
  const TFrameColours& c = F.Colours;
  const double lw = F.LineWidth;
  // Highlight values outside 0…256 are clamped, so every weight derived from lit stays bounded.
  const int32_t lit = std::clamp(F.Highlight, 0, 256);
  // The face lightens with the highlight and darkens when down.
  const uint32_t face = F.Down ? MixPixel(c.Dark, c.Face, 112) : MixPixel(White, c.Face, lit * 3 / 8);
  // lit / 3 runs from 0 to 85.
  const uint32_t accent = MixPixel(White, F.Accent, lit / 3);
  const double top = p.Shape.Top, bottom = p.Shape.Bottom, mid = (top + bottom) / 2;
  const double left = p.Shape.Left, right = p.Shape.Right;
  switch (F.Style) {
    case FS_VectorTransparent:
      // Shows only when lit or down.
      if (F.Down)
        p.Fill(WithAlpha(c.Dark, 96));
      else if (lit > 0)
        p.Fill(WithAlpha(c.Light, lit / 2));
      // Returns the palette face because at most a translucent wash is drawn.
      return c.Face;
    case FS_Sober:
      p.FillV(MixPixel(c.Light, face, 128), face);
      p.Stroke(c.Outline, lw);
      return face;
    case FS_SoberCombo: {
      // A sober face with a separate drop-down part on the right.
      p.FillV(MixPixel(c.Light, face, 128), face);
      // The drop-down part is a square whose width equals the shape's height. For example, with
      // the shape at x 0.5…99.5 and y 0.5…23.5, split is 76.5.
      const double split = right - (bottom - top);
      p.Columns(split, F.Bounds.Right, MixPixel(c.Dark, face, 64));
      // The divider is inset by one line width at each end so it stops at the outline instead of
      // crossing it.
      p.Line(split, top + lw, split, bottom - lw, c.Outline);
      // Stroked after the column fill so the outline covers the fill's edge.
      p.Stroke(c.Outline, lw);
      // The chevron is centred in the drop-down part and is a third of the height. Its colour has
      // red and blue swapped and alpha forced to 255.
      Surface.DrawChevron((split + right) / 2 - 0.5, mid - 0.5, (bottom - top) / 3, 1, 0.5, -std::numbers::pi / 2,
                          SwapRB(c.Outline & 0xFFFFFF) | 0xFF000000u, 0);
      return face;
    }
    case FS_SoberDarkBottom:
      p.FillV(face, MixPixel(c.Outline, face, 160));
      p.Stroke(c.Outline, lw);
      return face;
    case FS_SoberFlat:
      p.Fill(face);
      p.Stroke(c.Dark, lw);
      return face;
    case FS_SoberLight: {
      const uint32_t light = MixPixel(White, face, 96);
      p.Fill(light);
      p.Stroke(c.Dark, lw);
      return light;
    }
    case FS_SoberLightFill: {
      const uint32_t light = MixPixel(White, face, 150);
      p.Fill(light);
      return light;
    }
    case FS_SoberGlass:
      p.Fill(face);
      // The shine covers only the upper half (top to mid). It is fainter while down.
      p.Band(top, mid, WithAlpha(White, F.Down ? 40 : 90));
      p.Stroke(c.Outline, lw);
      return face;
    case FS_SoberPlain: p.Fill(face); return face;
    case FS_Pad:
      // A raised pad: thick rim, light top lip.
      p.Fill(face);
      // The lip is two line widths tall, matching the doubled rim.
      p.Band(top, top + 2 * lw, F.Down ? WithAlpha(Black, 50) : WithAlpha(White, 110));
      p.Stroke(c.Outline, 2 * lw);
      return face;
    case FS_TitleBar: {
      // The accent weight is 200 while down; otherwise it is 120 + lit / 4, which runs from 120 to
      // 184.
      const uint32_t bar = MixPixel(c.Outline, F.Accent, F.Down ? 200 : 120 + lit / 4);
      p.FillV(MixPixel(White, bar, 40), bar);
      // This style draws no outline; only a one-line highlight runs along the top.
      p.Band(top, top + lw, WithAlpha(White, 80));
      return bar;
    }
    case FS_DigiWheel: {
      // A dark display face with a coloured inner rim.
      const uint32_t display = MixPixel(Black, c.Outline, F.Down ? 200 : 150);
      p.Fill(display);
      // The rim weight 96 + lit / 2 runs from 96 to 224.
      p.Stroke(MixPixel(accent, display, 96 + lit / 2), lw);
      return display;
    }
    case FS_SoberSunken: {
      const uint32_t sunk = MixPixel(c.Dark, face, 80);
      p.Fill(sunk);
      p.Band(top, top + 2 * lw, WithAlpha(Black, 60));
      p.Stroke(c.Dark, lw);
      return sunk;
    }
    case FS_SoberOutline:
      // Fills only while down or lit. Down gives dark at alpha 128; lit gives light at alpha lit /
      // 2, up to 128.
      if (F.Down || lit) p.Fill(WithAlpha(F.Down ? c.Dark : c.Light, F.Down ? 128 : lit / 2));
      p.Stroke(c.Outline, lw);
      return c.Face;
    case FS_SoberOutlineColor:
      if (F.Down) p.Fill(WithAlpha(F.Accent, 80));
      p.Stroke(accent, 2 * lw);
      return c.Face;
    case FS_SoberOutlineTransparent:
      p.Fill(WithAlpha(face, 128));
      p.Stroke(WithAlpha(c.Outline, 160), lw);
      return face;
    case FS_SoberOutlineSwitch:
      // A switch: filled with the accent colour while on.
      if (F.Down) p.Fill(accent);
      else if (lit) p.Fill(WithAlpha(F.Accent, lit / 3));
      p.Stroke(F.Down ? MixPixel(Black, F.Accent, 80) : c.Outline, lw);
      return F.Down ? accent : c.Face;
    case FS_SoberOutlineFill: {
      const uint32_t fill = MixPixel(c.Light, face, 64);
      p.Fill(fill);
      p.Stroke(c.Outline, lw);
      // Drawn after the stroke, so the bottom two line widths become a solid outline-coloured
      // underline.
      p.Band(bottom - 2 * lw, bottom, c.Outline);
      return fill;
    }
    case FS_SoberPlainFadeIn:
      // Appears with the highlight.
      if (F.Down) p.Fill(face);
      else if (lit) p.Fill(WithAlpha(face, lit - 1));
      return c.Face;
    case FS_Channel:
      // A channel strip: a coloured bar down the left side.
      p.FillV(MixPixel(c.Light, face, 96), face);
      // Since left is Bounds.Left + lw / 2, the strip spans about 4.5 line widths before
      // truncation. With lw 1 and Bounds.Left 0, it covers columns 0…4.
      p.Columns(F.Bounds.Left, left + 4 * lw, accent);
      p.Stroke(c.Outline, lw);
      return face;
    case FS_PanelTab:
      // A tab: a coloured line along the top, the face a little lighter when chosen.
      p.Fill(F.Down ? MixPixel(White, c.Face, 48) : face);
      p.Band(top, top + 2 * lw, F.Down ? accent : c.Dark);
      // Returns the same expression it filled with, so the caption colour matches the chosen tab.
      return F.Down ? MixPixel(White, c.Face, 48) : face;
    case FS_DistinctArrow: {
      // A face with a bold arrow pointing right.
      p.FillV(MixPixel(c.Light, face, 128), face);
      p.Stroke(c.Outline, lw);
      // The chevron is 2.5 times smaller than the height. It sits its own size plus two line
      // widths in from the right, at angle 0.
      const double s = (bottom - top) / 2.5;
      Surface.DrawChevron(right - s - 2 * lw, mid - 0.5, s, 1, 0.6, 0, SwapRB(accent & 0xFFFFFF) | 0xFF000000u, 0);
      return face;
    }
    case FS_ColorBtn: {
      const uint32_t colour = F.Down ? MixPixel(Black, F.Accent, 64) : accent;
      p.FillV(MixPixel(White, colour, 64), colour);
      p.Stroke(MixPixel(Black, colour, 96), lw);
      return colour;
    }
    case FS_Pad2Color: {
      // Two colours: the face, and a coloured foot below the caption.
      p.Fill(face);
      // The foot runs from a quarter of the height above the bottom down to Bounds.Bottom. The
      // stroke drawn next covers its edge.
      p.Band(bottom - (bottom - top) / 4, F.Bounds.Bottom, F.Down ? MixPixel(Black, accent, 64) : accent);
      p.Stroke(c.Outline, lw);
      return face;
    }
    case FS_ChannelPulse: {
      // A channel strip with a lamp that glows with the highlight.
      p.FillV(MixPixel(c.Light, face, 96), face);
      p.Stroke(c.Outline, lw);
      // The radius is never below 1.5; a shape 21 high gives 3. cx keeps the lamp three line
      // widths inside the left edge.
      const double r = std::max(1.5, (bottom - top) / 7);
      const double cx = left + 3 * lw + r;
      // The weight is 256 while down; otherwise 64 + lit × 3 / 4, which runs from 64 to 256.
      Surface.DrawDisc(cx, mid, 0, r + 0.5, MixPixel(accent, c.Dark, F.Down ? 256 : 64 + lit * 3 / 4), 1.0);
      return face;
    }
    // Any other style draws nothing and returns the palette face.
    default: return c.Face;
  }
}
