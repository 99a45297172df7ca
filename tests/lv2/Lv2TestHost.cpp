/*
 * Implements the test host declared in the header: a URID map that numbers URIs as it meets them,
 * a world that loads the built bundle and finds the plug-in, and an instance that offers only the
 * features its options ask for. The instance binds the six control ports to its own Controls array
 * once at construction, so SetParams and SetPort take effect on the next run, while Run connects
 * new audio buffers each call. Work scheduled from run() either runs at once or is copied into a
 * preallocated queue until RunPendingWork.
 */
#include "tests/lv2/Lv2TestHost.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

namespace {

// Port order of the bundle: four audio ports, then the six parameters.
constexpr uint32_t FirstControlPort = 4;

}  // namespace

TUridMap::TUridMap() : MapData{this, MapUri}, UnmapData{this, UnmapUrid} {}

// Linear search; a URID is the list index plus one, so 0 is never handed out. Mapping "a", "b",
// then "a" again gives 1, 2, 1.
LV2_URID TUridMap::Map(const char* Uri) {
  for (size_t i = 0; i < Uris.size(); ++i)
    if (Uris[i] == Uri) return static_cast<LV2_URID>(i + 1);
  Uris.emplace_back(Uri);
  return static_cast<LV2_URID>(Uris.size());
}

LV2_URID TUridMap::MapUri(LV2_URID_Map_Handle Handle, const char* Uri) {
  // The handle is the TUridMap itself, as the constructor stores it in MapData and UnmapData.
  return static_cast<TUridMap*>(Handle)->Map(Uri);
}

const char* TUridMap::UnmapUrid(LV2_URID_Unmap_Handle Handle, LV2_URID Urid) {
  const auto& uris = static_cast<TUridMap*>(Handle)->Uris;
  // URID 0 and any number never handed out give nullptr.
  return Urid >= 1 && Urid <= uris.size() ? uris[Urid - 1].c_str() : nullptr;
}

TLv2World::TLv2World() : Handle(lilv_world_new()) {
  LilvNode* bundle = lilv_new_file_uri(Handle, nullptr, BundleFolder.c_str());
  lilv_world_load_bundle(Handle, bundle);
  lilv_node_free(bundle);
  LilvNode* uri = lilv_new_uri(Handle, StervaneUri);
  Stervane = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(Handle), uri);
  lilv_node_free(uri);
  // Throws if the bundle holds no plug-in with StervaneUri.
  if (!Stervane) throw std::runtime_error("the bundle at " + BundleFolder + " has no " + StervaneUri);
}

TLv2World::~TLv2World() { lilv_world_free(Handle); }

TLv2TestInstance::TLv2TestInstance(TLv2World& World, const TTestHostOptions& Options,
                                   double SampleRate)
    : World(World), Options(Options) {
  // The reserved capacity is the queue's limit: ScheduleWork refuses work once it is reached, so
  // emplace_back never reallocates.
  Pending.reserve(256);
  TUridMap& urids = World.Urids();
  if (Options.Map) FeatureData.push_back({LV2_URID__map, urids.MapFeature()});
  if (Options.Worker != TWorkerKind::None) {
    Schedule = {this, ScheduleWork};
    FeatureData.push_back({LV2_WORKER__schedule, &Schedule});
  }
  if (Options.MaxBlockLength) {
    BlockLength = static_cast<int32_t>(Options.MaxBlockLength);
    BlockOptions[0] = {LV2_OPTIONS_INSTANCE, 0, urids.Map(LV2_BUF_SIZE__maxBlockLength),
                       sizeof BlockLength, urids.Map(LV2_ATOM__Int), &BlockLength};
    // An all-zero entry ends the options list.
    BlockOptions[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    FeatureData.push_back({LV2_OPTIONS__options, BlockOptions.data()});
  }
  // Pointers are taken only after every push to FeatureData, since a later push could move its
  // elements.
  for (const LV2_Feature& feature : FeatureData) Features.push_back(&feature);
  // The feature array must end with nullptr.
  Features.push_back(nullptr);

  Handle = lilv_plugin_instantiate(World.Plugin(), SampleRate, Features.data());
  if (!Handle) throw std::runtime_error("the plug-in refused to instantiate");
  // Controls are connected once, before activation, and stay bound to this fixed array for the
  // instance's life.
  for (uint32_t i = 0; i < Controls.size(); ++i) {
    Controls[i] = static_cast<float>(DefaultParams[i]);
    lilv_instance_connect_port(Handle, FirstControlPort + i, &Controls[i]);
  }
  lilv_instance_activate(Handle);
}

TLv2TestInstance::~TLv2TestInstance() {
  lilv_instance_deactivate(Handle);
  lilv_instance_free(Handle);
}

void TLv2TestInstance::DisconnectControls() {
  for (uint32_t i = 0; i < Controls.size(); ++i)
    lilv_instance_connect_port(Handle, FirstControlPort + i, nullptr);
}

void TLv2TestInstance::SetParams(const TParamValues& Values) {
  for (size_t i = 0; i < Values.size(); ++i) Controls[i] = static_cast<float>(Values[i]);
}

TParamValues TLv2TestInstance::Params() const {
  TParamValues values{};
  // Fractional port values are truncated toward zero.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(Controls[i]);
  return values;
}

static uint32_t ControlIndex(const LilvPlugin* Plugin, LilvWorld* World, const std::string& Symbol) {
  LilvNode* symbol = lilv_new_string(World, Symbol.c_str());
  const LilvPort* port = lilv_plugin_get_port_by_symbol(Plugin, symbol);
  lilv_node_free(symbol);
  if (!port) throw std::runtime_error("no port " + Symbol);
  const uint32_t index = lilv_port_get_index(Plugin, port);
  if (index < FirstControlPort) throw std::runtime_error(Symbol + " is not a control port");
  // Turns a lilv port index into a Controls index; for example index 5 gives 1, and Controls.at
  // throws for an index past the six.
  return index - FirstControlPort;
}

void TLv2TestInstance::SetPort(const std::string& Symbol, float Value) {
  Controls.at(ControlIndex(World.Plugin(), World.World(), Symbol)) = Value;
}

float TLv2TestInstance::Port(const std::string& Symbol) const {
  return Controls.at(ControlIndex(World.Plugin(), World.World(), Symbol));
}

void TLv2TestInstance::Run(const std::vector<float>& Input, size_t Offset, uint32_t Frames,
                           std::vector<float>& Output) {
  // Fresh buffers of exactly the block's length, so a read or write past it shows up under ASan.
  InLeft.assign(Frames, 0.0f);
  InRight.assign(Frames, 0.0f);
  // Outputs start as NaN, so a frame the plug-in leaves unwritten shows in the result.
  OutLeft.assign(Frames, NAN);
  OutRight.assign(Frames, NAN);
  for (uint32_t i = 0; i < Frames; ++i) {
    // Input is interleaved: with Offset 3, frame i = 0 reads left from element 6 and right from
    // element 7.
    InLeft[i] = Input[2 * (Offset + i)];
    InRight[i] = Input[2 * (Offset + i) + 1];
  }
  lilv_instance_connect_port(Handle, 0, InLeft.data());
  lilv_instance_connect_port(Handle, 1, InRight.data());
  lilv_instance_connect_port(Handle, 2, OutLeft.data());
  lilv_instance_connect_port(Handle, 3, OutRight.data());
  lilv_instance_run(Handle, Frames);
  for (uint32_t i = 0; i < Frames; ++i) {
    Output.push_back(OutLeft[i]);
    Output.push_back(OutRight[i]);
  }
}

const void* TLv2TestInstance::Extension(const char* Uri) const {
  return lilv_instance_get_extension_data(Handle, Uri);
}

LV2_Worker_Status TLv2TestInstance::ScheduleWork(LV2_Worker_Schedule_Handle Handle, uint32_t Size,
                                                 const void* Data) {
  auto* self = static_cast<TLv2TestInstance*>(Handle);
  if (self->Options.Worker == TWorkerKind::Immediate) {
    // Immediate mode runs the work inside the schedule call and reports success.
    self->DoWork(Size, Data);
    return LV2_WORKER_SUCCESS;
  }
  // A message over 64 bytes or a full queue gets LV2_WORKER_ERR_NO_SPACE instead of growing
  // storage.
  if (Size > TMessage{}.Bytes.size() || self->Pending.size() == self->Pending.capacity())
    return LV2_WORKER_ERR_NO_SPACE;
  TMessage& message = self->Pending.emplace_back();
  message.Size = Size;
  std::memcpy(message.Bytes.data(), Data, Size);
  return LV2_WORKER_SUCCESS;
}

void TLv2TestInstance::DoWork(uint32_t Size, const void* Data) {
  const auto* worker = static_cast<const LV2_Worker_Interface*>(Extension(LV2_WORKER__interface));
  ASSERT_NE(worker, nullptr);
  // No respond function or handle is passed, and the plug-in's work call is expected to succeed.
  EXPECT_EQ(worker->work(lilv_instance_get_handle(Handle), nullptr, nullptr, Size, Data),
            LV2_WORKER_SUCCESS);
}

void TLv2TestInstance::RunPendingWork() {
  // Runs queued work in scheduling order; clear keeps the capacity for later scheduling.
  for (const TMessage& message : Pending) DoWork(message.Size, message.Bytes.data());
  Pending.clear();
}

std::vector<float> TestSignal(size_t Frames) {
  // The fixed seed makes each call return the same signal for the same Frames.
  std::mt19937 random(20261213);
  std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
  std::vector<float> signal(2 * Frames);
  for (size_t i = 0; i < Frames; ++i) {
    // Each channel is a slow sine plus noise in [-0.25, 0.25], so left stays within ±0.75 and
    // right within ±0.65.
    signal[2 * i] = 0.5f * static_cast<float>(std::sin(0.031 * static_cast<double>(i))) + noise(random);
    signal[2 * i + 1] = 0.4f * static_cast<float>(std::sin(0.017 * static_cast<double>(i))) + noise(random);
  }
  return signal;
}
