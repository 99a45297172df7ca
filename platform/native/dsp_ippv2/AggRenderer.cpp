// The vector rasterizer behind "AggCreateInstance", on Anti-Grain Geometry. AGG's template chain
// is instantiated here only; callers see the operation table of AggRendererAbi.h.

#include <agg_basics.h>
#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_ellipse.h>
#include <agg_gamma_functions.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "platform/native/dsp_ippv2/AggRendererAbi.h"

namespace {

using TColour8 = agg::rgba8;
using TPixFmtPre = agg::pixfmt_bgra32_pre;
using TPixFmtComp =
    agg::pixfmt_custom_blend_rgba<agg::comp_op_adaptor_rgba<agg::rgba8, agg::order_bgra>, agg::rendering_buffer>;

// Entries of the colour table a radial paint is looked up in: finer than the ramp so the fade of
// the radial range stays smooth.
constexpr unsigned RadialTableSize = 1024;

// Splits 0xAARRGGBB by shifts: bits 16 to 23 are red, 8 to 15 green, 0 to 7 blue, the top byte
// alpha; 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128, with the colour still straight,
// not premultiplied.
TColour8 FromArgb(uint32_t Colour) {
  return TColour8((Colour >> 16) & 0xFF, (Colour >> 8) & 0xFF, Colour & 0xFF, Colour >> 24);
}

// Kind picks which fields a draw reads: Solid uses only Colour; Linear uses the axis X1,Y1 to
// X2,Y2 and Ramp; Radial uses X1,Y1 as the centre, R, A, B and Ramp. Ramp entries hold B, G, R, A,
// each an 8-bit value times 128.
struct TPaint {
  enum class TKind { Solid, Linear, Radial } Kind = TKind::Solid;
  uint32_t Colour = 0xFF000000u;
  int16_t Ramp[256][4] = {};
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, R = 0, A = 0, B = 1;
};

// Held in place, so that building a table never allocates.
struct TColourTable {
  // Sized for a radial table; a linear table fills only its first 256 entries.
  std::array<TColour8, RadialTableSize> Colours;
  unsigned Count = 0;
  // size and operator[] are what agg::span_gradient reads of its colour table, so Count, not the
  // array's capacity, is the table's length.
  unsigned size() const { return Count; }
  const TColour8& operator[](unsigned Index) const { return Colours[Index]; }
  // Appends at Count; BuildTable sets Count back to 0 before refilling, so a reused table never
  // keeps old entries.
  void Add(const TColour8& Colour) { Colours[Count++] = Colour; }
};

// A paint's colour table and what it was built from.
struct TGradientTable {
  TColourTable Table;
  bool Valid = false, Premultiplied = false;
  TPaint::TKind Kind = TPaint::TKind::Solid;
  int16_t Ramp[256][4] = {};
  double R = 0, A = 0, B = 1, RangeInner = 0, RangeOuter = 0;
  // Stamp from TGradientTables' clock; 0 means never used, which makes unused entries the first
  // ones picked for rebuilding.
  uint64_t LastUse = 0;

  // A linear table depends only on the ramp and premultiplication, because its axis position and
  // length go into the matrix that PrepareGradient recomputes on every draw; a radial table also
  // bakes in R, A, B and the fade range, so those must match exactly as doubles.
  bool BuiltFrom(const TPaint& Paint, bool Premultiply, double Inner, double Outer) const {
    if (!Valid || Kind != Paint.Kind || Premultiplied != Premultiply) return false;
    if (Kind != TPaint::TKind::Linear &&
        !(R == Paint.R && A == Paint.A && B == Paint.B && RangeInner == Inner && RangeOuter == Outer))
      return false;
    return std::memcmp(Ramp, Paint.Ramp, sizeof Ramp) == 0;
  }
  // Called only after BuildTable has filled Table, so a later BuiltFrom matches only a finished
  // table.
  void Remember(const TPaint& Paint, bool Premultiply, double Inner, double Outer) {
    Valid = true;
    Premultiplied = Premultiply;
    Kind = Paint.Kind;
    std::memcpy(Ramp, Paint.Ramp, sizeof Ramp);
    R = Paint.R;
    A = Paint.A;
    B = Paint.B;
    RangeInner = Inner;
    RangeOuter = Outer;
  }
};

// The tables of the last few gradients drawn: a paint that sets the same ramp and shape again
// reuses its table instead of building it. One table each is not enough: a knob shades its cap,
// gear and rim with different gradients, and the lamps of a selector alternate lit and grey.
// The tables are made together when the first gradient is drawn: a rasterizer that draws none
// holds none, and one that does never allocates again.
class TGradientTables {
 public:
  // The entry built from these, newest used; else the least recently used one, to rebuild.
  TGradientTable& Find(const TPaint& Paint, bool Premultiply, double Inner, double Outer, bool& Found) {
    // All 16 entries are made on the first gradient; the array never grows or moves afterwards, so
    // the returned reference stays valid for the object's life.
    if (!Entries) Entries = std::make_unique<std::array<TGradientTable, 16>>();
    TGradientTable* oldest = &Entries->front();
    for (TGradientTable& entry : *Entries) {
      if (entry.BuiltFrom(Paint, Premultiply, Inner, Outer)) {
        entry.LastUse = ++Clock;
        Found = true;
        return entry;
      }
      // Strict less keeps the earliest of equal stamps, so while entries are still unused they are
      // handed out in array order: front first, then the next one with LastUse 0.
      if (entry.LastUse < oldest->LastUse) oldest = &entry;
    }
    // The victim is stamped now; Found false tells the caller it must rebuild the table and call
    // Remember.
    oldest->LastUse = ++Clock;
    Found = false;
    return *oldest;
  }

 private:
  std::unique_ptr<std::array<TGradientTable, 16>> Entries;
  uint64_t Clock = 0;
};

// Each channel is shifted right by 7 to undo the times-128 scale and clamped: 255 × 128 = 32640
// gives 255, 40000 gives 255, a negative value gives 0. The ramp's B, G, R, A order is rearranged
// into rgba8's r, g, b, a arguments.
TColour8 RampColour(const int16_t (&Entry)[4]) {
  auto channel = [](int16_t v) { return static_cast<agg::int8u>(std::clamp(v >> 7, 0, 255)); };
  return TColour8(channel(Entry[2]), channel(Entry[1]), channel(Entry[0]), channel(Entry[3]));
}

class TAggRenderer final : public IAggRenderer {
 public:
  TAggRenderer();

  // A null buffer or a non-positive size detaches, and Render then draws nothing until a valid
  // Attach.
  void Attach(void* Pixels, int Width, int Height, int Stride) {
    if (Pixels == nullptr || Width <= 0 || Height <= 0) {
      Attached = false;
      return;
    }
    Buffer.attach(static_cast<agg::int8u*>(Pixels), Width, Height, Stride);
    Attached = true;
  }

  // Any target other than AggTargetFill, not just AggTargetLine, selects the line paint.
  TPaint& Paint(int Target) { return Target == AggTargetFill ? FillPaint : LinePaint; }

  // Fills the rasterizer's current outline with a paint.
  void Render(const TPaint& PaintUsed);

  // reset discards the previous outline, so each draw covers only this source.
  template <class TSource>
  void FillSource(TSource& Source, const TPaint& PaintUsed) {
    Rasterizer.reset();
    Rasterizer.filling_rule(agg::fill_non_zero);
    Rasterizer.add_path(Source);
    Render(PaintUsed);
  }

  // Curves are flattened before the transform, so the flattening accuracy is raised by the
  // transform's scale; at scale 2 a curve gets enough segments to look smooth after doubling.
  template <class TSource>
  void Fill(TSource& Source, const TPaint& PaintUsed) {
    agg::conv_curve<TSource> curves(Source);
    curves.approximation_scale(Transform.scale());
    agg::conv_transform<agg::conv_curve<TSource>> transformed(curves, Transform);
    FillSource(transformed, PaintUsed);
  }

  // The stroke outline is built before the transform, so LineWidth is in path units and scales
  // with the transform; strokes always use LinePaint.
  template <class TSource>
  void Stroke(TSource& Source) {
    agg::conv_curve<TSource> curves(Source);
    curves.approximation_scale(Transform.scale());
    agg::conv_stroke<agg::conv_curve<TSource>> stroke(curves);
    stroke.width(LineWidth);
    stroke.line_cap(static_cast<agg::line_cap_e>(LineCap));
    stroke.line_join(static_cast<agg::line_join_e>(LineJoin));
    stroke.approximation_scale(Transform.scale());
    agg::conv_transform<agg::conv_stroke<agg::conv_curve<TSource>>> transformed(stroke, Transform);
    FillSource(transformed, LinePaint);
  }

  // Rectangle, Ellipse and Line: fill unless this is a line, then stroke unless NoLine.
  template <class TSource>
  void DrawShape(TSource& Source, bool Closed) {
    if (Closed) Fill(Source, FillPaint);
    if (LineEnabled || !Closed) Stroke(Source);
  }

  // Density 2 gives linear edge coverage; otherwise coverage becomes c^(2 / Density): at density 4
  // the exponent is 0.5 and a coverage of 0.25 becomes 0.5.
  void SetGamma() {
    if (Density == 2.0) Rasterizer.gamma(agg::gamma_none());
    else Rasterizer.gamma(agg::gamma_power(2.0 / Density));
  }

  // Wraps the caller's pixels from Attach; the renderer only points at them.
  agg::rendering_buffer Buffer;
  bool Attached = false;
  // AggBlendNormal draws premultiplied with plain source-over; any other value goes through the
  // comp-op pixel format, overlay for AggBlendOverlay and source-over for everything else.
  int BlendMode = AggBlendNormal;
  TPaint FillPaint, LinePaint;
  bool LineEnabled = true;
  double LineWidth = 1.0;
  int LineCap = agg::round_cap;
  int LineJoin = agg::round_join;
  agg::trans_affine Transform;
  agg::path_storage Path;
  bool HasClip = false;
  // X2 and Y2 are exclusive here; RenderOn turns them into AGG's inclusive box.
  int ClipX1 = 0, ClipY1 = 0, ClipX2 = 0, ClipY2 = 0;
  double Density = 2.0;
  // Radial fade distances set by OpSetRadialRange; both 0 means no fade. They are read when a
  // radial table is built and are part of its cache key.
  double RangeInner = 0, RangeOuter = 0;
  // The current path's curve, stroke and transform stages: kept, so that the vertex storage of
  // curves and strokes is reused from one drawing to the next instead of made anew.
  agg::conv_curve<agg::path_storage> PathCurves{Path};
  agg::conv_transform<agg::conv_curve<agg::path_storage>> PathShape{PathCurves, Transform};
  agg::conv_stroke<agg::conv_curve<agg::path_storage>> PathStroke{PathCurves};
  agg::conv_transform<agg::conv_stroke<agg::conv_curve<agg::path_storage>>> PathOutline{PathStroke, Transform};

  // Only the flattening scale needs refreshing here, since the transform may have changed since
  // the last draw.
  void FillPath(const TPaint& PaintUsed) {
    PathCurves.approximation_scale(Transform.scale());
    FillSource(PathShape, PaintUsed);
  }
  // Width, cap and join are copied in on every stroke, so setters called between draws take
  // effect.
  void StrokePath() {
    PathCurves.approximation_scale(Transform.scale());
    PathStroke.width(LineWidth);
    PathStroke.line_cap(static_cast<agg::line_cap_e>(LineCap));
    PathStroke.line_join(static_cast<agg::line_join_e>(LineJoin));
    PathStroke.approximation_scale(Transform.scale());
    FillSource(PathOutline, LinePaint);
  }

  // Shared by every fill, stroke and hit test; each of those resets it before adding its own
  // outline.
  agg::rasterizer_scanline_aa<> Rasterizer;
  // Packed: the solid runs inside a shape are written as runs, not pixel by pixel.
  agg::scanline_p8 Scanline;
  // Reusable span memory for gradient rendering, kept so gradient draws do not allocate spans each
  // time.
  agg::span_allocator<TColour8> Spans;
  TGradientTables Gradients;

 private:
  template <class TPixFmt>
  void RenderOn(TPixFmt& Format, const TPaint& PaintUsed, bool Premultiply);
  // Builds (or reuses) the colour table and the paint-to-surface matrix of a gradient.
  const TColourTable& PrepareGradient(const TPaint& PaintUsed, bool Premultiply, agg::trans_affine& Matrix,
                                      double& Length);
  void BuildTable(const TPaint& PaintUsed, bool Premultiply, double Length, TColourTable& Table) const;
};

// Matrix is built as paint-to-surface (for linear: rotate onto the axis, then move to X1,Y1; for
// radial: move to the centre; then the current transform) and inverted, so each surface pixel maps
// back to a distance along x or from the centre. For a linear axis from (10,0) to (10,50), dx 0
// and dy 50 give Length 50 and a 90° rotation.
const TColourTable& TAggRenderer::PrepareGradient(const TPaint& PaintUsed, bool Premultiply,
                                                  agg::trans_affine& Matrix, double& Length) {
  if (PaintUsed.Kind == TPaint::TKind::Linear) {
    double dx = PaintUsed.X2 - PaintUsed.X1, dy = PaintUsed.Y2 - PaintUsed.Y1;
    Length = std::max(std::sqrt(dx * dx + dy * dy), 1e-6);
    Matrix = agg::trans_affine_rotation(std::atan2(dy, dx));
    Matrix *= agg::trans_affine_translation(PaintUsed.X1, PaintUsed.Y1);
  } else {
    double radius = std::max(PaintUsed.R, 1e-6);
    bool fades = RangeOuter > 0 || RangeInner > 0;
    // With a fade set the radial table runs to the larger of the two range distances, else to R;
    // the 1e-6 floor keeps a zero radius or axis from dividing by zero.
    Length = fades ? std::max(RangeOuter, RangeInner) : radius;
    Length = std::max(Length, 1e-6);
    Matrix = agg::trans_affine_translation(PaintUsed.X1, PaintUsed.Y1);
  }
  Matrix *= Transform;
  Matrix.invert();
  bool found = false;
  TGradientTable& cache = Gradients.Find(PaintUsed, Premultiply, RangeInner, RangeOuter, found);
  if (!found) {
    BuildTable(PaintUsed, Premultiply, Length, cache.Table);
    cache.Remember(PaintUsed, Premultiply, RangeInner, RangeOuter);
  }
  return cache.Table;
}

// A linear table is the 256 ramp colours, spread by span_gradient over 0 to Length. A radial table
// samples 1024 distances from 0 to Length and maps each to a ramp entry; span_gradient clamps
// distances past Length to the last entry.
void TAggRenderer::BuildTable(const TPaint& PaintUsed, bool Premultiply, double Length, TColourTable& Table) const {
  Table.Count = 0;
  if (PaintUsed.Kind == TPaint::TKind::Linear) {
    for (const auto& entry : PaintUsed.Ramp) Table.Add(RampColour(entry));
  } else {
    double radius = std::max(PaintUsed.R, 1e-6);
    bool fades = RangeOuter > 0 || RangeInner > 0;
    for (unsigned i = 0; i < RadialTableSize; ++i) {
      double distance = Length * i / (RadialTableSize - 1);
      // The plain radial gradient (b = 1) is linear in the distance: no power per entry.
      const double scaled = distance / radius;
      // With Length 100, R 50, A 0, B 1, entry 256 lies at distance 25.02, t is 0.5005 and the
      // ramp index rounds to 128; entry 512 lies at 50.05, t clamps to 1 and picks index 255.
      double t = PaintUsed.A + (PaintUsed.B == 1 ? scaled : std::pow(scaled, PaintUsed.B));
      int index = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
      TColour8 colour = RampColour(PaintUsed.Ramp[index]);
      // Past RangeInner alpha is scaled by (RangeOuter − d) / (RangeOuter − RangeInner): with
      // Inner 40 and Outer 60, d 50 keeps half. If Outer is not above Inner, everything past Inner
      // is transparent, a hard edge. The last entry then has alpha 0, so the clamped area beyond
      // stays clear.
      if (fades && distance > RangeInner) {
        double keep = RangeOuter > RangeInner ? (RangeOuter - distance) / (RangeOuter - RangeInner) : 0.0;
        colour.a = static_cast<agg::int8u>(std::lround(colour.a * std::clamp(keep, 0.0, 1.0)));
      }
      Table.Add(colour);
    }
  }
  // Premultiplying after the fade makes the faded alpha scale the colour channels too.
  if (Premultiply)
    for (unsigned i = 0; i < Table.Count; ++i) Table.Colours[i].premultiply();
}

template <class TPixFmt>
void TAggRenderer::RenderOn(TPixFmt& Format, const TPaint& PaintUsed, bool Premultiply) {
  agg::renderer_base<TPixFmt> base(Format);
  // AGG's clip box is inclusive, hence the exclusive X2 and Y2 minus one.
  if (HasClip) base.clip_box(ClipX1, ClipY1, ClipX2 - 1, ClipY2 - 1);
  if (PaintUsed.Kind == TPaint::TKind::Solid) {
    TColour8 colour = FromArgb(PaintUsed.Colour);
    if (Premultiply) colour.premultiply();
    agg::render_scanlines_aa_solid(Rasterizer, Scanline, base, colour);
    return;
  }
  // matrix and length are filled by PrepareGradient; span_gradient maps distance 0 to the first
  // table entry and length to the last.
  agg::trans_affine matrix;
  double length = 1;
  const TColourTable& table = PrepareGradient(PaintUsed, Premultiply, matrix, length);
  using TInterpolator = agg::span_interpolator_linear<>;
  TInterpolator interpolator(matrix);
  if (PaintUsed.Kind == TPaint::TKind::Linear) {
    agg::gradient_x shape;
    agg::span_gradient<TColour8, TInterpolator, agg::gradient_x, const TColourTable> spans(interpolator, shape,
                                                                                            table, 0, length);
    agg::render_scanlines_aa(Rasterizer, Scanline, base, Spans, spans);
  } else {
    agg::gradient_radial_d shape;
    agg::span_gradient<TColour8, TInterpolator, agg::gradient_radial_d, const TColourTable> spans(
        interpolator, shape, table, 0, length);
    agg::render_scanlines_aa(Rasterizer, Scanline, base, Spans, spans);
  }
}

// The normal path draws premultiplied colours on the premultiplied BGRA format; the comp-op path
// is given straight colours (Premultiply false), and the gradient cache keeps these two kinds of
// table apart.
void TAggRenderer::Render(const TPaint& PaintUsed) {
  if (!Attached) return;
  if (BlendMode == AggBlendNormal) {
    TPixFmtPre format(Buffer);
    RenderOn(format, PaintUsed, true);
  } else {
    TPixFmtComp format(Buffer, static_cast<unsigned>(BlendMode == AggBlendOverlay ? agg::comp_op_overlay
                                                                                   : agg::comp_op_src_over));
    RenderOn(format, PaintUsed, false);
  }
}

// The operation table is installed only by TAggRenderer's constructor, so every object reaching
// these functions is a TAggRenderer.
TAggRenderer* Self(IAggRenderer* Object) { return static_cast<TAggRenderer*>(Object); }

// The object must not be used after this call.
void OpRelease(IAggRenderer* Object) { delete Self(Object); }
void OpAttach(IAggRenderer* Object, void* Pixels, int32_t Width, int32_t Height, int32_t Stride) {
  Self(Object)->Attach(Pixels, Width, Height, Stride);
}
// Stored unchecked; Render decides at draw time what the value means.
void OpSetBlendMode(IAggRenderer* Object, int32_t Mode) { Self(Object)->BlendMode = Mode; }
// Switching to solid keeps the ramp and gradient geometry, so a later gradient call can reuse
// them.
void OpSetFillColor(IAggRenderer* Object, uint32_t Colour) {
  Self(Object)->FillPaint.Kind = TPaint::TKind::Solid;
  Self(Object)->FillPaint.Colour = Colour;
}
// Also undoes NoLine, so the next Rectangle or Ellipse is stroked again.
void OpSetLineColor(IAggRenderer* Object, uint32_t Colour) {
  Self(Object)->LinePaint.Kind = TPaint::TKind::Solid;
  Self(Object)->LinePaint.Colour = Colour;
  Self(Object)->LineEnabled = true;
}
void OpNoLine(IAggRenderer* Object) { Self(Object)->LineEnabled = false; }
void OpSetLineWidth(IAggRenderer* Object, double Width) { Self(Object)->LineWidth = Width; }
// Clamped to AGG's cap range, butt 0 to round 2; joins are clamped to 0 to 3 in the same way.
void OpSetLineCap(IAggRenderer* Object, int32_t Cap) { Self(Object)->LineCap = std::clamp(Cap, 0, 2); }
void OpSetLineJoin(IAggRenderer* Object, int32_t Join) { Self(Object)->LineJoin = std::clamp(Join, 0, 3); }
void OpResetTransform(IAggRenderer* Object) { Self(Object)->Transform.reset(); }
// Each call applies after the transform in force: Scale(2, 2) followed by Translate(10, 0) maps x
// = 1 to 12.
void OpScale(IAggRenderer* Object, double Sx, double Sy) {
  Self(Object)->Transform *= agg::trans_affine_scaling(Sx, Sy);
}
void OpTranslate(IAggRenderer* Object, double Dx, double Dy) {
  Self(Object)->Transform *= agg::trans_affine_translation(Dx, Dy);
}
// Built in a temporary path, so the current path from MoveTo and the rest is left untouched.
void OpLine(IAggRenderer* Object, double X1, double Y1, double X2, double Y2) {
  agg::path_storage path;
  path.move_to(X1, Y1);
  path.line_to(X2, Y2);
  Self(Object)->DrawShape(path, false);
}
void OpRectangle(IAggRenderer* Object, double X1, double Y1, double X2, double Y2) {
  agg::path_storage path;
  path.move_to(X1, Y1);
  path.line_to(X2, Y1);
  path.line_to(X2, Y2);
  path.line_to(X1, Y2);
  path.close_polygon();
  Self(Object)->DrawShape(path, true);
}
// The ellipse is flattened at the transform's scale and copied into a path_storage, so DrawShape
// sees one source type.
void OpEllipse(IAggRenderer* Object, double Cx, double Cy, double Rx, double Ry) {
  agg::ellipse shape(Cx, Cy, Rx, Ry);
  shape.approximation_scale(Self(Object)->Transform.scale());
  agg::path_storage path;
  path.concat_path(shape);
  Self(Object)->DrawShape(path, true);
}
// The current path grows with each of the following calls until reset; DrawPath and HitTest read
// it without clearing it.
void OpResetPath(IAggRenderer* Object) { Self(Object)->Path.remove_all(); }
void OpMoveTo(IAggRenderer* Object, double X, double Y) { Self(Object)->Path.move_to(X, Y); }
void OpLineTo(IAggRenderer* Object, double X, double Y) { Self(Object)->Path.line_to(X, Y); }
void OpHorLineTo(IAggRenderer* Object, double X) { Self(Object)->Path.hline_to(X); }
void OpArcTo(IAggRenderer* Object, double Rx, double Ry, double Angle, int32_t LargeArc, int32_t Sweep, double X,
             double Y) {
  Self(Object)->Path.arc_to(Rx, Ry, Angle, LargeArc != 0, Sweep != 0, X, Y);
}
void OpQuadTo(IAggRenderer* Object, double Cx, double Cy, double X, double Y) {
  Self(Object)->Path.curve3(Cx, Cy, X, Y);
}
void OpCubicTo(IAggRenderer* Object, double C1x, double C1y, double C2x, double C2y, double X, double Y) {
  Self(Object)->Path.curve4(C1x, C1y, C2x, C2y, X, Y);
}
void OpAddEllipse(IAggRenderer* Object, double Cx, double Cy, double Rx, double Ry, int32_t Direction) {
  // AGG's counter-clockwise (y up) ellipse runs clockwise on a top-down screen.
  agg::ellipse shape(Cx, Cy, Rx, Ry, 0, Direction == 0);
  shape.approximation_scale(Self(Object)->Transform.scale());
  Self(Object)->Path.concat_path(shape);
}
void OpClosePolygon(IAggRenderer* Object) { Self(Object)->Path.close_polygon(); }
// FillWithLine fills the path with the line paint and does not stroke; an unknown mode draws
// nothing.
void OpDrawPath(IAggRenderer* Object, int32_t Mode) {
  TAggRenderer& self = *Self(Object);
  switch (Mode) {
    case AggDrawFill: self.FillPath(self.FillPaint); break;
    case AggDrawStroke: self.StrokePath(); break;
    case AggDrawFillStroke:
      self.FillPath(self.FillPaint);
      self.StrokePath();
      break;
    case AggDrawFillWithLine: self.FillPath(self.LinePaint); break;
    default: break;
  }
}
// Points into the paint itself, valid while the object lives. A changed ramp no longer matches a
// cached table's copy, so the next gradient draw builds a new one.
TAggRampEntry* OpGradientRamp(IAggRenderer* Object, int32_t Target) { return Self(Object)->Paint(Target).Ramp; }
void OpSetLinearGradient(IAggRenderer* Object, double X1, double Y1, double X2, double Y2, int32_t Target) {
  TPaint& paint = Self(Object)->Paint(Target);
  paint.Kind = TPaint::TKind::Linear;
  paint.X1 = X1;
  paint.Y1 = Y1;
  paint.X2 = X2;
  paint.Y2 = Y2;
  if (Target == AggTargetLine) Self(Object)->LineEnabled = true;
}
// A non-positive or NaN B becomes 1, the plain linear falloff.
void OpSetRadialGradientEx(IAggRenderer* Object, double Cx, double Cy, double R, double A, double B,
                           int32_t Target) {
  TPaint& paint = Self(Object)->Paint(Target);
  paint.Kind = TPaint::TKind::Radial;
  paint.X1 = Cx;
  paint.Y1 = Cy;
  paint.R = R;
  paint.A = A;
  paint.B = B > 0 ? B : 1;
  if (Target == AggTargetLine) Self(Object)->LineEnabled = true;
}
void OpSetRadialGradient(IAggRenderer* Object, double Cx, double Cy, double R, int32_t Target) {
  OpSetRadialGradientEx(Object, Cx, Cy, R, 0, 1, Target);
}
void OpSetClipBox(IAggRenderer* Object, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  TAggRenderer& self = *Self(Object);
  self.HasClip = true;
  self.ClipX1 = X1;
  self.ClipY1 = Y1;
  self.ClipX2 = X2;
  self.ClipY2 = Y2;
  // Pixels are clipped where the spans are written, exactly. Clipping the shapes themselves at
  // the box would round the cut points to the rasterizer's sub-pixel grid and move a coverage by
  // one where the box cuts a shape, so a partial repaint would differ from a full one: the
  // rasterizer only keeps coordinates far inside its integer range.
  constexpr int32_t Far = 1 << 20;
  // The rasterizer keeps only this far box, so shapes are never cut at the clip box itself.
  self.Rasterizer.clip_box(-Far, -Far, Far, Far);
}
// Any mode other than 0 reports a miss. The test replaces the rasterizer's outline, with X and Y
// compared in surface pixels against the transformed path.
int32_t OpHitTest(IAggRenderer* Object, int32_t X, int32_t Y, int32_t Mode) {
  if (Mode != 0) return 0;
  TAggRenderer& self = *Self(Object);
  agg::conv_curve<agg::path_storage> curves(self.Path);
  agg::conv_transform<agg::conv_curve<agg::path_storage>> transformed(curves, self.Transform);
  self.Rasterizer.reset();
  self.Rasterizer.filling_rule(agg::fill_non_zero);
  self.Rasterizer.add_path(transformed);
  return self.Rasterizer.hit_test(X, Y) ? 1 : 0;
}
void OpSetDensity(IAggRenderer* Object, double Density) {
  // Zero, negative and NaN densities are ignored, leaving the previous gamma in force.
  if (!(Density > 0)) return;
  Self(Object)->Density = Density;
  Self(Object)->SetGamma();
}
void OpSetRadialRange(IAggRenderer* Object, double R1, double R2) {
  Self(Object)->RangeInner = R1;
  Self(Object)->RangeOuter = R2;
}

// Initialisation is positional, so this order must follow the slots of TAggRendererOps one by one;
// the header's asserts check their offsets but not which function sits in each.
constexpr TAggRendererOps Operations = {
    OpRelease,        OpAttach,         OpSetBlendMode,      OpSetFillColor,     OpSetLineColor,
    OpNoLine,         OpSetLineWidth,   OpSetLineCap,        OpSetLineJoin,      OpResetTransform,
    OpScale,          OpTranslate,      OpLine,              OpRectangle,        OpEllipse,
    OpResetPath,      OpMoveTo,         OpLineTo,            OpHorLineTo,        OpArcTo,
    OpQuadTo,         OpCubicTo,        OpAddEllipse,        OpClosePolygon,     OpDrawPath,
    OpGradientRamp,   OpSetLinearGradient, OpSetRadialGradient, OpSetRadialGradientEx, OpSetClipBox,
    OpHitTest,        OpSetDensity,     OpSetRadialRange,
};

TAggRenderer::TAggRenderer() : IAggRenderer{&Operations} {
  // Both paints start as a black-to-white ramp so a gradient set without a ramp shows.
  for (int i = 0; i < 256; ++i)
    for (auto* paint : {&FillPaint, &LinePaint}) {
      // Entry i gets grey i in blue, green and red (i times 128) and full alpha 255 × 128, so
      // entry 0 is opaque black and 255 opaque white.
      int16_t v = static_cast<int16_t>(i * 128);
      paint->Ramp[i][0] = paint->Ramp[i][1] = paint->Ramp[i][2] = v;
      paint->Ramp[i][3] = 255 * 128;
    }
}

}  // namespace

// Returns null if allocation fails; the caller frees the object through its Release operation.
extern "C" __attribute__((visibility("default"))) IAggRenderer* AggCreateInstance() {
  return new (std::nothrow) TAggRenderer();
}
