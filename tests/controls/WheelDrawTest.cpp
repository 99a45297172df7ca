// The knob drawing: the editor's geometry at 1× and 2×, the ruler, the derived colours, the
// drawn extent, the measuring pass, and pixel probes of the gear, the pointer and the pause dots.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_WheelDraw.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickDispMetrics.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr uint32_t Background = 0xFF7B8489;

// Both axes get the same PPI; 96 gives the 1× geometry and 192 the 2× geometry.
TDispMetrics MetricsAt(int32_t Ppi) {
  TDispMetrics metrics;
  SetPPI(metrics, Ppi, Ppi);
  return metrics;
}

// In every row Growth equals DotCentre + DotRadius − R rounded to the nearest integer. For
// example, 32.45 + 1.95 − 29 = 5.4 gives 5, and 69.1 + 3.6 − 62 = 10.7 gives 11.
TEST(WheelGeometry, TheEditorsKnobsAsWorkedOut) {
  const struct {
    const char* Name;
    TEditorKnob Knob;
    int32_t Ppi, Scale;
    double U, W, R, B, G, K, Z, I, BigTick, SmallTick, Dot, DotCentre, DotRadius;
    int32_t Growth;
    double RcAtRest, RcShrink, E, Ro, CapRing;
  } cases[] = {
      {"58 at 96 PPI", ekPan, 96, 1, 1, 1, 29, 27, 22, 1.25, 28.25, 24.25, -4, -3.25, 2.9, 32.45, 1.95, 5, 17.82, 1.1,
       1.4, 18.611667, 16.078333},
      {"62 at 96 PPI", ekPhase, 96, 1, 1, 1, 31, 29, 23, 1.25, 30.25, 25.25, -5, -3.75, 3.1, 34.55, 2.05, 6, 18.63,
       1.15, 1.4, 19.421667, 16.888333},
      {"116 at 192 PPI", ekSeparation, 192, 2, 2, 1, 58, 54, 43, 1.25, 57.25, 46.75, -10.5, -6.5, 5.8, 64.9, 3.4, 10,
       34.83, 2.15, 1.8, 35.621667, 31.888333},
      {"124 at 192 PPI", ekPhase, 192, 2, 2, 1, 62, 58, 46, 1.25, 61.25, 49.75, -11.5, -7, 6.2, 69.1, 3.6, 11, 37.26,
       2.3, 1.8, 38.051667, 34.318333},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDispMetrics metrics = MetricsAt(c.Ppi);
    const TVectorWheelLook look = EditorKnobLook(c.Knob);
    // The knob is built at value 0 and FxLevel is left as EditorKnobState sets it, so the first
    // geometry is the resting one.
    TWheelKnobState knob = EditorKnobState(c.Knob, 0, c.Scale);
    const TWheelGeometry rest = WheelGeometry(look, knob, metrics);
    EXPECT_EQ(rest.U, c.U);
    EXPECT_EQ(rest.W, c.W);
    EXPECT_EQ(rest.R, c.R);
    // The centre sits at R on both axes, which puts it in the middle of a square knob of side 2R
    // (58 → 29).
    EXPECT_EQ(rest.Cx, c.R);
    EXPECT_EQ(rest.Cy, c.R);
    EXPECT_EQ(rest.B, c.B);
    EXPECT_EQ(rest.G, c.G);
    EXPECT_DOUBLE_EQ(rest.K, c.K);
    EXPECT_DOUBLE_EQ(rest.Z, c.Z);
    EXPECT_DOUBLE_EQ(rest.I, c.I);
    EXPECT_DOUBLE_EQ(rest.BigTick, c.BigTick);
    EXPECT_DOUBLE_EQ(rest.SmallTick, c.SmallTick);
    EXPECT_NEAR(rest.DotDiameter, c.Dot, 1e-6);
    EXPECT_NEAR(rest.DotCentre, c.DotCentre, 1e-6);
    EXPECT_NEAR(rest.DotRadius, c.DotRadius, 1e-6);
    EXPECT_EQ(rest.DotGrowth, c.Growth);
    EXPECT_EQ(rest.Outline, 0) << "a plain gear has no outline pass";
    EXPECT_EQ(rest.Rim, c.G) << "at rest the gear is a circle of radius g";
    EXPECT_EQ(rest.Depth, 0);
    EXPECT_NEAR(rest.Rc, c.RcAtRest, 1e-5);
    EXPECT_NEAR(rest.E, c.E, 1e-9);
    EXPECT_NEAR(rest.Ro, c.Ro, 1e-5);
    EXPECT_NEAR(rest.CapRing, c.CapRing, 1e-5);
    // The pointer begins half a unit inside the cap radius. For pan at 96 PPI that is 17.82 − 0.5
    // = 17.32.
    EXPECT_NEAR(rest.PointerStart, c.RcAtRest - c.U / 2, 1e-5);
    EXPECT_EQ(rest.PointerEnd, c.G);

    // Full highlight shrinks the cap radius by RcShrink (17.82 − 1.1 = 16.72 for pan at 96 PPI).
    // It also opens notches 0.2 g deep, which is 4.4 for g = 22.
    knob.FxLevel = 1;
    const TWheelGeometry lit = WheelGeometry(look, knob, metrics);
    EXPECT_NEAR(lit.Rc, c.RcAtRest - c.RcShrink, 1e-5);
    EXPECT_EQ(lit.Rim, c.G + c.U) << "the gear grows by u at full highlight";
    EXPECT_NEAR(lit.Depth, 0.2 * c.G, 1e-5);
  }
}

// The look is default-constructed, but the state is the pan knob's at value 0. Pan's centre value
// therefore lands at π/2.
TEST(WheelGeometry, TheArcRunsClockwiseFromLowerLeftOverTheTop) {
  const TVectorWheelLook look;
  TWheelKnobState knob = EditorKnobState(ekPan, 0, 1);
  const TDispMetrics metrics = MetricsAt(96);
  const TWheelGeometry geo = WheelGeometry(look, knob, metrics);
  // The arc leaves out one seventh of the circle: 2π − 2π/7 ≈ 5.386 rad.
  EXPECT_NEAR(geo.Span, 2 * Pi - 2 * Pi / 7, 1e-6);
  EXPECT_NEAR(geo.ValueAngle, Pi / 2, 1e-6) << "the middle points straight up";
  EXPECT_NEAR(geo.AngleAt(look.StartAngle, 0), look.StartAngle, 1e-9);
  // Position 1 comes out one full turn below EndAngle. AngleAt therefore decreases from
  // StartAngle, and the arc is swept clockwise.
  EXPECT_NEAR(geo.AngleAt(look.StartAngle, 1) + 2 * Pi, look.EndAngle, 1e-6);
}

// Each big interval is split into Small parts, so 8 big with 4 small gives 8 × 4 + 1 = 33 ticks, 9
// of them big. With no big ticks, 3 small gives 4 ticks.
TEST(WheelRuler, TicksAndTheirPauses) {
  const struct {
    const char* Name;
    int32_t Big, Small;
    size_t Ticks, BigTicks;
  } rulers[] = {
      {"the editor's", 6, 1, 7, 7},
      {"default", 8, 4, 33, 9},
      {"small only", 0, 3, 4, 0},
      {"big only, small 0", 4, 0, 5, 5},
      {"none", 0, 0, 0, 0},
  };
  for (const auto& r : rulers) {
    SCOPED_TRACE(r.Name);
    const std::vector<TWheelTick> ruler = BuildRuler(r.Big, r.Small);
    EXPECT_EQ(ruler.size(), r.Ticks);
    // Big ticks are the ones with a negative Size.
    EXPECT_EQ(static_cast<size_t>(std::count_if(ruler.begin(), ruler.end(), [](auto T) { return T.Size < 0; })),
              r.BigTicks);
    if (!ruler.empty()) {
      // Whenever a ruler has ticks, their positions run from exactly 0 to exactly 1.
      EXPECT_EQ(ruler.front().Position, 0);
      EXPECT_EQ(ruler.back().Position, 1);
    }
  }

  // RulerPauses returns the pause values for a ruler mapped onto Min..Max. Six big ticks over
  // −96..96 fall every 32, and the two ends, −96 and 96, are not returned. Only the endless row
  // keeps the value at position 0.
  const struct {
    const char* Name;
    int32_t Big, Small, Min, Max;
    bool Endless, FromBig, FromSmall;
    std::vector<int32_t> Pauses;
  } pauses[] = {
      {"separation, big ticks", 6, 1, -96, 96, false, true, false, {-64, -32, 0, 32, 64}},
      {"big ticks only", 2, 2, 0, 100, false, true, false, {50}},
      {"all ticks", 2, 2, 0, 100, false, false, true, {25, 50, 75}},
      {"endless keeps the start", 4, 1, 0, 7, true, true, false, {0, 2, 4, 6}},
  };
  for (const auto& p : pauses) {
    SCOPED_TRACE(p.Name);
    std::vector<TWheelTick> ruler = BuildRuler(p.Big, p.Small);
    EXPECT_EQ(RulerPauses(ruler, p.Min, p.Max, p.Endless, p.FromBig, p.FromSmall), p.Pauses);
  }
  // The ticks used are snapped onto their values: 1/3 of 0..7 is 2.
  std::vector<TWheelTick> thirds = BuildRuler(3, 1);
  // The returned pauses are ignored here. Only the in-place rewrite of the tick positions is
  // checked.
  RulerPauses(thirds, 0, 7, false, true, false);
  EXPECT_FLOAT_EQ(thirds[1].Position, 2.0f / 7);
}

// Rail, cap, pointer and shadow are all switched off, so the centre pixel (28, 28) of a 58-pixel
// knob shows nothing but the gear.
TEST(WheelColours, DerivedColours) {
  const struct {
    const char* Name;
    TColor Gear;
    uint32_t Drawn;  // the gear pixel
  } gears[] = {{"-1 draws white", 0xFFFFFFFF, 0xFFFFFFFF}, {"-11712449", static_cast<TColor>(-11712449), 0xFF3F484D}};
  for (const auto& g : gears) {
    SCOPED_TRACE(g.Name);
    TVectorWheelLook look = EditorKnobLook(ekSeparation);
    look.SetGearColor(g.Gear);
    look.RailStyle = VWR_None;
    look.CapStyle = VWC_Nothing;
    look.PointerStyle = VWP_None;
    look.GearShadowSize = 0;
    TDIB surface(58, 58);
    FillSurface(surface, Background);
    PaintVectorWheel(surface, look, EditorKnobState(ekSeparation, 0, 1), MetricsAt(96));
    EXPECT_EQ(Pixel(surface, 28, 28), g.Drawn);
  }

  TVectorWheelLook look;
  EXPECT_EQ(look.DarkRailColor(), TColor(42 | 51 << 8 | 56 << 16)) << "5064767 less ⌊80 × 69 / 256⌋";
  // The outline is the dark rail colour made opaque.
  EXPECT_EQ(look.GearOutColor(), 0xFF000000 | look.DarkRailColor());
  // SetColor sets the rail, gear, cap and base colours together. The gear copy carries an opaque
  // alpha byte and the others do not.
  look.SetColor(0x3060A0);
  EXPECT_EQ(look.RailColor(), 0x3060A0u);
  EXPECT_EQ(look.GearColor(), 0xFF3060A0u);
  EXPECT_EQ(look.CapColor, 0x3060A0u);
  EXPECT_EQ(look.Color(), 0x3060A0u);
  // Changing the rail colour recomputes DarkRailColor, so it no longer matches the default's
  // value.
  EXPECT_NE(look.DarkRailColor(), TColor(42 | 51 << 8 | 56 << 16)) << "the rail colour re-derives the dark one";
}

TEST(WheelColours, AutomaticColoursFollowTheParent) {
  const TColor parent = 0x89847B;  // luma 129: each channel less ⌊8 × 129 / 256⌋ = 4
  TVectorWheelLook look = EditorKnobLook(ekPan);
  const TColor rail = look.RailColor(), gearOut = look.GearOutColor();
  look.ParentColorChanged(parent);
  EXPECT_EQ(look.RailColor(), rail) << "without the automatic options nothing follows";
  EXPECT_EQ(look.GearOutColor(), gearOut);
  // Assigning the options replaces them, so here only the rail follows the parent. In the next
  // step only the outline follows it.
  look.VectorOptions = vwAutoRailColor;
  look.ParentColorChanged(parent);
  // Each channel of the parent is darkened by 4: 0x89 → 0x85, 0x84 → 0x80, 0x7B → 0x77.
  EXPECT_EQ(look.RailColor(), 0x858077u);
  look.VectorOptions = vwAutoGearOutColor;
  look.ParentColorChanged(parent);
  // The expected outline is computed by DarkenAgainst itself from the gear colour and the parent.
  const TColor automatic = DarkenAgainst(look.GearColor(), parent, 100, 60);
  EXPECT_EQ(look.GearOutColor(), automatic);
  const TColor light = look.LightColor();
  look.SetRailColor(0x3060A0);
  EXPECT_EQ(look.GearOutColor(), automatic) << "a new rail colour keeps the automatic outline";
  EXPECT_EQ(look.LightColor(), light);
  EXPECT_EQ(look.DarkRailColor(), TColor(0x0E3E7E)) << "0x3060A0 less ⌊80 × 109 / 256⌋ = 34";
  look.VectorOptions = 0;
  look.SetRailColor(0x3060A0);
  // With the options cleared, setting the rail again makes the outline the opaque dark rail
  // colour: 0x30 − 34 = 0x0E, 0x60 − 34 = 0x3E, 0xA0 − 34 = 0x7E.
  EXPECT_EQ(look.GearOutColor(), 0xFF0E3E7Eu) << "without the option the outline follows the rail";
}

// The extent grows on every side by the same Growth as in the geometry table: 5 and 6 at 1×, 10
// and 11 at 2×. Volume has no pause dots, so its extent is exactly its bounds.
TEST(WheelExtent, PauseDotsGrowItVolumeStaysInside) {
  const struct {
    const char* Name;
    TEditorKnob Knob;
    int32_t Ppi, Scale, Growth;
  } cases[] = {
      {"pan", ekPan, 96, 1, 5},         {"phase", ekPhase, 96, 1, 6},   {"volume", ekVolume, 96, 1, 0},
      {"pan 2x", ekPan, 192, 2, 10},    {"phase 2x", ekPhase, 192, 2, 11}, {"volume 2x", ekVolume, 192, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TWheelKnobState knob = EditorKnobState(c.Knob, EditorKnobSetup(c.Knob).Default, c.Scale);
    const int32_t size = knob.Width;
    EXPECT_EQ(WheelExtent(EditorKnobLook(c.Knob), knob, MetricsAt(c.Ppi)),
              (TRect{-c.Growth, -c.Growth, size + c.Growth, size + c.Growth}));
  }
}

// Passing an extent pointer turns the paint into a measurement. The surface stays identical to an
// untouched copy, and the extent passed in is replaced rather than merged: {0, 0, 58, 58} becomes
// 58 + 5 on each side.
TEST(WheelExtent, MeasuringDrawsNothing) {
  TDIB surface(58, 58), untouched(58, 58);
  FillSurface(surface, Background);
  FillSurface(untouched, Background);
  TWheelKnobState knob = EditorKnobState(ekPan, 0, 1);
  knob.FxLevel = 1;
  TRect extent{0, 0, 58, 58};
  PaintVectorWheel(surface, EditorKnobLook(ekPan), knob, MetricsAt(96), &extent);
  EXPECT_TRUE(SamePixels(surface, untouched));
  EXPECT_EQ(extent, (TRect{-5, -5, 63, 63}));
}

// Probes round to the nearest pixel: its farthest corner may lie 0.7 pixel beyond the radius
// asked for, so interior probes keep that far inside an edge.
// A knob of the editor's look drawn into an 80 × 80 surface with its top-left at (11, 11), so
// that pause dots outside its bounds land on the surface too.
struct TProbe {
  // Each test overrides Look and Knob before calling Paint, and At reads them again. Both must
  // therefore still describe what was painted.
  TVectorWheelLook Look = EditorKnobLook(ekPan);
  TWheelKnobState Knob = EditorKnobState(ekPan, 0, 1);
  TDIB Surface{80, 80};
  // An offset of 11 exceeds the largest 1× growth of 6, so every pause dot lands inside the
  // 80-pixel surface.
  static constexpr int32_t Offset = 11;

  void Paint() {
    FillSurface(Surface, Background);
    // The origin is moved only for the paint and moved back afterwards, so that Pixel and At read
    // plain surface coordinates.
    Surface.MoveOrigin(Offset, Offset);
    PaintVectorWheel(Surface, Look, Knob, MetricsAt(96));
    Surface.MoveOrigin(-Offset, -Offset);
  }
  // The pixel under the point at Radius and Angle from the knob's centre, as surface primitives
  // sample it.
  uint32_t At(double Radius, double Angle) const {
    const TWheelGeometry geo = WheelGeometry(Look, Knob, MetricsAt(96));
    // Subtracting 0.5 before rounding picks the pixel whose centre is nearest the point. Y
    // subtracts the sine because rows grow downward, so an angle of π/2 points up.
    const double x = geo.Cx - 0.5 + Radius * std::cos(Angle), y = geo.Cy - 0.5 - Radius * std::sin(Angle);
    return Pixel(Surface, Offset + static_cast<int32_t>(std::lround(x)), Offset + static_cast<int32_t>(std::lround(y)));
  }
};

// Cap, pointer and shadow are switched off and the gear is white, so white pixels are the gear
// alone.
TEST(WheelPixels, TheDentedGearOpensFiveNotchesAtFullHighlight) {
  TProbe probe;
  probe.Look.CapStyle = VWC_Nothing;
  probe.Look.PointerStyle = VWP_None;
  probe.Look.GearShadowSize = 0;
  probe.Look.SetGearColor(0xFFFFFF);
  const double up = Pi / 2;
  probe.Paint();
  for (int32_t step = 0; step < 20; ++step) {
    SCOPED_TRACE(step);
    // At rest the gear is a disc of radius g = 22. Probing at 20.5 and 23.5 stays 1.5 pixels from
    // its edge, more than the 0.7-pixel rounding margin.
    EXPECT_EQ(probe.At(20.5, up + step * Pi / 10), 0xFFFFFFFFu) << "at rest a disc of radius g";
    EXPECT_NE(probe.At(23.5, up + step * Pi / 10), 0xFFFFFFFFu);
  }
  probe.Knob.FxLevel = 1;
  probe.Paint();
  // At full highlight the rim is g + u = 23. The five teeth sit 2π/5 apart, starting at pan's
  // value angle π/2.
  const double rim = 23, tooth = 2 * Pi / 5;
  for (int32_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    for (double side : {-0.1, 0.0, 0.1}) {
      EXPECT_EQ(probe.At(rim - 2, up + k * tooth + side), 0xFFFFFFFFu) << "a tooth centred on the value angle";
      EXPECT_NE(probe.At(rim - 1.5, up + k * tooth + tooth / 2 + side), 0xFFFFFFFFu) << "a notch between teeth";
    }
    // 23 − 4.4 − 1 = 17.6 lies one pixel below the deepest a 0.2 g notch can reach, so the probe
    // must still hit gear.
    EXPECT_EQ(probe.At(rim - 4.4 - 1, up + k * tooth + tooth / 2), 0xFFFFFFFFu) << "no deeper than 0.2 g";
  }
}

// Which of red and blue dominates a pixel.
int32_t RedOverBlue(uint32_t Pixel) { return ChannelOf(Pixel, 2) - ChannelOf(Pixel, 0); }

// FillColor and FillPressedColor are chosen to sit at opposite ends of RedOverBlue. The 150 margin
// makes a blend of the two fail both ways.
TEST(WheelPixels, PointerKeepsTheFillColourOnAPause) {
  const struct {
    const char* Name;
    int32_t Value;
    bool Shift;
    bool Red;
  } cases[] = {
      {"on the pause", 0, false, true},
      {"off the pause", 40, false, false},
      {"on the pause, pauses ignored", 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbe probe;
    probe.Look.FillColor = 0x0000FF;
    probe.Look.FillPressedColor = 0xFF0000;
    probe.Knob = EditorKnobState(ekPan, c.Value, 1);
    probe.Knob.FxLevel = 1;
    probe.Knob.IgnorePauses = c.Shift;
    probe.Paint();
    const TWheelGeometry geo = WheelGeometry(probe.Look, probe.Knob, MetricsAt(96));
    // The probe sits halfway along the pointer, on the value angle.
    const int32_t dominance = RedOverBlue(probe.At((geo.PointerStart + geo.PointerEnd) / 2, geo.ValueAngle));
    if (c.Red) {
      EXPECT_GT(dominance, 150);
    } else {
      EXPECT_LT(dominance, -150);
    }
  }
}

TEST(WheelPixels, PauseDots) {
  // SwapRB plus an opaque alpha turns a look colour into the surface's pixel value, so the result
  // can be compared with Pixel directly.
  const uint32_t fill = 0xFF000000 | SwapRB(EditorKnobLook(ekPan).FillColor);
  const uint32_t dark = 0xFF000000 | SwapRB(EditorKnobLook(ekPan).DarkRailColor());
  const struct {
    const char* Name;
    TEditorKnob Knob;
    int32_t Value;
    bool Shift;
    uint32_t Dot;
  } cases[] = {
      {"pan at its pause", ekPan, 0, false, fill},
      {"pan off its pause", ekPan, 10, false, dark},
      {"pan with Shift held", ekPan, 0, true, Background},
      {"volume has no pauses", ekVolume, 0, false, Background},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbe probe;
    probe.Look = EditorKnobLook(c.Knob);
    probe.Knob = EditorKnobState(c.Knob, c.Value, 1);
    probe.Knob.IgnorePauses = c.Shift;
    // The Shift row also presses the knob, so its dot must vanish even while the knob is pressed.
    probe.Knob.Pressed = c.Shift;
    probe.Paint();
    const TWheelGeometry geo = WheelGeometry(probe.Look, probe.Knob, MetricsAt(96));
    // The pause is value 0, so its position along the arc is (0 − Min) × InvSpan.
    const double pauseAngle = geo.AngleAt(probe.Look.StartAngle, (0 - probe.Knob.Min) * probe.Knob.InvSpan);
    EXPECT_EQ(probe.At(geo.DotCentre, pauseAngle), c.Dot);
    // Nothing else outside the knob's circle.
    for (int32_t y = 0; y < 80; ++y)
      for (int32_t x = 0; x < 80; ++x) {
        // For a 58-pixel knob at offset 11, the centre pixel coordinate is 11 + 29 − 0.5 = 39.5.
        // The knob's disc (R + 1) and a radius of 3 around the dot (DotRadius 1.95 for pan) are
        // excluded from the check.
        const double dx = x - 39.5, dy = y - 39.5;
        if (std::hypot(dx, dy) < geo.R + 1 || std::hypot(dx - (geo.DotCentre * std::cos(pauseAngle)),
                                                         dy + geo.DotCentre * std::sin(pauseAngle)) < 3)
          continue;
        // ASSERT stops the scan at the first stray pixel instead of reporting thousands of them.
        ASSERT_EQ(Pixel(probe.Surface, x, y), Background) << x << "," << y;
      }
  }
}

// Hands the gauge a white ghost sector over the first quarter of the arc and turns the fill green.
struct TOwner {
  int Calls = 0;
  // End is moved a quarter of the way from Start toward End. With Start 0 and End −1, End becomes
  // −0.25.
  void Ghost(void*, TColor& Colour, float& Start, float& End, float&) {
    ++Calls;
    Colour = 0xFFFFFF;
    End = Start - 0.25f * (Start - End);
  }
  // The fill is replaced with pure green, whose pixel value is the same with or without SwapRB.
  void Adjust(void*, TParams_VectorWheel& Params) { Params.FillColor = 0x00FF00; }
};

// Knobs share their form's surface and its rasterizer: a knob must paint the same whatever
// style painted there before it.
TEST(WheelPixels, AKnobPaintsAlikeWhateverPaintedBeforeIt) {
  const struct {
    const char* Name;
    void (*Style)(TVectorWheelLook&);
  } before[] = {
      {"rail disc with a radial range", [](TVectorWheelLook& L) { L.RailStyle = VWR_RulerInDaver; }},
      {"glowing cap", [](TVectorWheelLook& L) { L.CapStyle = VWC_GearGlow; }},
      {"hole pointer", [](TVectorWheelLook& L) { L.PointerStyle = VWP_Hole; }},
      {"glowing dot", [](TVectorWheelLook& L) { L.PointerStyle = VWP_GlowDot; }},
      {"bevelled gear", [](TVectorWheelLook& L) { L.GearTexture = VWGT_BevelledGlossy; }},
  };
  // Radial and linear ramps on the gear, the rail and the cap.
  TVectorWheelLook look = EditorKnobLook(ekSeparation);
  // A glossy gear and a gauge rail put both radial and linear ramps through the rasterizer.
  look.GearTexture = VWGT_Glossy;
  look.RailStyle = VWR_Gauge;
  TWheelKnobState knob = EditorKnobState(ekSeparation, 30, 1);
  // A highlight of 0.6 keeps the geometry between its resting and lit values.
  knob.FxLevel = 0.6f;
  TDIB fresh(58, 58);
  FillSurface(fresh, Background);
  // This is the reference image: the look painted on a fresh surface.
  PaintVectorWheel(fresh, look, knob, MetricsAt(96));
  for (const auto& b : before) {
    SCOPED_TRACE(b.Name);
    TVectorWheelLook earlier = EditorKnobLook(ekSeparation);
    b.Style(earlier);
    TDIB used(58, 58);
    // The earlier style leaves its state in this surface's rasterizer. The refill then clears only
    // the pixels, so any leftover state would show up in the second paint.
    PaintVectorWheel(used, earlier, knob, MetricsAt(96));
    FillSurface(used, Background);
    PaintVectorWheel(used, look, knob, MetricsAt(96));
    EXPECT_TRUE(SamePixels(used, fresh));
  }
}

TEST(WheelEvents, TheOwnerAddsAGhostSectorAndAdjustsTheFill) {
  TProbe plain, ghosted;
  for (TProbe* probe : {&plain, &ghosted}) {
    probe->Look.RailStyle = VWR_Gauge;
    // −128 is pan's lowest value, so the gauge shows no value sector.
    probe->Knob = EditorKnobState(ekPan, -128, 1);  // no value sector
  }
  TOwner owner;
  ghosted.Look.OnGhostVectorCircle = MakeEvent<&TOwner::Ghost>(&owner);
  ghosted.Look.OnAdjustParams = MakeEvent<&TOwner::Adjust>(&owner);
  plain.Paint();
  ghosted.Paint();
  // Only the ghosted look carries the events, and it painted once.
  EXPECT_EQ(owner.Calls, 1);
  // Angles decrease clockwise from StartAngle. 0.1 rad lies inside the ghost's quarter of the ≈
  // 5.386 rad span (about 1.35 rad), and 3 rad lies beyond it.
  const double early = ghosted.Look.StartAngle - 0.1, late = ghosted.Look.StartAngle - 3;
  // The ghost is white, so its sector raises channel 1 above the plain gauge.
  EXPECT_GT(ChannelOf(ghosted.At(26, early), 1), ChannelOf(plain.At(26, early), 1)) << "the ghost lightens its sector";
  EXPECT_EQ(ghosted.At(26, late), plain.At(26, late)) << "and only its sector";
  ghosted.Knob = EditorKnobState(ekPan, 0, 1);
  ghosted.Paint();
  const TWheelGeometry geo = WheelGeometry(ghosted.Look, ghosted.Knob, MetricsAt(96));
  // At value 0 the pan knob sits on its pause, and the pause dot is drawn in the fill colour that
  // Adjust turned green.
  EXPECT_EQ(ghosted.At(geo.DotCentre, Pi / 2), 0xFF00FF00u) << "the adjusted fill colours the pause dot at the value";
}

}  // namespace
