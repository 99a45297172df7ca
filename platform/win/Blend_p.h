#pragma once
// Premultiplied ARGB arithmetic shared by contexts and composition.
#include <algorithm>
#include <cstdint>

namespace winsys {

inline uint32_t Div255(uint32_t value) { return (value + 128 + ((value + 128) >> 8)) >> 8; }

// Source-over of a premultiplied source, first scaled by alpha / 255, onto a destination.
inline uint32_t Over(uint32_t source, uint32_t destination, uint32_t alpha) {
  const uint32_t sourceAlpha = Div255((source >> 24) * alpha);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t s = Div255(((source >> shift) & 0xFF) * alpha);
    out |= std::min<uint32_t>(255, s + Div255(((destination >> shift) & 0xFF) * (255 - sourceAlpha))) << shift;
  }
  return out;
}

}  // namespace winsys
