#pragma once
// One period of the live host's audio: the two input channels interleaved into a block, rendered
// through the instance's Render, and split into the two outputs. Runs on the audio thread with
// no allocation, no lock, no system call: the block gate decides whether the instance may render
// now, and a period that finds it held goes out silent (counted by the gate).

#include <cstdint>
#include <vector>

#include "apps/stervane/BlockGate.h"
#include "platform/host/PlugModule.h"

class TLiveProcessor {
 public:
  // Longer periods are rendered in parts of this many frames.
  static constexpr uint32_t PartFrames = 1024;

  TLiveProcessor(TPlugInstance& Instance, TBlockGate& Gate);
  void Process(const float* InLeft, const float* InRight, float* OutLeft, float* OutRight, uint32_t Frames);

 private:
  TPlugObject* Plug;
  TBlockGate& Gate;
  std::vector<float> Block;  // PartFrames stereo frames
};
