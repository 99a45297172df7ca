/*
 * Scales integers with rounding; the product is formed in 64 bits, and the quotient is clamped to
 * the int32 range.
 */
#include "platform/toolkit/Types.h"

#include <cstdlib>

int32_t MulDivRound(int32_t Value, int32_t M, int32_t D) {
  if (D == 0) return Value;
  int64_t product = static_cast<int64_t>(Value) * M;
  // Adding |D| to twice |product| before dividing by 2|D| rounds halves up in magnitude: 3×1/2
  // gives (6+2)/4 = 2, and −3×1/2 gives −2.
  int64_t magnitude = (std::llabs(product) * 2 + std::llabs(D)) / (2 * std::llabs(static_cast<int64_t>(D)));
  bool negative = (product < 0) != (D < 0);
  int64_t result = negative ? -magnitude : magnitude;
  if (result > MaxInt) return MaxInt;
  if (result < -MaxInt - 1) return -MaxInt - 1;
  return static_cast<int32_t>(result);
}
