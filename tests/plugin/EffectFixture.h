#pragma once
// An effect instance built in-process for a stand-in host, released through its operation table.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/StandInHost.h"
#include "plugin/TestPlug.h"

struct TPlugReleaser {
  void operator()(TTestPlug* Plug) const { Plug->PlugObject()->Ops->ReleaseInstance(Plug->PlugObject()); }
};
using TTestPlugPtr = std::unique_ptr<TTestPlug, TPlugReleaser>;

TTestPlugPtr CreateTestPlug(TStandInHost& Host, int64_t Tag = 7);

class EffectTest : public ::testing::Test {
 protected:
  TStandInHost Host{TStandInHost::TOptions{}};
  TTestPlugPtr Plug = CreateTestPlug(Host);

  void Set(int32_t Index, int32_t Value) { Plug->ParamOp(Index, Value, PO_Set); }
  // Renders Frames frames of Source in blocks of BlockFrames, in place, and returns the result.
  std::vector<float> RenderInPlace(std::vector<float> Block, int32_t BlockFrames = 512);
  // Lets the coefficients reach their targets (the first blocks glide from silence).
  void Settle();
};

// Interleaved stereo noise from a fixed seed.
std::vector<float> StereoNoise(int32_t Frames, uint32_t Seed = 1);
