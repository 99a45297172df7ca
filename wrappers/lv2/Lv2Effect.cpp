#include "wrappers/lv2/Lv2Effect.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <thread>

#include "platform/toolkit/Exceptions.h"
#include "wrappers/lv2/BundleEngine.h"

namespace {

constexpr const char* ModuleInBundle = "Plugins/PeltoPlug_x64.so";

// The parameters that change the delay line: phase offset and position.
constexpr int32_t PhaseParam = 3;
constexpr int32_t PositionParam = 4;
bool ResizesDelayLine(int32_t Index) { return Index == PhaseParam || Index == PositionParam; }

// Makes the bundle the module's host environment, then names the module inside it.
std::string InstallInBundle(const std::string& BundleFolder) {
  try {
    RecordBundleEngine(BundleFolder + STERVANE_LV2_BINARY);
  } catch (const Exception& error) {
    // The host program's folders may still lead the module to its libraries: try all the same.
    std::fprintf(stderr, "stervane.lv2: %s\n", error.what());
  }
  return BundleFolder + ModuleInBundle;
}

TStandInHost::TOptions HostOptions(const std::string& BundleFolder) {
  TStandInHost::TOptions options;
  options.LanguageFolder = BundleFolder + "Shared/Lang";
  options.InstanceText = "stervane.lv2";
  return options;
}

int64_t NextTag() {
  static std::atomic<int64_t> tags{0};
  return ++tags;
}

}  // namespace

TLv2Effect::TLv2Effect(const TOptions& Options)
    : Features(Options.Features),
      Host(HostOptions(Options.BundleFolder)),
      Module(InstallInBundle(Options.BundleFolder)) {
  Instance = std::make_unique<TPlugInstance>(Module, Host, NextTag());
  if (Instance->ParamCount() < Lv2ParamCount)
    throw Exception("The module has fewer parameters than the bundle's ports");
  // Before any parameter is set, so the delay length is computed at the host's rate.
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
  FollowControlPorts(TContext::Anywhere);
  // An activation starts without history: setting the phase offset again empties the delay
  // line, which may still hold what came before a deactivation.
  Instance->ParamOp(PhaseParam, Requested[PhaseParam], PO_Set);
}

void TLv2Effect::Run(uint32_t Frames) {
  FollowControlPorts(TContext::Audio);
  for (uint32_t done = 0; done < Frames;) {
    const uint32_t part = std::min(Frames - done, BlockFrames);
    RenderPart(done, part);
    done += part;
  }
}

void TLv2Effect::RenderPart(uint32_t Offset, uint32_t Frames) {
  float* block = Interleaved.data();
  const float* left = Inputs[0] + Offset;
  const float* right = Inputs[1] + Offset;
  for (uint32_t i = 0; i < Frames; ++i) {
    block[2 * i] = left[i];
    block[2 * i + 1] = right[i];
  }
  TPlugObject* plug = Instance->Object();
  const bool rendered = Host.TryWhileNotLocked(
      [&] { plug->Ops->Render(plug, block, block, static_cast<int32_t>(Frames)); });
  // Inside the module's lock the delay line is being resized: this part is silent.
  if (!rendered) std::fill_n(block, 2 * Frames, 0.0f);
  float* outLeft = Outputs[0] + Offset;
  float* outRight = Outputs[1] + Offset;
  for (uint32_t i = 0; i < Frames; ++i) {
    outLeft[i] = block[2 * i];
    outRight[i] = block[2 * i + 1];
  }
}

void TLv2Effect::FollowControlPorts(TContext Context) {
  for (int32_t i = 0; i < Lv2ParamCount; ++i) {
    if (!Controls[i] || !std::isfinite(*Controls[i])) continue;
    const auto [min, max] = Ranges[i];
    const float clamped = std::clamp(*Controls[i], static_cast<float>(min), static_cast<float>(max));
    const auto value = static_cast<int32_t>(std::nearbyint(clamped));
    if (value == Requested[i]) continue;
    if (Context == TContext::Audio && ResizesDelayLine(i) && Features.Schedule) {
      const TParamChange change{i, value};
      // A full queue leaves the change to the next block.
      if (Features.Schedule->schedule_work(Features.Schedule->handle, sizeof change, &change) !=
          LV2_WORKER_SUCCESS)
        continue;
    } else {
      Instance->ParamOp(i, value, PO_Set);
    }
    Requested[i] = value;
  }
}

LV2_Worker_Status TLv2Effect::Work(uint32_t Size, const void* Data) {
  if (Size != sizeof(TParamChange) || !Data) return LV2_WORKER_ERR_UNKNOWN;
  TParamChange change;
  std::memcpy(&change, Data, sizeof change);
  // The lock is taken without waiting and tried again after a pause: as nobody ever sleeps on
  // it, run() releasing it never has to wake a thread, which would be a system call. Inside,
  // the module's own LockProcessing re-enters it.
  while (!Host.TryWhileNotLocked([&] { Instance->ParamOp(change.Index, change.Value, PO_Set); }))
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  return LV2_WORKER_SUCCESS;
}

LV2_State_Status TLv2Effect::Save(LV2_State_Store_Function Store, LV2_State_Handle Handle) {
  if (!StateKey) return LV2_STATE_ERR_NO_FEATURE;
  const std::vector<uint8_t> block = Instance->SaveState();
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
  for (int32_t i = 0; i < Lv2ParamCount; ++i) Requested[i] = Instance->Get(i);
}
