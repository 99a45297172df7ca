/*
 * Tests TBaseDelayLine directly. ElementSize is set before SetLength, which allocates a buffer
 * that starts silent. SwapChannel replaces one channel of interleaved stereo frames with that
 * channel delayed by the length in frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/toolkit/Exceptions.h"
#include "plugin/DSP_Delay.h"
#include "tests/plugin/EffectFixture.h"

namespace {

TEST(DelayLine, EmptyForZeroOrNegativeLength) {
  for (int32_t cells : {0, -1, -100000}) {
    TBaseDelayLine line;
    line.ElementSize = 4;
    line.SetLength(5);
    // A length of zero or below drops the buffer allocated for length 5.
    line.SetLength(cells);
    EXPECT_EQ(line.Buffer, nullptr);
    EXPECT_EQ(line.ByteLength, 0);
  }
}

TEST(DelayLine, DelaysTheChosenChannelAndWrapsAcrossLongBlocks) {
  for (int32_t channel : {0, 1}) {
    for (int32_t cells : {1, 3, 7, 13, 32}) {  // runs shorter and longer than a vector turn
      SCOPED_TRACE(::testing::Message() << "channel " << channel << " cells " << cells);
      TBaseDelayLine line;
      line.ElementSize = 4;
      line.SetLength(cells);
      std::vector<float> block = StereoNoise(40);
      const std::vector<float> in = block;
      // The 40 frames are split into calls of 25 and 15. With 3 cells, output frame 3 carries
      // input frame 0, and frames 0 to 2 are silent.
      line.SwapChannel(block.data(), 25, channel);
      line.SwapChannel(block.data() + 50, 15, channel);
      for (int32_t f = 0; f < 40; ++f) {
        const float expected = f < cells ? 0.0f : in[2 * (f - cells) + channel];
        ASSERT_EQ(block[2 * f + channel], expected) << f;
        ASSERT_EQ(block[2 * f + 1 - channel], in[2 * f + 1 - channel]) << "other channel untouched";
      }
      // After wrapping, Position stays inside the buffer.
      EXPECT_GE(line.Position, line.Buffer);
      EXPECT_LT(line.Position, line.BufferEnd);
    }
  }
}

TEST(DelayLine, SwapKeepsBitPatterns) {
  TBaseDelayLine line;
  line.ElementSize = 4;
  line.SetLength(1);
  const uint32_t patterns[] = {0x7fc00001u, 0x80000000u, 0x00000001u};  // NaN payload, −0, denormal
  std::vector<float> block(6);
  for (int i = 0; i < 3; ++i) std::memcpy(&block[2 * i], &patterns[i], 4);
  std::vector<float> next(6, 0.0f);
  // With a length of 1, each pattern comes out one frame later, and the third one only appears in
  // the next call.
  line.SwapChannel(block.data(), 3, 0);
  line.SwapChannel(next.data(), 1, 0);
  uint32_t bits;
  std::memcpy(&bits, &block[2], 4);
  EXPECT_EQ(bits, patterns[0]);
  std::memcpy(&bits, &block[4], 4);
  EXPECT_EQ(bits, patterns[1]);
  std::memcpy(&bits, &next[0], 4);
  EXPECT_EQ(bits, patterns[2]);
}

TEST(DelayLine, SetLengthRestartsFromSilence) {
  TBaseDelayLine line;
  line.ElementSize = 4;
  line.SetLength(2);
  std::vector<float> block(8, 1.0f);
  line.SwapChannel(block.data(), 4, 0);
  // Setting the same length again still clears what the line held.
  line.SetLength(2);
  std::vector<float> next(4, 0.5f);
  line.SwapChannel(next.data(), 2, 0);
  EXPECT_EQ(next[0], 0.0f);
  EXPECT_EQ(next[2], 0.0f);
}

TEST(DelayLine, RefusesALengthBeyondItsByteCount) {
  TBaseDelayLine line;
  line.ElementSize = 4;
  // A length whose byte count the line cannot hold must throw instead of allocating.
  EXPECT_THROW(line.SetLength(0x40000000), Exception);
}

}  // namespace
