// The editor's controls drawn as the editor draws them: one 58 × 58 pan knob (chrome cap, the
// heaviest) at rest and at full highlight at 1× and 2×, its measuring pass, and the same knob's
// shapes drawn with Cairo; the spotlight over 800 × 220 with the thread bank and on one thread,
// and over 400 × 110 on one thread; the editor's ten labels, warm, into a 400 × 110 surface (the
// Cairo + FreeType reference of the same texts runs in the same program). A frame is 16.7 ms.
// Run from the build tree with STERVANE_REGISTRY naming the test settings store
// (tests/registry.reg), so the run-time libraries and fonts are found.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/support/EditorLabels.h"
#include "bench/support/ShownRoot.h"
#include "controls/CommonQuickControls_Gradient.h"
#include "controls/CommonQuickControls_Label.h"
#include "controls/CommonQuickControls_WheelDraw.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"

namespace {

constexpr double Pi = std::numbers::pi;


void KnobPaint(benchmark::State& State) {
  const int32_t scale = static_cast<int32_t>(State.range(0));
  const float highlight = static_cast<float>(State.range(1));
  TDispMetrics metrics;
  SetPPI(metrics, 96 * scale, 96 * scale);
  const TVectorWheelLook look = EditorKnobLook(ekPan);
  TWheelKnobState knob = EditorKnobState(ekPan, 40, scale);
  knob.FxLevel = highlight;
  TDIB surface(80 * scale, 80 * scale);
  surface.MoveOrigin(11 * scale, 11 * scale);
  PaintVectorWheel(surface, look, knob, metrics);
  for (auto _ : State) {
    PaintVectorWheel(surface, look, knob, metrics);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(KnobPaint)->ArgNames({"scale", "highlight"})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});

void KnobMeasure(benchmark::State& State) {
  TDispMetrics metrics;
  SetPPI(metrics, 96, 96);
  const TVectorWheelLook look = EditorKnobLook(ekPan);
  const TWheelKnobState knob = EditorKnobState(ekPan, 40, 1);
  for (auto _ : State) benchmark::DoNotOptimize(WheelExtent(look, knob, metrics));
}
BENCHMARK(KnobMeasure);

// The pan knob's shapes at full highlight with Cairo: seven ticks, six bands, the dented gear
// and its shadow, the dark ring, the cap with a linear and a radial gradient, the pointer and a
// pause dot.
void KnobCairo(benchmark::State& State) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80);
  cairo_t* c = cairo_create(surface);
  const double cx = 40, cy = 40, start = (1.5 - 1.0 / 7) * Pi, span = 2 * Pi - 2 * Pi / 7;
  auto at = [&](double R, double A, double& X, double& Y) {
    X = cx + R * std::cos(A);
    Y = cy - R * std::sin(A);
  };
  auto dented = [&](double Rim, double Depth) {
    const double sigma = Pi / 5, va = Pi / 2;
    double x = 0, y = 0;
    at(Rim, va - 0.5 * sigma, x, y);
    cairo_move_to(c, x, y);
    for (int k = 0; k < 5; ++k) {
      const double a = va + k * 2 * sigma;
      cairo_arc_negative(c, cx, cy, Rim, -(a - 0.5 * sigma), -(a + 0.5 * sigma));
      double qx = 0, qy = 0, ex = 0, ey = 0;
      at(Rim - Depth, a + sigma, qx, qy);
      at(Rim, a + 1.5 * sigma, ex, ey);
      cairo_get_current_point(c, &x, &y);
      cairo_curve_to(c, x + 2.0 / 3 * (qx - x), y + 2.0 / 3 * (qy - y), ex + 2.0 / 3 * (qx - ex),
                     ey + 2.0 / 3 * (qy - ey), ex, ey);
    }
    cairo_close_path(c);
  };
  // A disc of Radius filled with Pattern, grey From to grey To, the first stop at Alpha.
  auto discWith = [&](cairo_pattern_t* Pattern, double Radius, double From, double To, double Alpha) {
    cairo_pattern_add_color_stop_rgba(Pattern, 0, From, From, From, Alpha);
    cairo_pattern_add_color_stop_rgba(Pattern, 1, To, To, To, Alpha < 1 ? 0 : 1);
    cairo_set_source(c, Pattern);
    cairo_arc(c, cx, cy, Radius, 0, 2 * Pi);
    cairo_fill(c);
    cairo_pattern_destroy(Pattern);
  };
  for (auto _ : State) {
    cairo_set_line_width(c, 2.5);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(c, 0.16, 0.2, 0.22);
    for (int k = 0; k <= 6; ++k) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      at(24.25, start - k * span / 6, x1, y1);
      at(28.25, start - k * span / 6, x2, y2);
      cairo_move_to(c, x1, y1);
      cairo_line_to(c, x2, y2);
    }
    cairo_stroke(c);
    cairo_set_source_rgba(c, 0.16, 0.2, 0.22, 0.22);
    for (int k = 0; k < 6; ++k) {
      const double a1 = start - k * span / 6 - 0.08, a2 = start - (k + 1) * span / 6 + 0.08;
      cairo_arc_negative(c, cx, cy, 27.8, -a1, -a2);
      cairo_arc(c, cx, cy, 25.4, -a2, -a1);
      cairo_close_path(c);
    }
    cairo_fill(c);
    cairo_save(c);
    cairo_translate(c, cx, cy - 23);
    cairo_scale(c, 1.05, 1.05);
    cairo_translate(c, -cx, -(cy - 23));
    dented(23, 4.4);
    cairo_set_source_rgba(c, 0, 0, 0, 72 / 255.0);
    cairo_fill(c);
    cairo_restore(c);
    dented(23, 4.4);
    cairo_set_source_rgb(c, 0.25, 0.28, 0.3);
    cairo_fill(c);
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy, 17.5, 0, 2 * Pi);
    cairo_arc_negative(c, cx, cy, 15, 2 * Pi, 0);
    cairo_set_source_rgba(c, 0, 0, 0, 0.6);
    cairo_fill(c);
    discWith(cairo_pattern_create_linear(cx, cy - 16.7, cx, cy), 16.4, 0.5, 0.2, 1);
    discWith(cairo_pattern_create_radial(cx, cy - 16.7, 0, cx, cy - 16.7, 33.4), 14.3, 0.36, 0.14, 1);
    discWith(cairo_pattern_create_radial(cx, cy, 0, cx, cy, 16.5), 16.5, 1, 1, 0.3);
    cairo_set_source_rgb(c, 0.88, 0.17, 0.17);
    cairo_set_line_width(c, 3);
    cairo_move_to(c, cx, cy - 16.2);
    cairo_line_to(c, cx, cy - 23);
    cairo_stroke(c);
    cairo_arc(c, cx, cy - 32.45, 1.95, 0, 2 * Pi);
    cairo_fill(c);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(c);
  cairo_surface_destroy(surface);
}
BENCHMARK(KnobCairo);

// The editor's spotlight: with the shared thread bank's workers, or on the painting thread.
void Spotlight(benchmark::State& State) {
  RunHeadlessFramework();
  const int32_t width = static_cast<int32_t>(State.range(0)), height = static_cast<int32_t>(State.range(1));
  const bool bank = State.range(2) != 0;
  TVectorGradient light(nullptr);
  if (!bank) light.SetThreadJob(nullptr);
  light.SetBounds(0, 0, width, height);
  light.SetLightness(0.6f);
  TDIB surface(width, height);
  surface.FillRect(surface.BoundsRect(), 0xFF646464, 256);
  for (auto _ : State) {
    PaintControlTo(light, surface, 0, 0);
    benchmark::DoNotOptimize(surface.Bits());
  }
  if (bank && light.ThreadJob() != nullptr) State.counters["workers"] = light.ThreadJob()->WorkerCount();
}
BENCHMARK(Spotlight)
    ->ArgNames({"width", "height", "bank"})
    ->Args({800, 220, 1})
    ->Args({800, 220, 0})
    ->Args({400, 110, 0})
    ->UseRealTime();

// The ten editor labels as TQuickLabel controls with the editor's options, warm.
void EditorLabelControls(benchmark::State& State) {
  RunHeadlessFramework();
  const TQuickLabelOptions options = loVCenterUpper | loEndEllipsis | loTransparent | loNoClicks | loNoMoveUp;
  std::vector<std::unique_ptr<TQuickLabel>> labels;
  for (const TEditorLabel& entry : EditorLabels()) {
    auto label = std::make_unique<TQuickLabel>(nullptr);
    label->QuickFont().SetName(entry.Font);
    label->QuickFont().SetSize(entry.Points);
    label->QuickFont().SetItalic(entry.Italic);
    label->QuickFont().SetColor(0xFFFFFF);
    label->SetBounds(entry.Left, entry.Top, entry.Right - entry.Left, entry.Bottom - entry.Top);
    label->SetOptions(options);
    label->SetAlignment(entry.Alignment == QTF_Center ? taCenter : entry.Alignment == QTF_Right ? taRightJustify
                                                                                              : taLeftJustify);
    label->SetCaption(entry.Text);
    labels.push_back(std::move(label));
  }
  TDIB surface(EditorWidth, EditorHeight);
  surface.FillRect(surface.BoundsRect(), EditorBackground, 256);
  for (auto& label : labels) PaintControlTo(*label, surface, label->Left(), label->Top());
  for (auto _ : State) {
    for (auto& label : labels) PaintControlTo(*label, surface, label->Left(), label->Top());
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(EditorLabelControls);

}  // namespace
