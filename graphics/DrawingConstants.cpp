/*
 * Defines the quarter-circle corner factor and builds, once on first use, four 257-entry edge
 * curve tables, one per gamma.
 */
#include "graphics/DrawingConstants.h"

#include <cmath>

const double CornerKappa = 1 - (std::sqrt(2.0) - 1) * 4 / 3;

const std::array<int32_t, 257>& EdgeCurveTable(int32_t Curve) {
  static const auto tables = [] {
    std::array<std::array<int32_t, 257>, 4> result{};
    const double gamma[4] = {1.0, 0.8333333333333334, 0.6666666666666666, 0.5};
    for (int c = 0; c < 4; ++c)
      for (int j = 0; j <= 256; ++j)
        result[c][j] = static_cast<int32_t>(std::nearbyint(256 * std::pow(j / 256.0, gamma[c])));
    return result;
  }();
  // Curve & 3 maps any value to a table; 5 selects table 1.
  return tables[static_cast<size_t>(Curve & 3)];
}
