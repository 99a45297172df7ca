// The editor's label texts drawn into a 400 × 110 surface the way the labels draw them (a
// TQuickFont each, TDIB::DrawTextI with the label flags and opacity 272), cold (new fonts and an
// emptied font cache) and warm, and a 40-character string measured; the Cairo + FreeType
// reference of the same texts runs in the same program (bench/support/EditorLabels.cpp).
// Run from the build tree with STERVANE_REGISTRY naming the test settings store
// (tests/registry.reg), or from the install tree's bin folder, so the font cache is found.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EditorLabels.h"
#include "graphics/DIBmp.h"
#include "graphics/FontCacheBinding.h"
#include "graphics/QuickFont.h"

namespace {

std::vector<std::unique_ptr<TQuickFont>> LabelFonts() {
  std::vector<std::unique_ptr<TQuickFont>> fonts;
  for (const TEditorLabel& label : EditorLabels()) {
    auto font = std::make_unique<TQuickFont>();
    font->SetName(label.Font);
    font->SetSize(label.Points);
    font->SetItalic(label.Italic);
    fonts.push_back(std::move(font));
  }
  return fonts;
}

void DrawLabels(const std::vector<std::unique_ptr<TQuickFont>>& Fonts, TDIB& Surface) {
  const auto labels = EditorLabels();
  for (size_t index = 0; index < labels.size(); ++index) {
    const TEditorLabel& label = labels[index];
    TRect bounds{label.Left, label.Top, label.Right, label.Bottom};
    Surface.DrawTextI(*Fonts[index], label.Text, bounds, LabelFlags | label.Alignment, 0xFFFFFFFF,
                      LabelOpacity);
  }
}

void Prepare() {
  InitFontPresets();
  if (!FontCacheProcs()) std::abort();
}

void PaintBackground(TDIB& Surface) {
  Surface.FillRect({0, 0, EditorWidth, EditorHeight}, EditorBackground, 256);
}

void BM_QuickFontLabelsWarm(benchmark::State& State) {
  Prepare();
  TDIB surface(EditorWidth, EditorHeight);
  PaintBackground(surface);
  const auto fonts = LabelFonts();
  DrawLabels(fonts, surface);
  for (auto _ : State) {
    DrawLabels(fonts, surface);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(BM_QuickFontLabelsWarm);

void BM_QuickFontLabelsCold(benchmark::State& State) {
  Prepare();
  TDIB surface(EditorWidth, EditorHeight);
  PaintBackground(surface);
  for (auto _ : State) {
    // The presets hold font objects of their own; only the label fonts are made anew.
    FontCacheProcs()->CleanUp();
    const auto fonts = LabelFonts();
    DrawLabels(fonts, surface);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(BM_QuickFontLabelsCold);

void BM_QuickFontMeasureForty(benchmark::State& State) {
  Prepare();
  // The knob captions' font, as the Cairo reference measures.
  TQuickFont font;
  font.SetName("OpenSans-CondLight");
  font.SetSize(11);
  const std::u16string text = FortyCharacters;
  double width = 0, height = 0;
  for (auto _ : State) {
    font.MeasureText(text, width, height, 0, 0);
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_QuickFontMeasureForty);

}  // namespace
