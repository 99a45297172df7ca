#pragma once
// A small LV2 host on lilv for the wrapper's tests: the URID map, a worker the test controls,
// the block-length option, and one instance of the bundle with its ports on plain buffers.

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* StervaneUri = "urn:stervane:pelto-stervane";
inline const std::string BundleFolder = std::string(STERVANE_DIST_DIR) + "/lv2/stervane.lv2/";

class TUridMap {
 public:
  TUridMap();
  LV2_URID Map(const char* Uri);
  LV2_URID_Map* MapFeature() { return &MapData; }
  LV2_URID_Unmap* UnmapFeature() { return &UnmapData; }

 private:
  static LV2_URID MapUri(LV2_URID_Map_Handle Handle, const char* Uri);
  static const char* UnmapUrid(LV2_URID_Unmap_Handle Handle, LV2_URID Urid);
  std::vector<std::string> Uris;
  LV2_URID_Map MapData;
  LV2_URID_Unmap UnmapData;
};

// One lilv world with the build's bundle loaded.
class TLv2World {
 public:
  TLv2World();
  ~TLv2World();
  LilvWorld* World() const { return Handle; }
  const LilvPlugin* Plugin() const { return Stervane; }
  TUridMap& Urids() { return Map; }

 private:
  LilvWorld* Handle;
  const LilvPlugin* Stervane = nullptr;
  TUridMap Map;
};

enum class TWorkerKind {
  None,       // the host offers no worker
  Immediate,  // the work runs inside schedule_work, as a host does when free-wheeling
  Deferred,   // the work waits until the test calls RunPendingWork
};

struct TTestHostOptions {
  TWorkerKind Worker = TWorkerKind::Immediate;
  uint32_t MaxBlockLength = 0;  // 0: no options feature
  bool Map = true;              // offer urid:map
};

// Control values by parameter index: pan, volume, separation, phase, position, inversion.
using TParamValues = std::array<int32_t, 6>;
inline constexpr TParamValues DefaultParams = {0, 256, 0, 0, 1, 0};

class TLv2TestInstance {
 public:
  TLv2TestInstance(TLv2World& World, const TTestHostOptions& Options, double SampleRate = 44100);
  ~TLv2TestInstance();
  TLv2TestInstance(const TLv2TestInstance&) = delete;
  TLv2TestInstance& operator=(const TLv2TestInstance&) = delete;

  LilvInstance* Instance() const { return Handle; }
  void SetParams(const TParamValues& Values);
  TParamValues Params() const;
  void SetPort(const std::string& Symbol, float Value);
  float Port(const std::string& Symbol) const;
  // Runs Frames frames of the interleaved Input from Offset, appending to the interleaved Output.
  void Run(const std::vector<float>& Input, size_t Offset, uint32_t Frames, std::vector<float>& Output);
  void RunPendingWork();
  // Leaves the control ports unconnected, so the instance keeps what it last applied.
  void DisconnectControls();
  size_t PendingWork() const { return Pending.size(); }
  const void* Extension(const char* Uri) const;

 private:
  static LV2_Worker_Status ScheduleWork(LV2_Worker_Schedule_Handle Handle, uint32_t Size,
                                        const void* Data);
  void DoWork(uint32_t Size, const void* Data);

  TLv2World& World;
  TTestHostOptions Options;
  LilvInstance* Handle = nullptr;
  std::array<float, 6> Controls{};
  std::vector<float> InLeft, InRight, OutLeft, OutRight;
  // Kept in place, so scheduling from run() allocates nothing.
  struct TMessage {
    uint32_t Size;
    std::array<uint8_t, 64> Bytes;
  };
  std::vector<TMessage> Pending;
  LV2_Worker_Schedule Schedule{};
  std::array<LV2_Options_Option, 2> BlockOptions{};
  int32_t BlockLength = 0;
  std::vector<LV2_Feature> FeatureData;
  std::vector<const LV2_Feature*> Features;
};

// A test signal: two channels of seeded noise and tones, interleaved.
std::vector<float> TestSignal(size_t Frames);
