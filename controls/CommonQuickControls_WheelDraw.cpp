/*
 * Paints a vector knob (rail, gear, cap and pointer) onto a DIB surface, or only measures the
 * pixel area such a paint would cover. PaintVectorWheel first derives every radius and angle from
 * the look, the knob state and the display metrics through WheelGeometry, and resolves the fill,
 * dark-rail and cap colours. It bundles them in a TWheelPaint and runs the layer painters in a
 * fixed order, so each later layer lies over the earlier ones. All drawing goes through
 * TWheelPainter, which either forwards to the surface and its rasterizer or, given an extent
 * rectangle, only grows that rectangle; WheelExtent uses that second mode. Gradient fills rely on
 * shared rasterizer state: a gradient and ramp are set on the rasterizer, then the path is filled
 * with that paint. The rest of the file builds rulers and pause lists, derives the look's
 * dependent colours, and builds random looks.
 */
#include "controls/CommonQuickControls_WheelDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"

namespace {

constexpr double Pi = std::numbers::pi;

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundInt(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

// A TColor as the surface's opaque 0xAARRGGBB.
uint32_t Argb(TColor C) { return SwapRB(C & 0xFFFFFF) | 0xFF000000u; }
// With an alpha: the rasterizer takes straight colours and premultiplies them itself.
uint32_t Argb(TColor C, uint8_t Alpha) { return (uint32_t{Alpha} << 24) | SwapRB(C & 0xFFFFFF); }
constexpr uint32_t Black = 0xFF000000, White = 0xFFFFFFFF;

// The bands between ruler ticks are the dark rail colour at this alpha (of 255).
constexpr uint8_t BandAlpha = 56;
// The gear's drop shadow: black at this alpha, half the shadow size (less while pressed).
constexpr uint8_t GearShadowAlpha = 72;
// Example: a GearShadowSize of 0.2 scales the gear shadow by 1.1 normally and by 1.08 while
// pressed.
constexpr double PressedShadow = 0.8;
// The dark ring round a cap on a gear.
constexpr double CapRingOpacity = 0.6;

// How the soft-bump caps shade: their two ramps and the radius of the fill gradient.
struct TBumpLook {
  // LineFrom/LineTo are the light-ramp offsets of the bevel ring's stroke, over a vertical
  // gradient from the cap's top to its centre; FillFrom/FillTo and Profile shade the cap's radial
  // fill.
  int32_t LineFrom, LineTo, FillFrom, FillTo;
  // Example: with SoftBump on a cap of radius 20, the fill gradient is centred 20 px above the cap
  // centre and reaches 40 px.
  double Profile, Radius, CentreLift;  // radius and lift of the centre in cap radii
};
constexpr TBumpLook SoftBump{52, -12, 24, -28, 0.05, 2, 1};
constexpr TBumpLook SoftBumpNoGear{60, -8, 24, -28, 0.05, 2, 1};
constexpr TBumpLook SoftBump2{44, -20, 32, -36, 0.2, 1.6, 0.8};
constexpr TBumpLook SofterBump{32, -8, 16, -16, 0, 2.4, 1};
// The offsets run dark to light, the reverse of the other bumps, so the cap reads as sunk into the
// gear.
constexpr TBumpLook GearBumpIn{-24, 40, -20, 24, 0, 2, 1};
constexpr TBumpLook GearBumpOut{64, -32, 36, -40, 0.1, 1.5, 0.6};

// How the chrome caps shade: ramp offsets and their sheens.
struct TChromeLook {
  // LineLight and FillLight brighten the cap colour at the light end of each ramp; LineDark and
  // FillDark darken the colour J at the dark end.
  int32_t LineLight, LineDark, FillLight, FillDark;
  // The angular sheen drawn additively over the cap: how often the pattern repeats round the
  // circle, and its base opacity.
  double SheenRepeats, SheenOpacity;
  bool SecondSheen, LightFromGear;  // J = LightColor, else the cap colour
};
constexpr TChromeLook Chrome{56, 12, 20, 32, 2, 0.25, false, true};
constexpr TChromeLook Chrome6{56, 12, 20, 32, 2, 0.25, false, false};
constexpr TChromeLook GearChrome{40, 20, 16, 40, 4, 0.2, false, true};
constexpr TChromeLook Chrome2{64, 8, 24, 24, 3, 0.3, false, true};
constexpr TChromeLook Chrome3{48, 16, 12, 36, 2, 0.2, true, true};
constexpr TChromeLook Chrome4{56, 24, 28, 48, 6, 0.15, false, false};
constexpr TChromeLook Chrome5{72, 8, 32, 28, 2, 0.35, true, false};

// How the glossy gear textures shade the gear body.
struct TGlossLook {
  double Radius, Lift;  // gradient radius and centre above the gear's top, in gear radii
  // From and To are the light-ramp offsets at the two ends of the gradient; Profile and Flags go
  // to SetLightRamp unchanged.
  int32_t From, To;
  double Profile;
  int32_t Flags;
  // A linear gradient runs from the gear's top to its bottom, and Radius and Lift are then unused.
  bool Linear;
};
constexpr TGlossLook Glossy{1.5, 0, 48, -40, 0, 0, false};
constexpr TGlossLook AltGlossy{2, 0, 48, -40, -0.5, 1, false};
constexpr TGlossLook HardGlossy{1, 0.1, 72, -48, 0, 0, false};
constexpr TGlossLook SmoothGlossy{2.2, 0, 32, -32, 0.3, 0, false};
constexpr TGlossLook MidGlossy{1.2, -0.5, 40, -24, 0, 0, false};
constexpr TGlossLook LinearGlossy{2, 0, 40, -40, 0, 0, true};
// The negative Lift puts the centre one gear radius below the top, and the ramp runs dark to
// light.
constexpr TGlossLook UnderColor{1.5, -1, -24, 40, 0, 0, false};
constexpr TGlossLook Glass{2, 0.2, 80, -16, 0.5, 1, false};
constexpr TGlossLook Glow{1, -1, 64, -8, -0.3, 0, false};

// FillGearBody calls this only for textures other than plain, bright glossy and bevelled glossy,
// so those three never read this table.
const TGlossLook& GlossFor(TVectorWheelGearTexture Texture) {
  switch (Texture) {
    case VWGT_AltGlossy: return AltGlossy;
    case VWGT_HardGlossy: return HardGlossy;
    case VWGT_SmoothGlossy: return SmoothGlossy;
    case VWGT_MidGlossy: return MidGlossy;
    case VWGT_LinearGlossy: return LinearGlossy;
    case VWGT_UnderColor: return UnderColor;
    case VWGT_Glass: return Glass;
    case VWGT_Glow: return Glow;
    default: return Glossy;  // also any value not listed
  }
}

bool HasGear(const TVectorWheelLook& Look) { return Look.GearStyle != VWG_None; }

// This is an exact match of the current value against the pause list, found by a linear search.
bool OnPause(const TWheelKnobState& Knob) {
  return std::find(Knob.Pauses.begin(), Knob.Pauses.end(), Knob.Value) != Knob.Pauses.end();
}

// Draws, or in measuring mode only grows the extent by what the drawing would touch. Points are
// given in path coordinates; the surface primitives get them half a pixel up and left.
class TWheelPainter {
 public:
  // A non-null Extent selects measuring mode for the painter's whole life; it must stay valid
  // while the painter is used.
  TWheelPainter(TDIB& Surface, TRect* Extent) : S(Surface), FExtent(Extent) {}
  bool Measuring() const { return FExtent != nullptr; }

  // Measuring grows the extent by the outer radius only, since the inner radius cannot widen the
  // ink.
  void Disc(double X, double Y, double Inner, double Outer, uint32_t Colour, double Opacity) {
    if (Measuring()) return GrowInk(X - 0.5, Y - 0.5, Outer);
    S.DrawDisc(X - 0.5, Y - 0.5, Inner, Outer, Colour, Opacity);
  }
  void Line(double X1, double Y1, double X2, double Y2, double HalfWidth, uint32_t Colour, uint32_t Trim,
            double Opacity) {
    // The boxes of the two end discs of radius HalfWidth together cover the whole stroke.
    if (Measuring()) {
      GrowInk(X1 - 0.5, Y1 - 0.5, HalfWidth);
      return GrowInk(X2 - 0.5, Y2 - 0.5, HalfWidth);
    }
    S.DrawLineAA(X1 - 0.5, Y1 - 0.5, X2 - 0.5, Y2 - 0.5, HalfWidth, Colour, Trim, Opacity);
  }
  // Additive mode brightens what lies beneath, and the surface is left in pmReplace afterwards,
  // whatever mode it had before.
  void AngularPattern(double X, double Y, double Outer, uint32_t Colour, double Opacity, double Repeats, int32_t Flags,
                      double RingFrequency, double RingDepth, double Offset) {
    if (Measuring()) return GrowInk(X - 0.5, Y - 0.5, Outer);
    S.SetPixelMode(pmAdd);
    S.DrawAngularPattern(X - 0.5, Y - 0.5, 0, Outer, Colour, Opacity, Repeats, Flags, 0, RingFrequency, RingDepth,
                         Offset);
    S.SetPixelMode(pmReplace);
  }
  // Unlike the other primitives, this one takes no half-pixel shift. It strokes and fills with the
  // line and fill gradients the caller has set on the rasterizer; PaintBump and PaintChrome set
  // both first.
  void BevelRing(double X, double Y, double Radius, double Width) {
    if (Measuring()) return GrowPath(X - Radius - Width, Y - Radius - Width, X + Radius + Width, Y + Radius + Width);
    S.DrawBevelRing(X, Y, Radius, Width);
  }

  // Paths: in measuring mode every point (arcs: their circle) grows the extent, scaled as the
  // shadow pass scales them.
  void ResetPath() {
    if (!Measuring()) R().ResetPath();
  }
  void MoveTo(double X, double Y) {
    if (Measuring()) return GrowPoint(X, Y);
    R().MoveTo(X, Y);
  }
  void LineTo(double X, double Y) {
    if (Measuring()) return GrowPoint(X, Y);
    R().LineTo(X, Y);
  }
  void QuadTo(double Cx, double Cy, double X, double Y) {
    if (Measuring()) {
      GrowPoint(Cx, Cy);
      return GrowPoint(X, Y);
    }
    R().QuadTo(Cx, Cy, X, Y);
  }
  // An arc of the circle of Radius round (Ox, Oy) to (X, Y).
  void ArcTo(double Ox, double Oy, double Radius, bool Large, bool Clockwise, double X, double Y) {
    if (Measuring()) {
      // The whole circle's box is added, which may be more than the arc needs but never less.
      GrowPoint(Ox - Radius, Oy - Radius);
      return GrowPoint(Ox + Radius, Oy + Radius);
    }
    R().ArcTo(Radius, Radius, 0, Large, Clockwise, X, Y);
  }
  void Circle(double X, double Y, double Radius, int32_t Direction = 1) {
    if (Measuring()) {
      GrowPoint(X - Radius, Y - Radius);
      return GrowPoint(X + Radius, Y + Radius);
    }
    R().AddEllipse(X, Y, Radius, Radius, Direction);
  }
  void Close() {
    if (!Measuring()) R().ClosePolygon();
  }
  void Fill(uint32_t Colour) {
    if (Measuring()) return;
    // The outline is switched off so that a fill never also strokes with a line colour left over
    // from an earlier Stroke.
    R().NoLine();
    R().SetFillColor(Colour);
    R().DrawPath(AggDrawFill);
  }
  // The fill uses whatever gradient and ramp the caller set for AggTargetFill. In measuring mode
  // the path calls have already grown the extent, so nothing is done here.
  void FillWithPaint() {
    if (!Measuring()) R().DrawPath(AggDrawFill);
  }
  void Stroke(uint32_t Colour, double Width) {
    if (Measuring()) return;
    R().SetLineColor(Colour);
    R().SetLineWidth(Width);
    R().DrawPath(AggDrawStroke);
  }
  // Scales later path points by Factor about (X, Y) until EndScale.
  void BeginScale(double X, double Y, double Factor) {
    // In measuring mode these fields are what make GrowPoint follow the same scale the surface
    // applies while drawing.
    FScaleX = X, FScaleY = Y, FScale = Factor;
    if (!Measuring()) S.ScaleAbout(X, Y, Factor, Factor, 0, 0);
  }
  void EndScale() {
    // The pivot is kept but no longer matters: with a factor of 1, GrowPoint returns each point
    // unchanged.
    FScale = 1;
    if (!Measuring()) S.MoveOrigin(0, 0, 1);
  }
  // The extent becomes the union of itself and Area. Painters call this directly for ink that no
  // primitive reports, as the pause marks do.
  void Grow(const TRect& Area) {
    if (!Measuring()) return;
    FExtent->Left = std::min(FExtent->Left, Area.Left);
    FExtent->Top = std::min(FExtent->Top, Area.Top);
    FExtent->Right = std::max(FExtent->Right, Area.Right);
    FExtent->Bottom = std::max(FExtent->Bottom, Area.Bottom);
  }

  // Painting code reaches the surface and its rasterizer through this member, always after
  // checking Measuring(), because the scratch surface of WheelExtent must not be drawn on.
  TDIB& S;

 private:
  TRasterizer& R() { return S.Rasterizer(); }
  // A primitive samples pixel (x, y) at the point itself and covers it only strictly inside.
  void GrowInk(double X, double Y, double Radius) {
    // Example: a disc at path x 10.5 with radius 2 arrives here as X = 10, giving left floor(8) +
    // 1 = 9 and right ceil(12) = 12.
    Grow({static_cast<int32_t>(std::floor(X - Radius)) + 1, static_cast<int32_t>(std::floor(Y - Radius)) + 1,
          static_cast<int32_t>(std::ceil(X + Radius)), static_cast<int32_t>(std::ceil(Y + Radius))});
  }
  // Path edges are widened outward to whole pixels, with no half-pixel shift because the
  // rasterizer takes path coordinates directly.
  void GrowPath(double Left, double Top, double Right, double Bottom) {
    Grow({static_cast<int32_t>(std::floor(Left)), static_cast<int32_t>(std::floor(Top)),
          static_cast<int32_t>(std::ceil(Right)), static_cast<int32_t>(std::ceil(Bottom))});
  }
  void GrowPoint(double X, double Y) {
    // Example: while scaling by 1.1 about (50, 20), the point (50, 80) is recorded as (50, 86).
    X = FScaleX + (X - FScaleX) * FScale;
    Y = FScaleY + (Y - FScaleY) * FScale;
    GrowPath(X, Y, X, Y);
  }

  // Null when drawing; otherwise the rectangle that is grown, owned by the caller.
  TRect* FExtent;
  double FScaleX = 0, FScaleY = 0, FScale = 1;
};

// One paint: the look, the knob, the geometry and the colours of this paint.
struct TWheelPaint {
  TWheelPainter& P;
  const TVectorWheelLook& Look;
  const TWheelKnobState& Knob;
  const TWheelGeometry& Geo;
  uint32_t F, D, Cap;  // fill, dark rail and cap colours as surface pixels
  TColor CapColor;     // the cap colour of this paint as 0x00BBGGRR

  // Y subtracts the sine because screen y grows downward, so angles run counter-clockwise on
  // screen: 0 points right and Pi/2 points up. Example: radius 10 at Pi/2 gives (Cx, Cy - 10).
  double X(double Radius, double Angle) const { return Geo.Cx + Radius * std::cos(Angle); }
  double Y(double Radius, double Angle) const { return Geo.Cy - Radius * std::sin(Angle); }
  // T is a fraction of the knob's range, as ValuePosition and the ruler positions give it.
  double AngleAt(double T) const { return Geo.AngleAt(Look.StartAngle, T); }
  // Example: Min 0, Value 25 and an InvSpan of 0.01 give 0.25.
  double ValuePosition() const { return (Knob.Value - Knob.Min) * Knob.InvSpan; }
  void RadialLine(double From, double To, double Angle, double HalfWidth, uint32_t Colour, uint32_t Trim,
                  double Opacity) const {
    P.Line(X(From, Angle), Y(From, Angle), X(To, Angle), Y(To, Angle), HalfWidth, Colour, Trim, Opacity);
  }
  // A ring sector between two radii from angle A1 down to A2 (A1 > A2), as one closed path.
  void Sector(double Inner, double Outer, double A1, double A2) const {
    // The large-arc flag is needed once the sweep passes Pi, or both arcs would take the short way
    // round.
    const bool large = A1 - A2 > Pi;
    P.MoveTo(X(Outer, A1), Y(Outer, A1));
    // With Inner 0 the sector closes through the centre as a pie slice, and no inner arc is drawn.
    if (Inner > 0) {
      P.LineTo(X(Inner, A1), Y(Inner, A1));
      P.ArcTo(Geo.Cx, Geo.Cy, Inner, large, true, X(Inner, A2), Y(Inner, A2));
    } else {
      P.LineTo(Geo.Cx, Geo.Cy);
    }
    P.LineTo(X(Outer, A2), Y(Outer, A2));
    P.ArcTo(Geo.Cx, Geo.Cy, Outer, large, false, X(Outer, A1), Y(Outer, A1));
    P.Close();
  }
  // The angles of the value fill (from A1 down to A2).
  void FillRange(double& A1, double& A2) const {
    const double value = Geo.ValueAngle;
    // A full circle that is endless has no start to fill from, so a wedge of 3Pi/40 either side of
    // the value is used instead (27 degrees in all).
    if (Knob.Endless && Look.StartAngle == Look.EndAngle) {
      A1 = value + 3 * Pi / 40;
      A2 = value - 3 * Pi / 40;
    } else if (Knob.Right) {
      A1 = value;
      A2 = AngleAt(1);
    } else if (Knob.Centered) {
      A1 = std::max(AngleAt(0.5), value);
      A2 = std::min(AngleAt(0.5), value);
    } else {
      A1 = Look.StartAngle;
      A2 = value;
    }
  }
};

// ---- Pause marks

void PaintPauseMarks(const TWheelPaint& W) {
  const auto& geo = W.Geo;
  const auto style = W.Look.PauseStepStyle;
  // In-ruler pauses are shown by TickHighlighted instead, so no marks are drawn for them here.
  if (W.Knob.Pauses.empty() || style == VWPS_InRuler || style == VWPS_None || W.Knob.IgnorePauses) return;
  // Knob.Value is used here, not DisplayPos, and both sides are computed with the same formula, so
  // the comparison below is exact for the pause equal to the value.
  const double valueAt = W.ValuePosition();
  for (int32_t pause : W.Knob.Pauses) {
    const double t = (pause - W.Knob.Min) * W.Knob.InvSpan;
    const double a = W.AngleAt(t);
    const uint32_t colour = t == valueAt ? W.F : W.D;
    switch (style) {
      case VWPS_Arc:
        W.P.ResetPath();
        // A short arc of 0.05 rad either side of the pause angle, stroked as thick as a dot.
        W.P.MoveTo(W.X(geo.DotCentre, a + 0.05), W.Y(geo.DotCentre, a + 0.05));
        W.P.ArcTo(geo.Cx, geo.Cy, geo.DotCentre, false, true, W.X(geo.DotCentre, a - 0.05), W.Y(geo.DotCentre, a - 0.05));
        W.P.Stroke(colour, geo.DotDiameter);
        break;
      case VWPS_Arrow: {
        // A triangle 0.2 rad wide at its base, which sits 2U outside the rail; its apex lies 0.1R
        // further out.
        const double base = geo.R + 2 * geo.U, apex = base + 0.1 * geo.R;
        W.P.ResetPath();
        W.P.MoveTo(W.X(base, a + 0.1), W.Y(base, a + 0.1));
        W.P.LineTo(W.X(apex, a), W.Y(apex, a));
        W.P.LineTo(W.X(base, a - 0.1), W.Y(base, a - 0.1));
        W.P.Close();
        W.P.Fill(colour);
        break;
      }
      case VWPS_Ruler:
        W.RadialLine(geo.R + geo.U, geo.R + 2 * geo.U + geo.DotDiameter, a, geo.W / 2 + 0.5, colour, 0, 1);
        break;
      default:
        W.P.Disc(W.X(geo.DotCentre, a), W.Y(geo.DotCentre, a), 0, geo.DotRadius, colour, 1);
        break;
    }
  }
  // The marks lie outside the circle: the extent grows on every side.
  const int32_t g = geo.DotGrowth;
  // This is reached only when marks were drawn. The box adds DotGrowth on every side of the knob
  // rectangle whether or not a mark touches that side.
  W.P.Grow({-g, -g, W.Knob.Width + g, W.Knob.Height + g});
}

// ---- Rail and ruler

// Whether the tick at Angle takes the fill colour.
bool TickHighlighted(const TWheelPaint& W, double Angle) {
  // With vwFillRuler, a tick is lit when it lies within the value fill's angles; the 1e-9
  // tolerance keeps ticks exactly at the range ends lit.
  if (W.Look.VectorOptions & vwFillRuler) {
    double a1 = 0, a2 = 0;
    W.FillRange(a1, a2);
    return Angle <= a1 + 1e-9 && Angle >= a2 - 1e-9;
  }
  // Otherwise only in-ruler pauses light a tick: the one at the current value's angle, and only
  // while the value sits on a pause.
  return W.Look.PauseStepStyle == VWPS_InRuler && !W.Knob.IgnorePauses && OnPause(W.Knob) &&
         std::abs(Angle - W.AngleAt(W.ValuePosition())) < 1e-9;
}

void PaintRuler(const TWheelPaint& W, bool Outward, bool Bands, bool Solid) {
  const auto& geo = W.Geo;
  const auto& ruler = W.Look.Ruler;
  // On a full circle the last tick would be drawn over the first, so it is dropped; a ruler from
  // BuildRuler ends at position 1. An empty ruler gives a count of 0.
  const size_t count = ruler.size() - (W.Look.StartAngle == W.Look.EndAngle && !ruler.empty() ? 1 : 0);
  // bandGap is the clear space in pixels left at each band end; dividing it by a radius turns it
  // into an angle.
  const double bandGap = geo.K + 2 * geo.U / 3;
  // Bands of one colour are gathered into one path and filled at once: they never touch.
  uint32_t bandColour = 0;
  bool gathered = false;
  for (size_t i = 0; i < count; ++i) {
    const double a = W.AngleAt(ruler[i].Position);
    const double size = std::abs(ruler[i].Size);
    const double length = size * (ruler[i].Size < 0 ? geo.BigTick : geo.SmallTick);
    const uint32_t colour = TickHighlighted(W, a) ? W.F : W.D;
    if (Outward) W.RadialLine(geo.I, geo.I - length, a, geo.K, colour, 0, 1);
    else W.RadialLine(geo.Z + length, geo.Z, a, geo.K, colour, 0, 1);
    // A band lies between a tick and the tick before it, so the first tick draws only itself.
    if (i == 0 || !(Bands || Solid)) continue;
    const double previous = W.AngleAt(ruler[i - 1].Position);
    const double inner = Outward ? geo.I + geo.K / 3 : geo.Z + geo.SmallTick + geo.K / 3;
    const double outer = Outward ? geo.I - geo.SmallTick - geo.K / 3 : geo.Z - geo.K / 3;
    const double gapInner = bandGap / inner, gapOuter = bandGap / outer;
    // Example: at radii 40 and 50 with a bandGap of 2, the end gaps take 0.05 + 0.04 rad, so ticks
    // closer together than 0.09 rad get no band.
    if (previous - a <= gapInner + gapOuter) continue;
    const bool lit = TickHighlighted(W, (previous + a) / 2);
    // Translucent bands keep the dark rail colour at BandAlpha. W.D is a surface pixel, so SwapRB
    // brings it back to TColor order before Argb converts it again.
    const uint32_t band = Solid ? (lit ? W.F : W.D) : Argb(SwapRB(W.D) & 0xFFFFFF, BandAlpha);
    // Bands of one colour collect as separate closed subpaths of one path. A change of colour
    // fills what has gathered so far and starts a new path.
    if (gathered && band != bandColour) W.P.Fill(bandColour);
    if (!gathered || band != bandColour) W.P.ResetPath();
    gathered = true;
    bandColour = band;
    W.P.MoveTo(W.X(outer, previous - gapOuter), W.Y(outer, previous - gapOuter));
    W.P.LineTo(W.X(inner, previous - gapInner), W.Y(inner, previous - gapInner));
    W.P.ArcTo(geo.Cx, geo.Cy, inner, false, true, W.X(inner, a + gapInner), W.Y(inner, a + gapInner));
    W.P.LineTo(W.X(outer, a + gapOuter), W.Y(outer, a + gapOuter));
    W.P.ArcTo(geo.Cx, geo.Cy, outer, false, false, W.X(outer, previous - gapOuter), W.Y(outer, previous - gapOuter));
    W.P.Close();
  }
  // The last group is still unfilled when the loop ends.
  if (gathered) W.P.Fill(bandColour);
}

void PaintArcLine(const TWheelPaint& W, bool EndMarks) {
  const auto& geo = W.Geo;
  // Example: R 40 and U 1 give a width of 2 (0.05R, within 1 to 2U), and the arc then sits at
  // radius 40 - 1 - 1 = 38.
  const double width = RoundInt(std::clamp(0.05 * geo.R, 1.0, 2 * geo.U));
  const double radius = geo.R - width / 2 - geo.U;
  const double a1 = W.Look.StartAngle, a2 = W.AngleAt(1);
  W.P.ResetPath();
  W.P.MoveTo(W.X(radius, a1), W.Y(radius, a1));
  W.P.ArcTo(geo.Cx, geo.Cy, radius, a1 - a2 > Pi, true, W.X(radius, a2), W.Y(radius, a2));
  W.P.Stroke(W.D, width);
  if (!EndMarks) return;
  for (double a : {a1, a2}) W.RadialLine(radius - 5 * geo.U / 2, radius + 5 * geo.U / 2, a, width / 2, W.D, 0, 1);
}

void PaintGauge(const TWheelPaint& W, bool Flat) {
  const auto& geo = W.Geo;
  const double outer = geo.R - geo.U;
  const double a1 = W.Look.StartAngle, a2 = W.AngleAt(1);
  const bool fullCircle = W.Look.StartAngle == W.Look.EndAngle;
  W.P.ResetPath();
  // The gauge is a full disc for a full circle, otherwise a pie slice over the range, both of
  // radius R - U.
  if (fullCircle) W.P.Circle(geo.Cx, geo.Cy, outer);
  else W.Sector(0, outer, a1, a2);
  if (Flat) {
    W.P.Fill(W.D);
    if (fullCircle) {
      W.P.ResetPath();
      // The inner disc, 2U smaller, leaves only a dark ring round the flat gauge's edge.
      W.P.Circle(geo.Cx, geo.Cy, outer - 2 * geo.U);
      W.P.Fill(Argb(W.Look.RailColor()));
    }
  } else if (!W.P.Measuring()) {
    W.P.S.Rasterizer().SetRadialGradient(geo.Cx, geo.Cy, outer, AggTargetFill);
    W.P.S.SetLightRamp(Argb(W.Look.RailColor()), -24, 16, 0, 0, AggTargetFill);
    W.P.FillWithPaint();
  }
  // The callback may set a colour and change the three angles. The ghost sector is drawn only if a
  // colour was given and start still exceeds end, at alpha 32.
  if (W.Look.OnGhostVectorCircle) {
    TColor colour = WheelNoColor;
    float start = static_cast<float>(a1), end = static_cast<float>(a2), value = static_cast<float>(geo.ValueAngle);
    W.Look.OnGhostVectorCircle(W.Look.Sender, colour, start, end, value);
    if (colour != WheelNoColor && start > end) {
      W.P.ResetPath();
      W.Sector(0, outer, start, end);
      W.P.Fill(Argb(colour, 32));
    }
  }
  double f1 = 0, f2 = 0;
  W.FillRange(f1, f2);
  if (f1 > f2) {
    W.P.ResetPath();
    W.Sector(0, outer, f1, f2);
    // While disabled, the value fill is drawn at alpha 96 instead of opaque.
    W.P.Fill(W.Knob.ShowDisabled ? Argb(SwapRB(W.F) & 0xFFFFFF, 96) : W.F);
  }
}

void PaintRail(const TWheelPaint& W) {
  switch (W.Look.RailStyle) {
    case VWR_None: break;
    case VWR_RulerIn: PaintRuler(W, false, false, false); break;
    case VWR_RulerOut: PaintRuler(W, true, false, false); break;
    case VWR_InterFillIn: PaintRuler(W, false, true, false); break;
    case VWR_InterFill: PaintRuler(W, true, true, false); break;
    case VWR_SolidRulerIn: PaintRuler(W, false, false, true); break;
    case VWR_SolidRulerOut: PaintRuler(W, true, false, true); break;
    case VWR_Gauge: PaintGauge(W, false); break;
    case VWR_FlatGauge: PaintGauge(W, true); break;
    case VWR_Line: PaintArcLine(W, false); break;
    case VWR_LineStartEnd: PaintArcLine(W, true); break;
    case VWR_RulerInDaver: {
      const auto& geo = W.Geo;
      if (!W.P.Measuring()) {
        TRasterizer& r = W.P.S.Rasterizer();
        // The radial ramp runs from the rail colour to the ring colour, which falls back to the
        // rail colour when RailRingColor is unset.
        const TColor ring = W.Look.RailRingColor != WheelNoColor ? W.Look.RailRingColor : W.Look.RailColor();
        r.SetRadialRange(geo.I, geo.Z);
        r.SetRadialGradient(geo.Cx, geo.Cy, geo.R, AggTargetFill);
        W.P.S.SetRamp2(Argb(W.Look.RailColor()), Argb(ring), 0, 0, AggTargetFill);
      }
      W.P.ResetPath();
      W.P.Circle(geo.Cx, geo.Cy, geo.R - geo.U);
      W.P.FillWithPaint();
      // The range stays with the rasterizer: the next radial fill, of this knob or another one
      // on the same surface, would fade out at the rail too.
      if (!W.P.Measuring()) W.P.S.Rasterizer().SetRadialRange(0, 0);
      // The ruler's inward ticks are drawn over the filled disc.
      PaintRuler(W, false, false, false);
      break;
    }
  }
}

// ---- Gear

// The rim path of the gear styles, at rim radius Rim.
void BuildRim(const TWheelPaint& W, double Rim) {
  const auto& look = W.Look;
  const auto& geo = W.Geo;
  const double fx = W.Knob.FxLevel, cx = geo.Cx, cy = geo.Cy, va = geo.ValueAngle;
  // Example: 8 dents give sigma = Pi/8, so the rim is built from 16 segments.
  const int32_t n = std::clamp(look.DentCount, 1, 28);
  const double sigma = Pi / n;
  W.P.ResetPath();
  switch (look.GearStyle) {
    case VWG_Dented: {
      // f is half the width of a dent's lifted part, in sigma units; at FxLevel 0 it is 0.5 and
      // the rim is a plain circle. Example: DentGap 0 with FxLevel 0.5 gives f = 0.25, and with
      // FxLevel 1 gives f = 0.
      const double f = 0.5 - 0.5 * (look.DentGap + 1) * fx;
      if (f >= 0.5) {
        W.P.Circle(cx, cy, Rim);
        return;
      }
      const double h = geo.Depth, lifted = Rim + h * look.PointerDentSize / 2;
      // Odd k ends an arc along the rim, even k ends a dip. Points 0, 1 and 2n lie 2Pi apart round
      // the value angle, so the segment under the pointer is raised by PointerDentSize / 2 dent
      // depths, the same lift WheelGeometry gives PointerEnd.
      auto angle = [&](int32_t k) { return va + ((k % 2) ? (k + f - 0.5) : (k - f - 0.5)) * sigma; };
      auto radius = [&](int32_t k) { return k <= 1 || k == 2 * n ? lifted : Rim; };
      W.P.MoveTo(W.X(radius(0), angle(0)), W.Y(radius(0), angle(0)));
      for (int32_t k = 1; k <= 2 * n; ++k) {
        const double a = angle(k), r = radius(k);
        if (k % 2) {
          W.P.ArcTo(cx, cy, r, false, false, W.X(r, a), W.Y(r, a));
        } else {
          const double middle = (angle(k - 1) + a) / 2;
          // A dip is a quadratic curve whose control point lies one dent depth inside the rim,
          // midway between its two ends.
          W.P.QuadTo(W.X(Rim - h, middle), W.Y(Rim - h, middle), W.X(r, a), W.Y(r, a));
        }
      }
      W.P.Close();
      return;
    }
    case VWG_Smooth: {
      // Waves above and below the rim, doubling in height at full highlight.
      const double wave = look.DentSize * geo.G * (1 + fx) * (1 - 0.5 * look.DentGap);
      W.P.MoveTo(W.X(Rim, va), W.Y(Rim, va));
      for (int32_t k = 1; k <= 2 * n; ++k) {
        const double a = va + k * sigma, middle = a - sigma / 2;
        const double control = Rim + ((k % 2) ? wave : -wave);
        W.P.QuadTo(W.X(control, middle), W.Y(control, middle), W.X(Rim, a), W.Y(Rim, a));
      }
      W.P.Close();
      return;
    }
    case VWG_Cog: {
      // The depth grows with the square of FxLevel, so at rest the cog is a plain circle.
      const double depth = 2 * look.DentSize * geo.G * fx * fx;
      if (depth <= 0) {
        W.P.Circle(cx, cy, Rim);
        return;
      }
      // Each of the n teeth takes 2 sigma: a plateau on the rim, then a floor of the same width
      // depth pixels lower, joined by slanted flanks each step/8 wide.
      const double step = 2 * sigma, flank = step / 8;
      for (int32_t k = 0; k < n; ++k) {
        const double a = va - step / 4 + k * step;
        const double points[4][2] = {{Rim, a - step / 4 + flank}, {Rim, a + step / 4 - flank},
                                     {Rim - depth, a + step / 4 + flank}, {Rim - depth, a + 3 * step / 4 - flank}};
        for (int32_t j = 0; j < 4; ++j) {
          const double x = W.X(points[j][0], points[j][1]), y = W.Y(points[j][0], points[j][1]);
          if (k == 0 && j == 0) W.P.MoveTo(x, y);
          else W.P.LineTo(x, y);
        }
      }
      W.P.Close();
      return;
    }
    case VWG_None: return;
  }
}

void FillGearBody(const TWheelPaint& W) {
  const auto& look = W.Look;
  const auto& geo = W.Geo;
  const uint32_t gear = Argb(look.GearColor());
  // Plain gears are filled flat, which in measuring mode is only the already-grown path. The other
  // textures paint nothing while measuring, so they return before any surface call.
  if (look.GearTexture == VWGT_Plain) return W.P.Fill(gear);
  if (W.P.Measuring()) return;
  TDIB& s = W.P.S;
  TRasterizer& r = s.Rasterizer();
  // top is the highest point of the gear circle, which anchors the gradients below.
  const double top = geo.Cy - geo.G;
  if (look.GearTexture == VWGT_BrightGlossy) {
    // Dark gears take a stronger ramp than light ones.
    const double factor = 1.5 - Luma(look.GearColor()) / 255.0;
    r.SetRadialGradient(geo.Cx, top, 2 * geo.G, AggTargetFill);
    s.SetLightRamp(gear, RoundInt(48 * factor), RoundInt(-40 * factor), 0, 0, AggTargetFill);
  } else if (look.GearTexture == VWGT_BevelledGlossy) {
    r.SetRadialGradient(geo.Cx, top, 2.6 * geo.G, AggTargetFill);
    s.SetRamp3(Argb(OffsetColor(look.GearColor(), 56)), gear, Argb(OffsetColor(look.GearColor(), -48)), 96, 0, 0, 0,
               AggTargetFill);
  } else {
    const TGlossLook& gloss = GlossFor(look.GearTexture);
    if (gloss.Linear) r.SetLinearGradient(geo.Cx, top, geo.Cx, geo.Cy + geo.G, AggTargetFill);
    else r.SetRadialGradient(geo.Cx, top - gloss.Lift * geo.G, gloss.Radius * geo.G, AggTargetFill);
    s.SetLightRamp(gear, gloss.From, gloss.To, gloss.Profile, gloss.Flags, AggTargetFill);
  }
  W.P.FillWithPaint();
  if (look.GearTexture == VWGT_BevelledGlossy) {
    // A bright line along the upper half of the rim.
    const double rim = geo.Rim - geo.U / 2;
    W.P.ResetPath();
    W.P.MoveTo(W.X(rim, Pi), W.Y(rim, Pi));
    W.P.ArcTo(geo.Cx, geo.Cy, rim, false, true, W.X(rim, 0), W.Y(rim, 0));
    W.P.Stroke(Argb(W.Look.LightColor(), 128), geo.U);
  }
}

void PaintGear(const TWheelPaint& W) {
  const auto& look = W.Look;
  const auto& geo = W.Geo;
  if (!HasGear(look)) {
    // Without a gear, only a disc of the outline colour is drawn, one U larger than the cap; its
    // rim, shadow and body are skipped.
    W.P.Disc(geo.Cx, geo.Cy, 0, geo.Rc + geo.U, Argb(look.GearOutColor()), 1);
    return;
  }
  // Outline is non-zero only for textured gears: a slightly larger rim filled with the outline
  // colour, which then shows round the body.
  if (geo.Outline > 0) {
    BuildRim(W, geo.Rim + geo.Outline);
    W.P.Fill(Argb(look.GearOutColor()));
  }
  const double shadow = look.GearShadowSize * 0.5 * (W.Knob.Pressed ? PressedShadow : 1);
  if (shadow > 0) {
    // The pivot lies U above the gear's top, so scaling pushes the shadow mostly downward.
    // Example: a size of 0.2 gives 1.1, so the gear's bottom moves down by a tenth of its distance
    // 2G + U from the pivot.
    W.P.BeginScale(geo.Cx, geo.Cy - (geo.G + geo.U), 1 + shadow);
    BuildRim(W, geo.Rim);
    W.P.Fill(Argb(0, GearShadowAlpha));
    W.P.EndScale();
  }
  // BuildRim starts with ResetPath, so each fill here builds its own rim at its own radius and
  // scale.
  BuildRim(W, geo.Rim);
  FillGearBody(W);
}

// ---- Cap

void PaintCapRing(const TWheelPaint& W) {
  // A translucent black ring from CapRing out to just beyond the cap edge, drawn only on gears.
  if (HasGear(W.Look)) W.P.Disc(W.Geo.Cx, W.Geo.Cy, W.Geo.CapRing, W.Geo.Ro, Black, CapRingOpacity);
}

// A bump shaded over the cap radius Radius with its bevel ring at Ring.
void PaintBump(const TWheelPaint& W, const TBumpLook& Bump, double Radius, double Ring) {
  const auto& geo = W.Geo;
  if (!W.P.Measuring()) {
    TDIB& s = W.P.S;
    TRasterizer& r = s.Rasterizer();
    // Both ramps are set before BevelRing, which uses the line gradient for its stroke and the
    // fill gradient for its face.
    r.SetLinearGradient(geo.Cx, geo.Cy - Radius, geo.Cx, geo.Cy, AggTargetLine);
    s.SetLightRamp(W.Cap, Bump.LineFrom, Bump.LineTo, 0, 0, AggTargetLine);
    r.SetRadialGradient(geo.Cx, geo.Cy - Radius * Bump.CentreLift, Bump.Radius * Radius, AggTargetFill);
    s.SetLightRamp(W.Cap, Bump.FillFrom, Bump.FillTo, Bump.Profile, 0, AggTargetFill);
  }
  W.P.BevelRing(geo.Cx, geo.Cy, Ring, geo.E);
}

void PaintChrome(const TWheelPaint& W, const TChromeLook& Chrome) {
  const auto& geo = W.Geo;
  const double fx = W.Knob.FxLevel, e = geo.E;
  PaintCapRing(W);
  if (!W.P.Measuring()) {
    TDIB& s = W.P.S;
    TRasterizer& r = s.Rasterizer();
    const TColor j = Chrome.LightFromGear ? W.Look.LightColor() : W.CapColor;
    // The line ramp runs down from the cap's top to its centre; the fill is a radial gradient
    // centred at the cap's top, reaching twice the cap radius.
    r.SetLinearGradient(geo.Cx, geo.Cy - geo.Rc, geo.Cx, geo.Cy, AggTargetLine);
    s.SetRamp2(Argb(OffsetColor(W.CapColor, Chrome.LineLight)), Argb(OffsetColor(j, -Chrome.LineDark)), 0, 0,
               AggTargetLine);
    r.SetRadialGradient(geo.Cx, geo.Cy - geo.Rc, 2 * geo.Rc, AggTargetFill);
    s.SetRamp2(Argb(OffsetColor(W.CapColor, Chrome.FillLight)), Argb(OffsetColor(j, -Chrome.FillDark)), 0, 0,
               AggTargetFill);
  }
  // The ring is centred half its width inside CapRing, so its outer edge sits on CapRing.
  W.P.BevelRing(geo.Cx, geo.Cy, geo.CapRing - e / 2, e);
  const double sheenRadius = geo.CapRing + 0.5 + e;
  // As FxLevel rises, the sheen grows brighter by up to 0.05 and its offset shifts by up to -0.2.
  W.P.AngularPattern(geo.Cx, geo.Cy, sheenRadius, White, Chrome.SheenOpacity + 0.05 * fx, Chrome.SheenRepeats, 10,
                     1.0, 0.2, -0.2 * fx);
  // The second sheen is 0.6 times the size, with half the opacity, twice the repeats and no ring
  // depth.
  if (Chrome.SecondSheen)
    W.P.AngularPattern(geo.Cx, geo.Cy, sheenRadius * 0.6, White, Chrome.SheenOpacity / 2, Chrome.SheenRepeats * 2, 10,
                       1.0, 0, -0.2 * fx);
}

void PaintCapShadow(const TWheelPaint& W) {
  const double size = W.Look.CapShadowSize;
  const auto style = W.Look.CapStyle;
  // Zero or negative sizes draw no shadow, and neither do the cap styles that draw no cap.
  if (size <= 0 || style == VWC_Nothing || style == VWC_GearOutline) return;
  const auto& geo = W.Geo;
  // Example: a cap radius of 20 with size 0.2 gives a disc 2 px lower and of radius 21, black at
  // 0.25.
  W.P.Disc(geo.Cx, geo.Cy + size * geo.Rc * 0.5, 0, geo.Rc + size * geo.Rc * 0.25, Black, 0.25);
}

void PaintCap(const TWheelPaint& W) {
  const auto& geo = W.Geo;
  const bool gear = HasGear(W.Look);
  switch (W.Look.CapStyle) {
    case VWC_None:
      // No cap body: only a dark band 1.5U wide at the cap edge, at half opacity.
      W.P.Disc(geo.Cx, geo.Cy, geo.Rc - 1.5 * geo.U, geo.Rc, Black, 0.5);
      break;
    case VWC_Nothing:
    case VWC_GearOutline:
      break;
    case VWC_SoftBump:
    case VWC_SoftBump2:
    case VWC_SofterBump:
    case VWC_SoftBumpDbl: {
      PaintCapRing(W);
      const auto style = W.Look.CapStyle;
      // SoftBump and SoftBumpDbl use a ramp that depends on whether a gear is present; the two
      // other soft styles have their own.
      const TBumpLook& bump = style == VWC_SoftBump2    ? SoftBump2
                              : style == VWC_SofterBump ? SofterBump
                              : gear                    ? SoftBump
                                                        : SoftBumpNoGear;
      PaintBump(W, bump, geo.Rc, geo.CapRing - geo.E / 2);
      // The double style adds a softer bump at 60 % of the cap and ring radii.
      if (style == VWC_SoftBumpDbl) PaintBump(W, SofterBump, geo.Rc * 0.6, geo.CapRing * 0.6 - geo.E / 2);
      break;
    }
    case VWC_GearBumpIn:
    case VWC_GearBumpOut:
    case VWC_GearHole: {
      PaintCapRing(W);
      const TBumpLook& bump = W.Look.CapStyle == VWC_GearBumpOut ? GearBumpOut : GearBumpIn;
      PaintBump(W, bump, geo.Rc, geo.CapRing - geo.E / 2);
      if (W.Look.CapStyle == VWC_GearHole) W.P.Disc(geo.Cx, geo.Cy, 0, geo.CapRing * 0.45, Argb(W.Look.GearOutColor()), 1);
      break;
    }
    case VWC_Chrome: PaintChrome(W, Chrome); break;
    case VWC_Chrome6: PaintChrome(W, Chrome6); break;
    case VWC_GearChrome: PaintChrome(W, GearChrome); break;
    case VWC_Chrome2: PaintChrome(W, Chrome2); break;
    case VWC_Chrome3: PaintChrome(W, Chrome3); break;
    case VWC_Chrome4: PaintChrome(W, Chrome4); break;
    case VWC_Chrome5: PaintChrome(W, Chrome5); break;
    case VWC_Bevelled:
    case VWC_BevelledDaver: {
      PaintCapRing(W);
      W.P.ResetPath();
      W.P.Circle(geo.Cx, geo.Cy, geo.CapRing);
      if (!W.P.Measuring()) {
        W.P.S.Rasterizer().SetLinearGradient(geo.Cx, geo.Cy - geo.Rc, geo.Cx, geo.Cy + geo.Rc, AggTargetFill);
        W.P.S.SetLightRamp(W.Cap, 24, -24, 0, 0, AggTargetFill);
      }
      W.P.FillWithPaint();
      // BevelledDaver draws its two bevel arcs twice as thick as Bevelled does.
      const double arc = geo.CapRing - geo.U, width = W.Look.CapStyle == VWC_BevelledDaver ? 2 * geo.U : geo.U;
      // The upper half of the arc is lightened by 64 and the lower half darkened by 48, each
      // stopping 0.3 rad short of both ends.
      for (auto [from, to, colour] : {std::tuple{Pi, 0.0, Argb(OffsetColor(W.CapColor, 64))},
                                      std::tuple{0.0, -Pi, Argb(OffsetColor(W.CapColor, -48))}}) {
        W.P.ResetPath();
        W.P.MoveTo(W.X(arc, from - 0.3), W.Y(arc, from - 0.3));
        W.P.ArcTo(geo.Cx, geo.Cy, arc, false, true, W.X(arc, to + 0.3), W.Y(arc, to + 0.3));
        W.P.Stroke(colour, width);
      }
      break;
    }
    case VWC_GearGlow:
      W.P.Disc(geo.Cx, geo.Cy, 0, geo.CapRing, Argb(OffsetColor(W.CapColor, -64)), 1);
      // The glow uses the fill colour, at an intensity from 0.5 at FxLevel 0 to 1 at FxLevel 1.
      if (!W.P.Measuring()) W.P.S.DrawGlowRing(geo.Cx - 0.5, geo.Cy - 0.5, geo.CapRing - 2 * geo.U, geo.Ro, W.F,
                                               0.5 + 0.5 * W.Knob.FxLevel, 3);
      break;
    case VWC_GearGlass:
      PaintCapRing(W);
      // A translucent cap at alpha 160, a white highlight disc set 0.35 ring radii above the
      // centre, and a faint sheen.
      W.P.Disc(geo.Cx, geo.Cy, 0, geo.CapRing, Argb(W.CapColor, 160), 1);
      W.P.Disc(geo.Cx, geo.Cy - geo.CapRing * 0.35, 0, geo.CapRing * 0.55, White, 0.25);
      W.P.AngularPattern(geo.Cx, geo.Cy, geo.CapRing, White, 0.2, 1, 10, 1.0, 0, 0);
      break;
    case VWC_ColorRing:
    case VWC_LEDRing: {
      const bool led = W.Look.CapStyle == VWC_LEDRing;
      // The LED ring mixes the fill and cap colours with a weight from 64 at FxLevel 0 to 256 at
      // FxLevel 1, the same 256 scale WheelFillColor uses.
      const uint32_t ring = led ? Argb(MixColor(SwapRB(W.F) & 0xFFFFFF, W.CapColor, 64 + RoundInt(192 * W.Knob.FxLevel)))
                                : Argb(W.Look.RailColor());
      W.P.Disc(geo.Cx, geo.Cy, geo.CapRing - 2 * geo.U, geo.Ro, ring, 1);
      W.P.Disc(geo.Cx, geo.Cy, 0, geo.CapRing - 2 * geo.U, W.Cap, 1);
      break;
    }
    case VWC_Flat:
      W.P.Disc(geo.Cx, geo.Cy, 0, geo.Rc, W.Cap, 1);
      break;
    case VWC_Retro: {
      // The ring sits E inside the cap edge. The slot is a line across the cap through its centre,
      // along the value angle, reaching 0.8 cap radii each way.
      PaintBump(W, SofterBump, geo.Rc, geo.Rc - geo.E);
      const double a = geo.ValueAngle;
      W.P.Line(W.X(geo.Rc * 0.8, a), W.Y(geo.Rc * 0.8, a), W.X(geo.Rc * 0.8, a + Pi), W.Y(geo.Rc * 0.8, a + Pi),
               geo.U / 2 + 0.5, Argb(OffsetColor(W.CapColor, -64)), 0, 1);
      break;
    }
  }
}

// ---- Pointer

void PaintPointer(const TWheelPaint& W) {
  const auto& look = W.Look;
  const auto& geo = W.Geo;
  const uint32_t colour = (look.VectorOptions & vwPointerWithGearColor) ? Argb(look.GearColor()) : W.F;
  // Disabled pointers are drawn at a third of their opacity.
  const double opacity = W.Knob.ShowDisabled ? 1.0 / 3 : 1;
  const double a = geo.ValueAngle, from = geo.PointerStart, to = geo.PointerEnd;
  // length is clamped at 0 so that a pointer range that turned inside out still yields valid
  // sizes.
  const double length = std::max(0.0, to - from);
  const uint32_t trimBoth = 0xFF00FF00;
  switch (look.PointerStyle) {
    case VWP_None: break;
    case VWP_Dot:
    case VWP_GlowDot:
    case VWP_Hole: {
      const double middle = from + length / 2;
      // Example: a length of 20 with U 1 gives 0.2 x 20 = 4, clamped to 1.5, plus 0.5, so a radius
      // of 2.
      const double radius = std::clamp(0.2 * length, geo.U, 1.5 * geo.U) + 0.5;
      if (look.PointerStyle == VWP_Hole) {
        // The hole grows by up to 30 % as FxLevel reaches 1, with a radial light ramp on the cap
        // colour centred at its top edge.
        const double grown = radius * (1 + 0.3 * W.Knob.FxLevel);
        W.P.ResetPath();
        W.P.Circle(W.X(middle, a), W.Y(middle, a), grown);
        if (!W.P.Measuring()) {
          W.P.S.Rasterizer().SetRadialGradient(W.X(middle, a), W.Y(middle, a) - grown, 2 * grown, AggTargetFill);
          W.P.S.SetLightRamp(W.Cap, 16, -32, 0, 0, AggTargetFill);
        }
        W.P.FillWithPaint();
        break;
      }
      if (look.PointerStyle == VWP_GlowDot && !W.P.Measuring()) {
        W.P.S.SetPixelMode(pmAdd);
        // The glow is four dot radii wide at half the pointer opacity, and is added to what lies
        // beneath.
        W.P.S.DrawGlowRing(W.X(middle, a) - 0.5, W.Y(middle, a) - 0.5, 0, 4 * radius, colour, 0.5 * opacity, 3);
        W.P.S.SetPixelMode(pmReplace);
      }
      W.P.Disc(W.X(middle, a), W.Y(middle, a), 0, radius, colour, opacity);
      break;
    }
    case VWP_ShortLine:
      // The short line covers from 35 % to 75 % of the pointer range.
      W.RadialLine(from + 0.35 * length, to - 0.25 * length, a, geo.U + 0.5, colour, trimBoth, opacity);
      break;
    case VWP_LongLine:
      W.RadialLine(from, std::max(from, to), a, geo.U + 0.5, colour, trimBoth, opacity);
      break;
    case VWP_LongLineDaver:
      W.RadialLine(from, std::max(from, to), a, 3 * geo.U + 0.5, colour, trimBoth, opacity);
      break;
    case VWP_LongestLine:
    case VWP_BevelledLine:
      // These lines run from the centre, so with a gear they are drawn only when the pointer lies
      // on the cap.
      if (HasGear(look) && !(look.VectorOptions & vwPointerOnCap)) break;
      // The bevelled style first lays a line lightened by 64, turned 0.02 rad clockwise, so the
      // main line leaves a lighter edge beside it.
      if (look.PointerStyle == VWP_BevelledLine)
        W.RadialLine(0, to, a - 0.02, geo.U + 0.5, Argb(OffsetColor(SwapRB(colour) & 0xFFFFFF, 64)), trimBoth,
                     opacity);
      W.RadialLine(0, to, a, geo.U + 0.5, colour, trimBoth, opacity);
      break;
  }
}

}  // namespace

// ---- Ruler

std::vector<TWheelTick> BuildRuler(int32_t BigSteps, int32_t SmallSteps) {
  // n intervals give n + 1 ticks from position 0 to 1. A tick is big (Size -1) at every
  // SmallSteps-th position when BigSteps is at least 1. Example: (8, 4) gives 33 ticks with big
  // ones at k = 0, 4, ..., 32; (0, 5) gives 6 small ticks.
  if (BigSteps < 1 && SmallSteps < 1) return {};
  const int32_t s = std::max(1, SmallSteps);
  const int32_t n = s * (BigSteps < 1 ? 1 : BigSteps);
  std::vector<TWheelTick> ruler(static_cast<size_t>(n) + 1);
  for (int32_t k = 0; k <= n; ++k)
    ruler[k] = {static_cast<float>(static_cast<double>(k) / n), BigSteps >= 1 && k % s == 0 ? -1.0f : 1.0f};
  return ruler;
}

std::vector<int32_t> RulerPauses(std::vector<TWheelTick>& Ruler, int32_t Min, int32_t Max, bool Endless, bool FromBig,
                                 bool FromSmall) {
  std::vector<int32_t> pauses;
  // An endless knob counts one more value, because its end wraps round to Min.
  const int32_t span = Max + (Endless ? 1 : 0) - Min;
  const double invSpan = span > 0 ? 1.0 / span : 0;
  for (TWheelTick& tick : Ruler) {
    // Big ticks take part when either flag is set, small ticks only with FromSmall, and other
    // ticks are left as they are.
    if (!(tick.Size < 0 ? FromBig || FromSmall : FromSmall)) continue;
    // Each chosen tick is snapped to the nearest whole value and its position rewritten to match.
    // Example: Min 0 and Max 10 turn 0.33 into value 3 at position 0.3. A zero span gives InvSpan
    // 0, so every position becomes 0.
    const int32_t e = Min + RoundInt(tick.Position * span);
    tick.Position = static_cast<float>((e - Min) * invSpan);
    // Max never becomes a pause, and neither does Min unless the knob is endless; a value reached
    // by several ticks is added once.
    if ((Min < e || Endless) && e < Max && std::find(pauses.begin(), pauses.end(), e) == pauses.end())
      pauses.push_back(e);
  }
  std::sort(pauses.begin(), pauses.end());
  return pauses;
}

// ---- Look

TVectorWheelLook::TVectorWheelLook()
    : StartAngle(static_cast<float>((1.5 - 1.0 / 7) * Pi)), EndAngle(static_cast<float>((1.5 + 1.0 / 7) * Pi)),
      Ruler(BuildRuler(8, 4)) {
  // This derives the dark rail colour, and possibly the gear outline colour, from the rail
  // colour's initial value.
  SetRailColor(FRailColor);
}

void TVectorWheelLook::SetRailColor(TColor Value) {
  FRailColor = Value;
  // The darkening grows with brightness: a luma of 200 lowers the colour by 62.
  FDarkRailColor = OffsetColor(Value & 0xFFFFFF, -(80 * Luma(Value) / 256));
  // An automatic gear outline comes from the parent's colour only.
  if (!(VectorOptions & vwAutoGearOutColor)) SetGearOutColor(FDarkRailColor);
}

void TVectorWheelLook::SetGearOutColor(TColor Value) {
  // The top byte is forced to 0xFF. LightColor is the same colour with its HSL lightness raised by
  // half, capped at 1: 0.4 becomes 0.6.
  FGearOutColor = Value | 0xFF000000u;
  THsl hsl = ColorToHSL(FGearOutColor);
  FLightColor = HSLToColor(hsl.H, std::min(1.0f, hsl.L * 1.5f), hsl.S);
}

void TVectorWheelLook::SetGearColor(TColor Value) {
  FGearColor = Value | 0xFF000000u;
  // Re-applying the current outline colour recomputes LightColor, as every outline change does.
  SetGearOutColor(FGearOutColor);
}

void TVectorWheelLook::SetColor(TColor Value) {
  // The rail goes first, because it may also set the outline colour; SetGearColor then recomputes
  // LightColor.
  SetRailColor(Value);
  SetGearColor(Value);
  CapColor = Value;
}

void TVectorWheelLook::ParentColorChanged(TColor Parent) {
  Parent &= 0xFFFFFF;
  // An automatic rail colour is the parent colour darkened by 8 x luma / 256.
  if (VectorOptions & vwAutoRailColor) SetRailColor(OffsetColor(Parent, -(8 * Luma(Parent) / 256)));
  if (!(VectorOptions & vwAutoGearOutColor)) return;
  // The automatic outline colour is set against the parent colour from the gear colour when a gear
  // exists, and otherwise from the cap colour, with other amounts for gauges.
  if (GearStyle != VWG_None) SetGearOutColor(DarkenAgainst(FGearColor, Parent, 100, 60));
  else if (RailStyle == VWR_Gauge || RailStyle == VWR_FlatGauge) SetGearOutColor(DarkenAgainst(CapColor, Parent, 60, 90));
  else SetGearOutColor(DarkenAgainst(CapColor, Parent, 60, 60));
}

void RandomizeLook(TVectorWheelLook& Look, uint32_t Seed) {
  // std::mt19937 is fully specified by the standard, so one seed always gives the same look.
  std::mt19937 random(Seed);
  // Each style is taken from the enumerator values 0 up to the one named, through a modulo of the
  // raw generator output.
  auto pick = [&random](int32_t Count) { return static_cast<int32_t>(random() % static_cast<uint32_t>(Count)); };
  auto between = [&random](double Low, double High) {
    // The result falls on one of 1001 evenly spaced values, both ends included.
    return static_cast<float>(Low + (High - Low) * (random() % 1001) / 1000.0);
  };
  auto colour = [&random] { return static_cast<TColor>(random() & 0xFFFFFF); };
  Look.PauseStepStyle = static_cast<TVectorWheelPauseStepStyle>(pick(VWPS_Ruler + 1));
  Look.RailStyle = static_cast<TVectorWheelRailStyle>(pick(VWR_LineStartEnd + 1));
  Look.GearStyle = static_cast<TVectorWheelGearStyle>(pick(VWG_Dented + 1));
  Look.GearTexture = static_cast<TVectorWheelGearTexture>(pick(VWGT_BevelledGlossy + 1));
  Look.CapStyle = static_cast<TVectorWheelCapStyle>(pick(VWC_Retro + 1));
  Look.PointerStyle = static_cast<TVectorWheelPointerStyle>(pick(VWP_LongLineDaver + 1));
  Look.GearSize = between(0.7, 0.95);
  Look.CapSize = between(0.6, 1);
  Look.DentSize = between(0.05, 0.2);
  // The ruler gets 2 to 9 big steps and 0 to 4 small ones, and 0 counts as 1 in BuildRuler. Dents
  // range from 3 to 12, and cap shadow sizes below zero give no shadow.
  Look.DentCount = 3 + pick(10);
  Look.GearShadowSize = between(0, 0.2);
  Look.CapShadowSize = between(-0.2, 0.3);
  Look.Ruler = BuildRuler(2 + pick(8), pick(5));
  Look.SetColor(colour());
  // The gear colour set by SetColor is replaced straight away by a second random colour.
  Look.SetGearColor(colour());
  Look.FillColor = colour();
  Look.FillPressedColor = colour();
}

// ---- Geometry and colours

TWheelGeometry WheelGeometry(const TVectorWheelLook& Look, const TWheelKnobState& Knob, const TDispMetrics& Metrics) {
  TWheelGeometry geo;
  const double fx = Knob.FxLevel;
  // R is half the shorter side. The centre is mid-width but R below the top, so a knob taller than
  // it is wide keeps its circle at the top.
  geo.R = std::min(Knob.Width, Knob.Height) / 2.0;
  geo.Cx = Knob.Width / 2.0;
  geo.Cy = geo.R;
  geo.U = Metrics.LineWidth;
  geo.W = std::max(1.0f, Metrics.HalfLineScale);
  // Example: the default angles give 2Pi - 2Pi/7 = 12Pi/7.
  geo.Span = 2 * Pi - Look.EndAngle + Look.StartAngle;
  geo.ValueAngle = geo.AngleAt(Look.StartAngle, Knob.DisplayPos);
  const double R = geo.R, u = geo.U, w = geo.W;

  // Example: R 30 and U 1 give a limit of 28, and R - 2u = 28 is not above it, so B = min(29, 28)
  // = 28. At R 60, 58 beats 56, so B = 58.
  const double fifteenth = RoundInt(14 * R / 15);
  geo.B = R - 2 * u > fifteenth ? R - 2 * u : std::min(R - 1, fifteenth);
  geo.G = Look.RailStyle == VWR_None ? RoundInt(R * Look.GearSize) : RoundInt(geo.B * Look.GearSize);
  geo.K = 0.75 * w + 0.5;
  geo.Z = R - geo.K + 0.5;
  geo.I = std::min(geo.Z, geo.G + geo.K + 1.5 * u - 0.5);
  // Both tick lengths come out negative, measured inward from Z. Example: R 40, U 1, W 1 and G 28
  // give K 1.25, Z 39.25, I 30.25, BigTick -9 and SmallTick -5.75.
  geo.BigTick = geo.I - geo.Z;
  geo.SmallTick = std::max(geo.Z + (geo.I - geo.Z + 2 * geo.K) / 2 - 2 * geo.K, geo.I) - geo.Z;

  // Example: R 40 with W 1 gives a diameter of min(4, 5) = 4, a DotRadius of 2.5 and a DotCentre
  // of 44, outside the circle; DotGrowth is RoundInt(6.5), which is 6.
  geo.DotDiameter = 0.1 * R < 1.5 * w ? 1.5 * w : std::min(0.1 * R, 5 * u);
  geo.DotRadius = geo.DotDiameter / 2 + 0.5;
  geo.DotCentre = R + 2 * u + geo.DotDiameter / 2;
  geo.DotGrowth = RoundInt(geo.DotDiameter + 2 * u + 0.5);

  const bool plain = Look.GearTexture == VWGT_Plain;
  const double g = geo.G;
  // Only textured gears get an outline U wide. Dent depth and rim radius both grow with FxLevel.
  geo.Outline = plain ? 0 : u;
  geo.Depth = 2 * Look.DentSize * g * fx;
  geo.Rim = g - geo.Outline + fx * u;
  if (Look.GearStyle == VWG_None) {
    const double cap = RoundInt(g * Look.CapSize);
    // Without a gear, the rounded cap shrinks by up to one rounded dent size as FxLevel rises.
    geo.Rc = cap - RoundInt(g * Look.CapSize * Look.DentSize) * fx;
  } else {
    // On a gear, the cap fits inside the dents and the outline, then shrinks further as FxLevel
    // opens the dents.
    geo.Rc = (g * (1 - Look.DentSize) - geo.Outline) * Look.CapSize -
             (Look.DentGap + 1) * fx * Look.DentSize * g / 2;
    if (!plain) geo.Rc = RoundInt(geo.Rc);
  }
  geo.E = std::max(1.4, 0.9 * u);
  geo.Ro = geo.Rc + 19.0 / 24;
  geo.CapRing = geo.Rc - u - geo.E / 2 - 1.0 / 24;
  // A pointer on the cap runs from the centre to CapRing. Otherwise it runs from just inside the
  // cap edge to the rim, plus the lift BuildRim gives the dent under the pointer.
  const bool onCap = (Look.VectorOptions & vwPointerOnCap) || Look.GearStyle == VWG_None;
  geo.PointerStart = onCap ? 0 : geo.Rc - u / 2;
  geo.PointerEnd = onCap ? geo.CapRing : geo.Rim + geo.Depth * Look.PointerDentSize / 2;
  return geo;
}

TColor WheelFillColor(const TVectorWheelLook& Look, const TWheelKnobState& Knob) {
  TColor fill = Look.FillColor & 0xFFFFFF;
  // The fill moves toward the pressed colour as FxLevel rises, except while the value sits on a
  // pause that is honoured. Example: FxLevel 0.5 mixes with a weight of 128.
  if (Knob.FxLevel > 0 && !(OnPause(Knob) && !Knob.IgnorePauses))
    fill = MixColor(Look.FillPressedColor & 0xFFFFFF, fill, RoundInt(Knob.FxLevel * 256)) & 0xFFFFFF;
  return fill;
}

void PaintVectorWheel(TDIB& Surface, const TVectorWheelLook& Look, const TWheelKnobState& Knob,
                      const TDispMetrics& Metrics, TRect* Extent) {
  const TWheelGeometry geo = WheelGeometry(Look, Knob, Metrics);
  TWheelPainter painter(Surface, Extent);
  // The rasterizer draws at the surface's current origin and within its clip.
  if (!painter.Measuring()) Surface.MoveOrigin(0, 0, 3);
  const TColor dark = Look.DarkRailColor();
  // The callback may replace the fill colour, but a disabled knob still takes the dark rail
  // colour.
  TParams_VectorWheel params{WheelFillColor(Look, Knob)};
  if (Look.OnAdjustParams) Look.OnAdjustParams(Look.Sender, params);
  const TColor fill = Knob.ShowDisabled ? dark : params.FillColor & 0xFFFFFF;
  TColor cap = Look.CapColor & 0xFFFFFF;
  if (Look.CapPressedColor != WheelNoColor)
    cap = MixColor(Look.CapPressedColor & 0xFFFFFF, cap, RoundInt(Knob.FxLevel * 256)) & 0xFFFFFF;
  // F, D and Cap are surface pixels for drawing, while CapColor stays a TColor for OffsetColor and
  // MixColor.
  const TWheelPaint paint{painter, Look, Knob, geo, Argb(fill), Argb(dark), Argb(cap), cap};
  // Later layers cover earlier ones, so the pointer is always on top and the pause marks at the
  // bottom.
  PaintPauseMarks(paint);
  PaintRail(paint);
  PaintGear(paint);
  PaintCapShadow(paint);
  PaintCap(paint);
  PaintPointer(paint);
}

TRect WheelExtent(const TVectorWheelLook& Look, const TWheelKnobState& Knob, const TDispMetrics& Metrics) {
  // Starting from the knob rectangle means the extent is never smaller than the knob, only grown
  // by ink outside it.
  TRect extent{0, 0, Knob.Width, Knob.Height};
  TDIB scratch;
  // In measuring mode every surface call in the paint is skipped, so the empty scratch DIB only
  // satisfies the signature.
  PaintVectorWheel(scratch, Look, Knob, Metrics, &extent);
  return extent;
}
