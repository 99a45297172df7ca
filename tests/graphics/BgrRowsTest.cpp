// Packing 32-bit rows into 24-bit blue-green-red: every length through the 16-pixel blocks, the
// 4-pixel blocks and the single pixels, against a byte-by-byte copy.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/BgrRows.h"

namespace {

TEST(BgrRows, EveryLengthPacksTheColourBytesAndDropsAlpha) {
  constexpr int32_t Longest = 70;
  std::vector<uint8_t> source(Longest * 4);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
  for (int32_t count = 0; count <= Longest; ++count) {
    // One guard byte beyond the packed row must stay as it was.
    std::vector<uint8_t> packed(count * 3 + 1, 0x7F);
    PackBgr24(source.data(), packed.data(), count);
    std::vector<uint8_t> expected(count * 3 + 1, 0x7F);
    for (int32_t x = 0; x < count; ++x)
      for (int32_t channel = 0; channel < 3; ++channel) expected[x * 3 + channel] = source[x * 4 + channel];
    EXPECT_EQ(packed, expected) << count << " pixels";
  }
}

}  // namespace
