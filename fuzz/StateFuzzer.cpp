// The state block a host hands back: any bytes through the operation table and an IStream, then
// a few rendered blocks. Nothing may crash, the output must stay finite and the instance's memory
// bounded (libFuzzer's memory limits), and a whole block must save back as it was loaded.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/QuickFramework.h"
#include "platform/com/MemoryStream.h"
#include "platform/host/StandInHost.h"
#include "plugin/TestPlug.h"

namespace {

constexpr int32_t BlockFrames = 256, Blocks = 4;
constexpr size_t StateBytes = 24;

std::vector<float> Noise() {
  std::vector<float> block(2 * BlockFrames);
  uint32_t state = 12345;
  for (float& sample : block) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
  }
  return block;
}

}  // namespace

// The framework runs for the whole program, as it does while the module is loaded: an instance
// makes its editor form at construction.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFramework();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TStandInHost host{TStandInHost::TOptions{}};
  static const std::vector<float> input = Noise();
  TPlugObject* plug = (new TTestPlug(7, host.Services()))->PlugObject();
  const TPlugOps& ops = *plug->Ops;
  TMemoryStream stream(std::vector<uint8_t>(Data, Data + Size));
  ops.ExchangeState(plug, stream.Stream(), 0);
  std::vector<float> output(input.size());
  for (int32_t block = 0; block < Blocks; ++block) {
    ops.Render(plug, input.data(), output.data(), BlockFrames);
    for (float sample : output)
      if (!std::isfinite(sample)) std::abort();
  }
  if (Size >= StateBytes) {
    TMemoryStream saved;
    ops.ExchangeState(plug, saved.Stream(), 1);
    if (saved.Data().size() != StateBytes || std::memcmp(saved.Data().data(), Data, StateBytes) != 0) std::abort();
  }
  ops.ReleaseInstance(plug);
  return 0;
}
