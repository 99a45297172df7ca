#pragma once
// One instance of the effect as an LV2 plug-in. The wrapper is a host of the module: it loads
// Plugins/PeltoPlug_x64.so from its bundle and drives one instance through the binary contract
// only, turning LV2 ports into parameter changes and split channels into interleaved blocks.
//
// Threads. run() applies pan, volume, separation and inversion itself (the module only stores
// numbers for them). Phase offset and position change the delay line, which allocates and takes
// the processing lock: run() sends them to the LV2 worker. A host without a worker gets them
// applied inside run(): such hosts (lv2apply and other offline tools) have no real-time thread
// to protect, and the change still lands on the block it was made for. run() renders only after
// taking the processing lock without waiting; a block that falls inside the module's lock (the
// worker resizing the delay line) comes out as silence.

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "wrappers/lv2/Lv2HostFeatures.h"

// Port indices, in the order of stervane.ttl: four audio ports, then one control port per
// parameter of the module, in the module's parameter order.
enum : uint32_t {
  PortInLeft = 0,
  PortInRight = 1,
  PortOutLeft = 2,
  PortOutRight = 3,
  PortFirstParam = 4,
};
inline constexpr int32_t Lv2ParamCount = 6;
inline constexpr uint32_t PortCount = PortFirstParam + Lv2ParamCount;

// Frames per block when the host does not announce its block length, and the most that is set
// aside whatever it announces; longer blocks are rendered in parts.
inline constexpr uint32_t DefaultBlockFrames = 4096;
inline constexpr uint32_t MaxBlockFrames = 65536;

// The key of the state block in the host's state; its type is atom:Chunk.
inline constexpr const char* StateKeyUri = STERVANE_LV2_URI "#state";

class TLv2Effect {
 public:
  struct TOptions {
    std::string BundleFolder;  // ends in "/"
    double SampleRate = 44100;
    TLv2HostFeatures Features;
  };
  // Raises Exception when the module cannot be loaded or refuses to create an instance.
  explicit TLv2Effect(const TOptions& Options);
  TLv2Effect(const TLv2Effect&) = delete;
  TLv2Effect& operator=(const TLv2Effect&) = delete;

  void ConnectPort(uint32_t Port, void* Data);
  void Activate();
  void Run(uint32_t Frames);

  LV2_Worker_Status Work(uint32_t Size, const void* Data);
  LV2_State_Status Save(LV2_State_Store_Function Store, LV2_State_Handle Handle);
  LV2_State_Status Restore(LV2_State_Retrieve_Function Retrieve, LV2_State_Handle Handle);

 private:
  // A parameter change sent from run() to the worker.
  struct TParamChange {
    int32_t Index;
    int32_t Value;
  };
  enum class TContext { Audio, Anywhere };

  void FollowControlPorts(TContext Context);
  void RenderPart(uint32_t Offset, uint32_t Frames);
  void TakeParamsFromModule();

  TLv2HostFeatures Features;
  TStandInHost Host;
  TPlugModule Module;
  std::unique_ptr<TPlugInstance> Instance;

  std::array<const float*, 2> Inputs{};
  std::array<float*, 2> Outputs{};
  std::array<const float*, Lv2ParamCount> Controls{};
  std::array<std::pair<int32_t, int32_t>, Lv2ParamCount> Ranges{};
  // The value last applied or sent to the worker, per parameter.
  std::array<int32_t, Lv2ParamCount> Requested{};
  std::vector<uint8_t> DefaultState;

  uint32_t BlockFrames = DefaultBlockFrames;
  std::vector<float> Interleaved;  // BlockFrames stereo frames
  LV2_URID StateKey = 0;
  LV2_URID ChunkType = 0;
};
