// The wrapper's channel shuffles: every length (whole vectors and every remainder), buffers that
// start anywhere, bit patterns kept, and nothing written past the frames asked for.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/host/StereoInterleave.h"

namespace {

constexpr uint32_t Guard = 0x7FA5A5A5;  // a NaN pattern no test value has

// Distinct bit patterns, NaN payloads and a signalling NaN among them.
float Pattern(uint32_t Index, uint32_t Channel) {
  const uint32_t bits = Index % 7 == 3 ? 0x7F800001u + Index : 0x3F000000u + 2 * Index + Channel;
  return std::bit_cast<float>(bits);
}

TEST(StereoInterleaveTest, RoundTripKeepsBitsAndStaysInsideTheBlock) {
  for (uint32_t frames : {0u, 1u, 3u, 4u, 5u, 8u, 11u, 1001u}) {
    for (uint32_t shift : {0u, 1u, 3u}) {
      SCOPED_TRACE(testing::Message() << frames << " frames, shifted by " << shift);
      std::vector<float> left(shift + frames + 1, std::bit_cast<float>(Guard));
      std::vector<float> right = left;
      for (uint32_t i = 0; i < frames; ++i) {
        left[shift + i] = Pattern(i, 0);
        right[shift + i] = Pattern(i, 1);
      }
      std::vector<float> block(shift + 2 * frames + 1, std::bit_cast<float>(Guard));
      InterleaveStereo(left.data() + shift, right.data() + shift, block.data() + shift, frames);
      for (uint32_t i = 0; i < frames; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(block[shift + 2 * i]), std::bit_cast<uint32_t>(Pattern(i, 0)));
        ASSERT_EQ(std::bit_cast<uint32_t>(block[shift + 2 * i + 1]), std::bit_cast<uint32_t>(Pattern(i, 1)));
      }
      EXPECT_EQ(std::bit_cast<uint32_t>(block.back()), Guard);

      std::vector<float> outLeft(shift + frames + 1, std::bit_cast<float>(Guard));
      std::vector<float> outRight = outLeft;
      DeinterleaveStereo(block.data() + shift, outLeft.data() + shift, outRight.data() + shift, frames);
      for (size_t i = 0; i < outLeft.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(outLeft[i]), std::bit_cast<uint32_t>(left[i])) << i;
        ASSERT_EQ(std::bit_cast<uint32_t>(outRight[i]), std::bit_cast<uint32_t>(right[i])) << i;
      }
    }
  }
}

}  // namespace
