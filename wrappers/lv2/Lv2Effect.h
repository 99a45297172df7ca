#pragma once
// One instance of the effect as an LV2 plug-in. The wrapper is a host of the module: it loads
// Plugins/PeltoPlug_x64.so from its bundle and drives one instance through the binary contract
// only, turning LV2 ports into parameter changes and split channels into interleaved blocks.
//
// Threads. Everything that changes the instance happens in run(), just before the block it is
// for, or in the functions LV2 never calls beside run() (instantiate, activate, restore): the
// module is never asked to render while it changes, so the processing lock it takes around a
// change of its delay line is only counted (the stand-in host's lock-free mode) and no block is
// ever left out. The module keeps memory for the longest delay at the host's rate, so a change
// of the phase offset or position in run() allocates nothing; it costs the zero fill of the new
// delay line. No worker is needed, so no queued job can outlive a newer setting. save() may run
// beside run(): it reads the ports, which say what the instance is about to be.

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "wrappers/lv2/Lv2HostFeatures.h"
#include "wrappers/lv2/Lv2Ports.h"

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

  LV2_State_Status Save(LV2_State_Store_Function Store, LV2_State_Handle Handle);
  LV2_State_Status Restore(LV2_State_Retrieve_Function Retrieve, LV2_State_Handle Handle);

 private:
  // The whole number a connected control port asks for, within the parameter's range; none
  // when the port is not connected or holds no number.
  std::optional<int32_t> PortValue(int32_t Index) const;
  void FollowControlPorts();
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
  // The value last applied, per parameter.
  std::array<int32_t, Lv2ParamCount> Applied{};
  std::vector<uint8_t> DefaultState;

  uint32_t BlockFrames = DefaultBlockFrames;
  std::vector<float> Interleaved;  // BlockFrames stereo frames
  LV2_URID StateKey = 0;
  LV2_URID ChunkType = 0;
};
