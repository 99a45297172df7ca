/*
 * Stateless colour arithmetic on packed TColor values: channels come out by shifts and masks,
 * brightness and contrast use integer luma sums, and the HSL conversions work in floats from 0 to
 * 1. OffsetColor, MixColor and SwapRB keep the fourth byte, HSLToColor and TintColor return it as
 * 0, and DarkenAgainst sets it to 0xFF.
 */
#include "graphics/Colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "graphics/Geometry.h"

namespace {
constexpr std::array<uint8_t, 769> MakeSaturationTable() {
  std::array<uint8_t, 769> table{};
  // Entry i is i − 256 clamped: i = 0 gives 0, 300 gives 44 and 768 gives 255.
  for (int i = 0; i < 769; ++i) table[i] = static_cast<uint8_t>(std::clamp(i - 256, 0, 255));
  return table;
}

int32_t Red(TColor C) { return C & 0xFF; }
int32_t Green(TColor C) { return (C >> 8) & 0xFF; }
int32_t Blue(TColor C) { return (C >> 16) & 0xFF; }

// The weights add up to 65536, so white gives 255 × 65536 and Luma's shift by 16 yields 0 … 255.
uint32_t LumaSum(TColor C) { return 19595u * Red(C) + 38470u * Green(C) + 7471u * Blue(C); }

int32_t RoundToInt(float X) { return static_cast<int32_t>(std::nearbyint(X)); }

// Tests the bit pattern: +0, −0 and anything with the sign bit set give false, so HSLToRGB treats
// such a saturation as grey.
bool IsPositive(float X) {
  int32_t bits;
  std::memcpy(&bits, &X, sizeof bits);
  return bits > 0;
}

float HueChannel(float Lo, float Hi, float T) {
  if (T < 0) T += 1;
  else if (T > 1) T -= 1;
  if (T < 1.0f / 6) return Lo + (Hi - Lo) * 6 * T;
  if (T < 0.5f) return Hi;
  if (T < 2.0f / 3) return Lo + (Hi - Lo) * (2.0f / 3 - T) * 6;
  return Lo;
}
}  // namespace

const std::array<uint8_t, 769> SaturationTable = MakeSaturationTable();

int32_t Luma(TColor C) { return static_cast<int32_t>(LumaSum(C) >> 16); }

TColor OffsetColor(TColor C, int32_t K) {
  auto channel = [K](int32_t v) { return static_cast<uint32_t>(std::clamp(v + K, 0, 255)); };
  return (C & 0xFF000000u) | channel(Red(C)) | (channel(Green(C)) << 8) | (channel(Blue(C)) << 16);
}

TColor MixColor(TColor A, TColor B, int32_t W) {
  // The arithmetic shift floors, as the 16-bit lanes of the fast form do.
  auto channel = [W](int32_t a, int32_t b) {
    // Equals b + (a − b) × W / 256 floored: a = 200, b = 100, W = 128 gives 150; a = 100, b = 200,
    // W = 1 gives −0.39, floored to −1, so 199.
    return static_cast<uint32_t>(std::clamp(b + (((a - b) * 16 * (W * 16)) >> 16), 0, 255));
  };
  return (B & 0xFF000000u) | channel(Red(A), Red(B)) | (channel(Green(A), Green(B)) << 8) |
         (channel(Blue(A), Blue(B)) << 16);
}

TContrastPair ContrastPair(TColor C, float Amount) {
  // LumaSum / 2^24 is luma / 256, just under 1 for white; one rounded offset both darkens and
  // lightens, and Level keeps the unrounded value.
  float level = Amount * (static_cast<float>(LumaSum(C)) * (1.0f / 16777216.0f));
  int32_t n = RoundToInt(level);
  return {OffsetColor(C, -n), OffsetColor(C, n), level};
}

TContrastPair ContrastPair2(TColor C, float DarkAmount, float LightAmount) {
  float f = static_cast<float>(LumaSum(C)) * (1.0f / 16777216.0f);
  return {OffsetColor(C, -RoundToInt(f * DarkAmount)), OffsetColor(C, RoundToInt(f * LightAmount)), f};
}

TColor DarkenAgainst(TColor A, TColor X, int32_t AmountA, int32_t AmountX) {
  auto luma14 = [](TColor c) { return 4899 * Red(c) + 9617 * Green(c) + 1868 * Blue(c); };
  int32_t la = luma14(A), lx = luma14(X);
  int32_t t = std::min(la * (256 - AmountA), lx * (256 - AmountX));
  // The luma14 weights add up to 16384, so the shift by 22 turns a difference of scaled lumas back
  // into channel steps: with both amounts 0, white against black gives k = 255, so black.
  int32_t k = (la * 256 - t) >> 22;
  return OffsetColor(A, -k) | 0xFF000000u;
}

THsl ColorToHSL(TColor C) {
  const float scale = static_cast<float>(1.0 / 255);
  return RGBToHSL(Red(C) * scale, Green(C) * scale, Blue(C) * scale);
}

THsl RGBToHSL(float R, float G, float B) {
  float mn = Min3(R, G, B), mx = Max3(R, G, B);
  float l = (mx + mn) * 0.5f;
  float d = mx - mn;
  if (d == 0) return {0, l, 0};
  float s = l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  double inverse = 1.0 / d;
  auto delta = [&](float c) {
    float sum = static_cast<float>((mx - c) / 6.0 + d / 2.0);
    return static_cast<float>(sum * inverse);
  };
  float dr = delta(R), dg = delta(G), db = delta(B);
  float h;
  // Red wins any tie for the maximum; otherwise, if green is not the maximum, blue is.
  if (R == mx) h = db - dg;
  else if (G != mx) h = dg - dr + 2.0f / 3;
  else h = dr - db + 1.0f / 3;
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  return {h, l, s};
}

TRgbF HSLToRGB(float H, float L, float S) {
  if (!IsPositive(S)) return {L, L, L};
  float hi = L <= 0.5f ? L * (S + 1) : L + S - L * S;
  float lo = 2 * L - hi;
  // Red samples the ramp a third of a turn ahead of H and blue a third behind; HueChannel wraps
  // each back into 0 … 1 once.
  return {HueChannel(lo, hi, H + 1.0f / 3), HueChannel(lo, hi, H), HueChannel(lo, hi, H - 1.0f / 3)};
}

TColor HSLToColor(float H, float L, float S) {
  TRgbF rgb = HSLToRGB(H, L, S);
  auto channel = [](float x) { return static_cast<uint32_t>(std::clamp(RoundToInt(x * 255), 0, 255)); };
  return channel(rgb.R) | (channel(rgb.G) << 8) | (channel(rgb.B) << 16);
}

TColor TintColor(TColor A, TColor B, float MaxSat) {
  THsl a = ColorToHSL(A), b = ColorToHSL(B);
  return HSLToColor(b.H, a.L, std::min(b.S, MaxSat));
}

TColor SwapRB(TColor C) { return (C & 0xFF00FF00u) | ((C & 0xFF) << 16) | ((C >> 16) & 0xFF); }
