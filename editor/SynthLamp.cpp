#include "editor/SynthLamp.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"
#include "graphics/QuickFont.h"

namespace {

// 0xBBGGRR colours of the lamp.
constexpr TColor LitRim = 0x2850E8;
constexpr TColor OffRim = 0x4B4841;
constexpr TColor LitCore = 0xE0FFFF;
// The luminance of OffRim (0.299 R + 0.587 G + 0.114 B, rounded): the core of an unlit lamp is
// that much lighter than its rim.
constexpr int32_t OffRimLuma = 70;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr int32_t TextFlags = 0x18;

uint32_t Opaque(TColor C) { return SwapRB(C & 0xFFFFFF) | 0xFF000000u; }

float RoundF(float Value) { return std::nearbyint(Value); }

// The word's letter spacing: the font's, tightened as far as to none when the word would
// otherwise run past the cell's edge and be cut off there (a longer translation). The last
// letter's emboldened, smoothed edge reaches about a pixel past the laid-out width.
double FittedSpacing(TQuickFont& Font, const std::u16string& Word, int32_t Room) {
  const double spacing = Font.XSpacing;
  const size_t gaps = Word.size() > 1 ? Word.size() - 1 : 0;
  if (spacing <= 0 || gaps == 0) return spacing;
  double width = 0, height = 0;
  Font.MeasureText(Word, width, height, TextFlags, 0);
  const double over = width + 1 - Room;
  return over > 0 ? std::max(0.0, spacing - over / static_cast<double>(gaps)) : spacing;
}

}  // namespace

int32_t LampDiameter(float Scale) { return static_cast<int32_t>(RoundF(12.0f * Scale - 0.49999997f)); }

void PaintSelectorLamp(TDIB& Surface, const TDispMetrics& Metrics, int32_t Level, const TRect& R, TQuickFont& Font,
                       const std::u16string& Word) {
  const int32_t d = LampDiameter(Metrics.Scale);
  const float cx = static_cast<float>(d) / 2.0f;
  const float cy = static_cast<float>(R.Top + R.Bottom) / 2.0f;
  const float r = static_cast<float>(d) / 2.0f;
  const float r2 = r + 0.5f;
  const float w = std::min(std::max(2.0f, RoundF(r * 2.0f / 7.0f)), 3.0f * static_cast<float>(Metrics.LineWidth));
  const float ri = r - w;
  const float g = std::max(1.5f, w / 2.0f + 0.25f);
  const float ro = r2 - g;

  const TColor rim = MixColor(LitRim, OffRim, Level);
  const TColor dark = OffsetColor(rim, -176);
  const TColor core = MixColor(LitCore, OffsetColor(OffRim, OffRimLuma), Level);

  const float px = cx - 0.5f, py = cy - 0.5f;
  Surface.DrawDisc(px, py, ri - 0.60710678118f, ro + 0.5f, Opaque(dark), 0.8f);
  Surface.DrawDisc(px, py, 0, ri + 0.1f, Opaque(OffsetColor(rim, -8)), 1.0);
  Surface.DrawDisc(px, py, ro, r2, White, 0.3f);

  TRasterizer& raster = Surface.Rasterizer();
  Surface.MoveOrigin(0, 0, 3);  // the rasterizer takes the surface's current origin and clip
  raster.NoLine();
  const float rr = ri - 1.0f;
  raster.SetRadialGradientEx(cx, cy + rr + 0.5f, 2.0f * rr, 0.0f, 1.0f, AggTargetFill);
  Surface.SetRamp2(Opaque(rim), Opaque(core), 1.4f, 2, AggTargetFill);
  raster.Ellipse(cx, cy, 0.95f * rr, rr);

  const float rs = rr - 0.22f;
  raster.SetRadialGradientEx(cx, cy - rs + 0.5f, 2.0f * rs, 0.0f, 1.4f, AggTargetFill);
  Surface.SetRamp2(Opaque(rim), Opaque(core), 0.1f, 0, AggTargetFill);
  const float dy = std::max(0.5f, 0.065f * rs);
  raster.Ellipse(cx, cy + dy, 0.95f * rs, rs - dy);

  TRect text{R.Left + d + 4, R.Top, R.Right, R.Bottom};
  const double spacing = Font.XSpacing;
  Font.XSpacing = FittedSpacing(Font, Word, text.Width());
  Surface.DrawTextI(Font, Word, text, TextFlags, Opaque(Font.Color()), 256);
  Font.XSpacing = spacing;
}
