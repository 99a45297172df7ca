#include "wrappers/lv2/Lv2Effect.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/toolkit/Exceptions.h"
#include "wrappers/lv2/Lv2Bundle.h"
#include "platform/host/StereoInterleave.h"

namespace {

constexpr int32_t PhaseParam = 3;

TStandInHost::TOptions HostOptions(const std::string& BundleFolder) {
  TStandInHost::TOptions options = BundleHostOptions(BundleFolder);
  // The wrapper never renders while it changes the instance (see Lv2Effect.h).
  options.RenderingExcludedByCaller = true;
  return options;
}

}  // namespace

TLv2Effect::TLv2Effect(const TOptions& Options)
    : Features(Options.Features),
      Host(HostOptions(Options.BundleFolder)),
      Module(Options.BundleFolder + ModuleInBundle) {
  Instance = std::make_unique<TPlugInstance>(Module, Host, NextInstanceTag());
  if (Instance->ParamCount() < Lv2ParamCount)
    throw Exception("The module has fewer parameters than the bundle's ports");
  // Before any parameter is set, so the delay length is computed at the host's rate and the
  // memory for the longest delay at that rate is set aside here, not in run().
  Instance->Request(PR_SampleRate, 0, static_cast<intptr_t>(std::lround(Options.SampleRate)));
  for (int32_t i = 0; i < Lv2ParamCount; ++i) Ranges[i] = Instance->Range(i);
  TakeParamsFromModule();
  DefaultState = Instance->SaveState();

  if (Features.MaxBlockLength) BlockFrames = std::min(*Features.MaxBlockLength, MaxBlockFrames);
  Interleaved.assign(static_cast<size_t>(BlockFrames) * 2, 0.0f);
  if (Features.Map) {
    StateKey = Features.Map->map(Features.Map->handle, StateKeyUri);
    ChunkType = Features.Map->map(Features.Map->handle, LV2_ATOM__Chunk);
  }
}

void TLv2Effect::ConnectPort(uint32_t Port, void* Data) {
  if (Port == PortInLeft || Port == PortInRight)
    Inputs[Port - PortInLeft] = static_cast<const float*>(Data);
  else if (Port == PortOutLeft || Port == PortOutRight)
    Outputs[Port - PortOutLeft] = static_cast<float*>(Data);
  else if (Port >= PortFirstParam && Port < PortCount)
    Controls[Port - PortFirstParam] = static_cast<const float*>(Data);
}

void TLv2Effect::Activate() {
  FollowControlPorts();
  // An activation starts without history: setting the phase offset again empties the delay
  // line, which may still hold what came before a deactivation.
  Instance->ParamOp(PhaseParam, Applied[PhaseParam], PO_Set);
}

void TLv2Effect::Run(uint32_t Frames) {
  FollowControlPorts();
  for (uint32_t done = 0; done < Frames;) {
    const uint32_t part = std::min(Frames - done, BlockFrames);
    RenderPart(done, part);
    done += part;
  }
}

void TLv2Effect::RenderPart(uint32_t Offset, uint32_t Frames) {
  float* block = Interleaved.data();
  InterleaveStereo(Inputs[0] + Offset, Inputs[1] + Offset, block, Frames);
  TPlugObject* plug = Instance->Object();
  plug->Ops->Render(plug, block, block, static_cast<int32_t>(Frames));
  DeinterleaveStereo(block, Outputs[0] + Offset, Outputs[1] + Offset, Frames);
}

std::optional<int32_t> TLv2Effect::PortValue(int32_t Index) const {
  if (!Controls[Index]) return std::nullopt;
  const float value = *Controls[Index];
  if (!std::isfinite(value)) return std::nullopt;
  const auto [min, max] = Ranges[Index];
  return static_cast<int32_t>(
      std::nearbyint(std::clamp(value, static_cast<float>(min), static_cast<float>(max))));
}

void TLv2Effect::FollowControlPorts() {
  for (int32_t i = 0; i < Lv2ParamCount; ++i) {
    const std::optional<int32_t> value = PortValue(i);
    if (!value || *value == Applied[i]) continue;
    Instance->ParamOp(i, *value, PO_Set);
    Applied[i] = *value;
  }
}

LV2_State_Status TLv2Effect::Save(LV2_State_Store_Function Store, LV2_State_Handle Handle) {
  if (!StateKey) return LV2_STATE_ERR_NO_FEATURE;
  // The ports say what the instance is, even before run() has applied them; a port that is not
  // connected leaves the module's value.
  std::vector<uint8_t> block = Instance->SaveState();
  for (int32_t i = 0; i < Lv2ParamCount; ++i) {
    const std::optional<int32_t> value = PortValue(i);
    if (value && block.size() >= sizeof(int32_t) * (i + 1))
      std::memcpy(block.data() + sizeof(int32_t) * i, &*value, sizeof(int32_t));
  }
  return Store(Handle, StateKey, block.data(), block.size(), ChunkType,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status TLv2Effect::Restore(LV2_State_Retrieve_Function Retrieve,
                                     LV2_State_Handle Handle) {
  if (!StateKey) return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0, flags = 0;
  const void* value = Retrieve(Handle, StateKey, &size, &type, &flags);
  if (!value) {
    // A state without our block resets the instance.
    Instance->LoadState(DefaultState);
  } else {
    if (type != ChunkType) return LV2_STATE_ERR_BAD_TYPE;
    Instance->LoadState(std::span(static_cast<const uint8_t*>(value), size));
  }
  TakeParamsFromModule();
  return LV2_STATE_SUCCESS;
}

void TLv2Effect::TakeParamsFromModule() {
  for (int32_t i = 0; i < Lv2ParamCount; ++i) Applied[i] = Instance->Get(i);
}
