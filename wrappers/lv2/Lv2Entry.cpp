// The LV2 entry points: trampolines to TLv2Effect. Nothing thrown inside the wrapper reaches the
// host: an instance that cannot be made is refused, a failed save or restore says so, and each
// failure is reported on stderr.

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "wrappers/lv2/Lv2Effect.h"

namespace {

TLv2Effect* Self(LV2_Handle Instance) { return static_cast<TLv2Effect*>(Instance); }

// Runs Call and gives its result, or Failure after reporting what it threw.
template <typename TResult, typename TCall>
TResult Guarded(const char* What, TResult Failure, TCall&& Call) noexcept {
  try {
    return Call();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stervane.lv2: %s: %s\n", What, error.what());
  }
  return Failure;
}

LV2_Handle Instantiate(const LV2_Descriptor*, double SampleRate, const char* BundlePath,
                       const LV2_Feature* const* Features) {
  return Guarded("cannot create the effect", LV2_Handle{nullptr}, [&]() -> LV2_Handle {
    TLv2Effect::TOptions options;
    // As one folder name ending in "/", to which the bundle's files are appended.
    options.BundleFolder =
        (std::filesystem::path(BundlePath ? BundlePath : "") / "").lexically_normal().string();
    options.SampleRate = SampleRate;
    options.Features = ReadHostFeatures(Features);
    return new TLv2Effect(options);
  });
}

void ConnectPort(LV2_Handle Instance, uint32_t Port, void* Data) {
  Self(Instance)->ConnectPort(Port, Data);
}
void Activate(LV2_Handle Instance) {
  Guarded("cannot activate", false, [&] {
    Self(Instance)->Activate();
    return true;
  });
}
void Run(LV2_Handle Instance, uint32_t Frames) { Self(Instance)->Run(Frames); }
void Cleanup(LV2_Handle Instance) { delete Self(Instance); }

LV2_State_Status Save(LV2_Handle Instance, LV2_State_Store_Function Store, LV2_State_Handle Handle,
                      uint32_t, const LV2_Feature* const*) {
  return Guarded("cannot save the state", LV2_STATE_ERR_UNKNOWN,
                 [&] { return Self(Instance)->Save(Store, Handle); });
}
LV2_State_Status Restore(LV2_Handle Instance, LV2_State_Retrieve_Function Retrieve,
                         LV2_State_Handle Handle, uint32_t, const LV2_Feature* const*) {
  return Guarded("cannot restore the state", LV2_STATE_ERR_UNKNOWN,
                 [&] { return Self(Instance)->Restore(Retrieve, Handle); });
}

const void* ExtensionData(const char* Uri) {
  static const LV2_State_Interface state = {Save, Restore};
  if (std::strcmp(Uri, LV2_STATE__interface) == 0) return &state;
  return nullptr;
}

// Nothing to do on deactivation: the next activation reads the control ports again.
const LV2_Descriptor Descriptor = {STERVANE_LV2_URI, Instantiate, ConnectPort, Activate, Run,
                                   nullptr, Cleanup, ExtensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t Index) {
  return Index == 0 ? &Descriptor : nullptr;
}
