/*
 * Builds a TTestPlug on the host's services for each EffectTest fixture. It renders interleaved
 * stereo buffers through the plug in place, block by block, and makes reproducible stereo noise.
 */
#include "tests/plugin/EffectFixture.h"

#include <algorithm>
#include <random>


TTestPlugPtr CreateTestPlug(TStandInHost& Host, int64_t Tag) {
  return TTestPlugPtr(new TTestPlug(Tag, Host.Services()));
}

std::vector<float> EffectTest::RenderInPlace(std::vector<float> Block, int32_t BlockFrames) {
  // Two floats make one frame.
  const int32_t frames = static_cast<int32_t>(Block.size() / 2);
  for (int32_t start = 0; start < frames; start += BlockFrames) {
    // The last block is shorter: 1000 frames at 512 render as 512 then 488.
    const int32_t n = std::min(BlockFrames, frames - start);
    Plug->Render(Block.data() + 2 * start, Block.data() + 2 * start, n);
  }
  return Block;
}

void EffectTest::Settle() {
  // 4096 frames of silence, which is eight blocks of 512.
  std::vector<float> silence(2 * 4096, 0.0f);
  RenderInPlace(silence);
}

std::vector<float> StereoNoise(int32_t Frames, uint32_t Seed) {
  std::mt19937 generator(Seed);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  std::vector<float> block(static_cast<size_t>(Frames) * 2);
  for (float& value : block) value = sample(generator);
  return block;
}
