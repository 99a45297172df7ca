// The vignette: every channel multiplied by a factor that falls off with the distance from a
// centre, plus an ordered dither. Four pixels at a time where the processor has SSE2; the vector
// path does the same float operations in the same order, so both paths give the same bytes.

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graphics/DIBmp.h"
#include "graphics/DrawingConstants.h"

namespace {

uint8_t Saturate(int32_t V) { return static_cast<uint8_t>(std::clamp(V, 0, 255)); }

// One row's constants: m = 64 F = 64 A + 64 L 256 (1 − r), r² = (dx² + dy²) / R².
struct TVignetteRow {
  float Left, Dy2, InverseR2, Lift, Base;
  int32_t Dither;  // table position of the row's first byte

  int32_t Factor(int32_t I) const {
    const float dx = Left + static_cast<float>(I);
    const float r = std::sqrt((dx * dx + Dy2) * InverseR2);
    return std::max(0, RoundToEven(Base + Lift * (1 - r)));
  }
};

void ShadePixel(uint8_t* P, int32_t Bytes, int32_t M, int32_t Dither) {
  for (int k = 0; k < Bytes; ++k) P[k] = Saturate((((P[k] * M) >> 8) + VignetteDitherAt(Dither + k)) >> 6);
}

// Shades a row of 32-bit pixels four at a time; returns how many it shaded, the scalar path does
// the rest.
int32_t ShadeRow32(uint8_t* Row, int32_t Count, const TVignetteRow& Shade) {
  int32_t i = 0;
#ifdef __SSE2__
  const __m128 left = _mm_set1_ps(Shade.Left), dy2 = _mm_set1_ps(Shade.Dy2), inverseR2 = _mm_set1_ps(Shade.InverseR2);
  const __m128 lift = _mm_set1_ps(Shade.Lift), base = _mm_set1_ps(Shade.Base), one = _mm_set1_ps(1);
  const __m128 magic = _mm_set1_ps(12582912.0f);  // rounds to even as RoundToEven does
  const __m128 step = _mm_set1_ps(4), zeroF = _mm_setzero_ps();
  const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi32(0xFFFF);
  // Every group of four pixels starts at the same place of the 16-entry dither table.
  alignas(16) int16_t dither[16];
  for (int j = 0; j < 16; ++j) dither[j] = static_cast<int16_t>(VignetteDitherAt(Shade.Dither + j));
  const __m128i ditherLow = _mm_load_si128(reinterpret_cast<const __m128i*>(dither));
  const __m128i ditherHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(dither + 8));
  __m128 index = _mm_setr_ps(0, 1, 2, 3);
  for (; i + 4 <= Count; i += 4, index = _mm_add_ps(index, step)) {
    const __m128 dx = _mm_add_ps(left, index);
    const __m128 r = _mm_sqrt_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2), inverseR2));
    const __m128 lit = _mm_add_ps(base, _mm_mul_ps(lift, _mm_sub_ps(one, r)));
    const __m128 rounded = _mm_sub_ps(_mm_add_ps(lit, magic), magic);
    const __m128i m = _mm_cvttps_epi32(_mm_max_ps(rounded, zeroF));
    // The 16-bit multiply below holds factors up to 65535; larger ones take the scalar path.
    if (_mm_movemask_epi8(_mm_cmpgt_epi32(m, limit)) != 0) break;
    // (p × m) >> 8 is the high half of (p << 8) × m: each factor spread over its pixel's bytes.
    const __m128i pairs = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i mLow = _mm_unpacklo_epi32(pairs, pairs), mHigh = _mm_unpackhi_epi32(pairs, pairs);
    uint8_t* p = Row + 4 * i;
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, pixels), mLow);
    const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, pixels), mHigh);
    const __m128i shadedLow = _mm_srli_epi16(_mm_add_epi16(low, ditherLow), 6);
    const __m128i shadedHigh = _mm_srli_epi16(_mm_add_epi16(high, ditherHigh), 6);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(shadedLow, shadedHigh));
  }
#endif
  return i;
}

}  // namespace

void TDIB::ShadeVignette(const TRect& R, double Cx, double Cy, double Radius, double Aspect, uint32_t Colour,
                         double Lightness) {
  TRect area = R;
  if (!(Radius > 0) || !(Aspect > 0) || FBytesPerPixel < 3 || !ClipToClip(area)) return;
  TVignetteRow row;
  row.InverseR2 = static_cast<float>(1 / (Radius * Radius));
  row.Lift = static_cast<float>(64 * Lightness * 256);
  row.Base = static_cast<float>(64 * (Colour >> 24));
  row.Left = static_cast<float>(area.Left - Cx);
  const int bytes = FBytesPerPixel;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const float dy = static_cast<float>((y - Cy) / Aspect);
    row.Dy2 = dy * dy;
    row.Dither = 7 * (y - FDitherY) - 4 * FDitherX + 4 * area.Left;
    uint8_t* p = PixelAddress(area.Left, y);
    int32_t i = bytes == 4 ? ShadeRow32(p, area.Width(), row) : 0;
    for (p += i * bytes; i < area.Width(); ++i, p += bytes) ShadePixel(p, bytes, row.Factor(i), row.Dither + 4 * i);
  }
}
