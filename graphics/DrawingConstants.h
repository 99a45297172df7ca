#pragma once
// Constants and dither tables of the drawing operations, computed once.

#include <array>
#include <cstdint>

// Corner factor κ = 1 − (√2 − 1) × 4/3: a cubic with control points at κ × radius from the corner
// approximates a quarter circle.
extern const double CornerKappa;
// The per-pixel loops round with std::rint: the same ties-to-even result as std::nearbyint without
// saving and restoring the floating-point environment on every call.

// Equality tolerance of path points and near-zero divisors (2^-16).
constexpr double DrawingEpsilon = 1.52587890625e-05;

// Ordered-dither offset of channel K (0 blue … 3 alpha) at (Dx, Dy) from the dither origin.
inline double OrderedDither(int32_t Dx, int32_t Dy, int32_t K) {
  constexpr double D[4] = {0.25, 0.0, 0.75, 0.5};
  const int32_t p = (Dy + K) & 3;
  return p / 16.0 - 0.4999999701976776 + D[(Dx + 2 * p) & 3];
}
// Vignette dither (0 … 60, in 1/64 units) at table position 4 Dx + 7 Dy + K for channel K at
// (Dx, Dy) from the dither origin.
inline int32_t VignetteDitherAt(int32_t Position) {
  constexpr int32_t T[16] = {32, 36, 40, 44, 0, 4, 8, 12, 48, 52, 56, 60, 16, 20, 24, 28};
  return T[Position & 15];
}
inline int32_t VignetteDither(int32_t Dx, int32_t Dy, int32_t K) { return VignetteDitherAt(4 * Dx + 7 * Dy + K); }

// Rounds to the nearest integer, ties to even, for |V| below 2^22 (adding and removing 1.5 × 2^23
// leaves the float's rounding to do it) without a library call.
inline int32_t RoundToEven(float V) {
  const float shifted = V + 12582912.0f;
  return static_cast<int32_t>(shifted - 12582912.0f);
}
// The same for doubles below 2^51 in magnitude (1.5 × 2^52).
inline int32_t RoundToEven(double V) {
  const double shifted = V + 6755399441055744.0;
  return static_cast<int32_t>(shifted - 6755399441055744.0);
}
// G[j] = Round(256 × (j / 256)^γ), j = 0 … 256, for edge curves 0–3 (γ = 1, 5/6, 2/3, 1/2).
const std::array<int32_t, 257>& EdgeCurveTable(int32_t Curve);
