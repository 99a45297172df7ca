/*
 * Renders each audio period through the instance only when the gate admits it; otherwise it zeroes
 * both outputs and counts the block as silent.
 */
#include "apps/stervane/LiveProcessor.h"

#include <algorithm>

#include "platform/host/StereoInterleave.h"

TLiveProcessor::TLiveProcessor(TPlugInstance& Instance, TBlockGate& Gate)
    : Plug(Instance.Object()), Gate(Gate), Block(2 * PartFrames) {}

void TLiveProcessor::Process(const float* InLeft, const float* InRight, float* OutLeft, float* OutRight,
                             uint32_t Frames) {
  if (!Gate.TryBeginBlock()) {
    std::fill_n(OutLeft, Frames, 0.0f);
    std::fill_n(OutRight, Frames, 0.0f);
    Gate.NoteSilentBlock();
    return;
  }
  for (uint32_t done = 0; done < Frames;) {
    // Long periods go in PartFrames chunks so that the preallocated block suffices; for example,
    // 2500 frames go as 1024, 1024 and 452, each rendered in place.
    const uint32_t part = std::min(Frames - done, PartFrames);
    InterleaveStereo(InLeft + done, InRight + done, Block.data(), part);
    Plug->Ops->Render(Plug, Block.data(), Block.data(), static_cast<int32_t>(part));
    DeinterleaveStereo(Block.data(), OutLeft + done, OutRight + done, part);
    done += part;
  }
  Gate.EndBlock();
}
