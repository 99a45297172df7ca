// Each shape drawn by the surface and by Cairo into a 400 × 110 ARGB32 surface: an anti-aliased
// disc of radius 20, a ring, a 2-pixel line, a radial-gradient-filled circle and a full-surface
// vignette. Compare the pairs of the same run.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"

namespace {

// Every surface in this file, Cairo's and ours, has this size.
constexpr int Width = 400, Height = 110;
constexpr double Pi = 3.141592653589793;

// Owns a Cairo image surface and its context, created and destroyed together. The surface starts
// grey at 0.2, which equals the 0x33 of OurSurface (51/255 = 0.2).
class TCairoSurface {
 public:
  TCairoSurface()
      : Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height)), Context(cairo_create(Surface)) {
    cairo_set_source_rgb(Context, 0.2, 0.2, 0.2);
    cairo_paint(Context);
  }
  ~TCairoSurface() {
    // The context is destroyed before the surface it draws on.
    cairo_destroy(Context);
    cairo_surface_destroy(Surface);
  }
  cairo_surface_t* Surface;
  cairo_t* Context;
};

// One static surface is shared by every Ours_ benchmark. It is built on the first call and
// refilled with 0xFF333333 on every call, so each benchmark starts from the same grey.
TDIB& OurSurface() {
  static TDIB surface(Width, Height);
  surface.FillRect(surface.BoundsRect(), 0xFF333333);
  return surface;
}

void Ours_Disc(benchmark::State& State) {
  TDIB& s = OurSurface();
  // An inner radius of 0 gives a full disc of radius 20, centred half a pixel from Cairo's (200,
  // 55).
  for (auto _ : State) s.DrawDisc(199.5, 54.5, 0, 20, 0xFF3A7BD5, 1.0);
  benchmark::DoNotOptimize(s.Bits());
}
void Cairo_Disc(benchmark::State& State) {
  TCairoSurface c;
  for (auto _ : State) {
    // Cairo's colour matches 0xFF3A7BD5: 58/255 ≈ 0.23, 123/255 ≈ 0.48, 213/255 ≈ 0.84.
    cairo_set_source_rgb(c.Context, 0.23, 0.48, 0.84);
    cairo_arc(c.Context, 200, 55, 20, 0, 2 * Pi);
    cairo_fill(c.Context);
  }
  // Flushing after the loop hands Cairo's pending drawing to the surface.
  cairo_surface_flush(c.Surface);
}

void Ours_Ring(benchmark::State& State) {
  TDIB& s = OurSurface();
  // Inner radius 15 and outer radius 20 give a ring 5 pixels wide, the same band as Cairo's
  // 5-pixel stroke at radius 17.5.
  for (auto _ : State) s.DrawDisc(199.5, 54.5, 15, 20, 0xFFE0E0E0, 1.0);
  benchmark::DoNotOptimize(s.Bits());
}
void Cairo_Ring(benchmark::State& State) {
  TCairoSurface c;
  for (auto _ : State) {
    cairo_set_source_rgb(c.Context, 0.88, 0.88, 0.88);
    cairo_set_line_width(c.Context, 5);
    cairo_arc(c.Context, 200, 55, 17.5, 0, 2 * Pi);
    cairo_stroke(c.Context);
  }
  cairo_surface_flush(c.Surface);
}

void Ours_Line2px(benchmark::State& State) {
  TDIB& s = OurSurface();
  for (auto _ : State) s.DrawLineAA(20, 20, 380, 90, 1, 0xFFFFFFFF, 0, 1.0);
  benchmark::DoNotOptimize(s.Bits());
}
void Cairo_Line2px(benchmark::State& State) {
  TCairoSurface c;
  for (auto _ : State) {
    cairo_set_source_rgb(c.Context, 1, 1, 1);
    cairo_set_line_width(c.Context, 2);
    // Cairo's end points sit on half pixels, at 20.5 and 380.5.
    cairo_move_to(c.Context, 20.5, 20.5);
    cairo_line_to(c.Context, 380.5, 90.5);
    cairo_stroke(c.Context);
  }
  cairo_surface_flush(c.Surface);
}

void Ours_RadialCircle(benchmark::State& State) {
  TDIB& s = OurSurface();
  TRasterizer& r = s.Rasterizer();
  // With no outline, Ellipse only fills.
  r.NoLine();
  for (auto _ : State) {
    // The ramp is set again every round, before the gradient that uses it.
    s.SetRamp2(0xFFFFFFFF, 0xFF204080, 0, 0, AggTargetFill);
    r.SetRadialGradient(200, 55, 40, AggTargetFill);
    r.Ellipse(200, 55, 40, 40);
  }
  benchmark::DoNotOptimize(s.Bits());
}
void Cairo_RadialCircle(benchmark::State& State) {
  TCairoSurface c;
  for (auto _ : State) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(200, 55, 0, 200, 55, 40);
    cairo_pattern_add_color_stop_rgb(pattern, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(pattern, 1, 0.5, 0.25, 0.125);
    cairo_set_source(c.Context, pattern);
    cairo_arc(c.Context, 200, 55, 40, 0, 2 * Pi);
    cairo_fill(c.Context);
    // The pattern is created and destroyed inside the loop, so its setup counts in Cairo's time,
    // as the ramp and gradient setup counts in ours.
    cairo_pattern_destroy(pattern);
  }
  cairo_surface_flush(c.Surface);
}

void Ours_Vignette(benchmark::State& State) {
  TDIB& s = OurSurface();
  for (auto _ : State) {
    s.ShadeVignette(s.BoundsRect(), 200, 55, 210, 0.5, 0x40000000, 0.75);
    // The refill is part of the timing; Ours_VignetteFillOnly measures it alone so it can be
    // subtracted.
    s.FillRect(s.BoundsRect(), 0xFF333333);  // keep the input the same each round
  }
  benchmark::DoNotOptimize(s.Bits());
}
void Ours_VignetteFillOnly(benchmark::State& State) {
  TDIB& s = OurSurface();
  for (auto _ : State) s.FillRect(s.BoundsRect(), 0xFF333333);
  benchmark::DoNotOptimize(s.Bits());
}
void Cairo_Vignette(benchmark::State& State) {
  TCairoSurface c;
  for (auto _ : State) {
    // Multiply by a radial profile stretched to the aspect: light in the middle, dark outside.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 210);
    cairo_pattern_add_color_stop_rgb(pattern, 0, 0.94, 0.94, 0.94);
    cairo_pattern_add_color_stop_rgb(pattern, 1, 0.25, 0.25, 0.25);
    cairo_matrix_t matrix;  // user → pattern space: (x − 200, (y − 55) × 2)
    cairo_matrix_init_scale(&matrix, 1, 2);
    cairo_matrix_translate(&matrix, -200, -55);
    cairo_pattern_set_matrix(pattern, &matrix);
    // The multiply darkens the grey by the profile; the operator is set again every round, because
    // the reset paint below leaves it at SOURCE.
    cairo_set_operator(c.Context, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source(c.Context, pattern);
    cairo_paint(c.Context);
    cairo_pattern_destroy(pattern);
    cairo_set_operator(c.Context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(c.Context, 0.2, 0.2, 0.2);
    cairo_paint(c.Context);  // keep the input the same each round
  }
  cairo_surface_flush(c.Surface);
}
// The cost of Cairo_Vignette's reset paint alone, to subtract from it.
void Cairo_VignetteFillOnly(benchmark::State& State) {
  TCairoSurface c;
  for (auto _ : State) {
    cairo_set_operator(c.Context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(c.Context, 0.2, 0.2, 0.2);
    cairo_paint(c.Context);
  }
  cairo_surface_flush(c.Surface);
}

}  // namespace

// Registered outside the namespace; the functions are still visible here because this is the same
// translation unit.
BENCHMARK(Ours_Disc);
BENCHMARK(Cairo_Disc);
BENCHMARK(Ours_Ring);
BENCHMARK(Cairo_Ring);
BENCHMARK(Ours_Line2px);
BENCHMARK(Cairo_Line2px);
BENCHMARK(Ours_RadialCircle);
BENCHMARK(Cairo_RadialCircle);
BENCHMARK(Ours_Vignette);
BENCHMARK(Ours_VignetteFillOnly);
BENCHMARK(Cairo_Vignette);
BENCHMARK(Cairo_VignetteFillOnly);
