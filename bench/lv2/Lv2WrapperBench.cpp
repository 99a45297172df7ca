// The LV2 wrapper's own cost: run() on the built bundle through lilv, at rest (the module's mix
// returns at once, so what is left is the wrapper's channel shuffles) and with every stage, next
// to copying the two channels. Run with an empty settings store:
//   STERVANE_REGISTRY=/tmp/none.reg build/bench/lv2/bench_lv2_wrapper

#include <benchmark/benchmark.h>
#include <lilv/lilv.h>

#include <array>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string Bundle = std::string(STERVANE_DIST_DIR) + "/lv2/stervane.lv2/";

struct TChannels {
  explicit TChannels(size_t Frames) : InLeft(Frames), InRight(Frames), OutLeft(Frames), OutRight(Frames) {
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> sample(-1, 1);
    for (size_t i = 0; i < Frames; ++i) {
      InLeft[i] = sample(generator);
      InRight[i] = sample(generator);
    }
  }
  std::vector<float> InLeft, InRight, OutLeft, OutRight;
};

// One instance of the bundle with its six controls at Values.
class TWrapper {
 public:
  TWrapper(const std::array<float, 6>& Values, TChannels& Channels) : Controls(Values) {
    World = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(World, nullptr, Bundle.c_str());
    lilv_world_load_bundle(World, bundle);
    lilv_node_free(bundle);
    LilvNode* uri = lilv_new_uri(World, "urn:stervane:pelto-stervane");
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(World), uri);
    lilv_node_free(uri);
    if (!plugin) throw std::runtime_error("no plug-in in " + Bundle);
    Instance = lilv_plugin_instantiate(plugin, 48000, nullptr);
    if (!Instance) throw std::runtime_error("the plug-in refused to instantiate");
    lilv_instance_connect_port(Instance, 0, Channels.InLeft.data());
    lilv_instance_connect_port(Instance, 1, Channels.InRight.data());
    lilv_instance_connect_port(Instance, 2, Channels.OutLeft.data());
    lilv_instance_connect_port(Instance, 3, Channels.OutRight.data());
    for (uint32_t i = 0; i < 6; ++i) lilv_instance_connect_port(Instance, 4 + i, &Controls[i]);
    lilv_instance_activate(Instance);
  }
  ~TWrapper() {
    lilv_instance_deactivate(Instance);
    lilv_instance_free(Instance);
    lilv_world_free(World);
  }
  LilvInstance* Get() const { return Instance; }

 private:
  std::array<float, 6> Controls;
  LilvWorld* World;
  LilvInstance* Instance;
};

void Report(benchmark::State& State) {
  const auto frames = static_cast<double>(State.iterations() * State.range(0));
  State.counters["ns_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CopyChannels(benchmark::State& State) {
  const auto frames = static_cast<size_t>(State.range(0));
  TChannels channels(frames);
  for (auto _ : State) {
    std::memcpy(channels.OutLeft.data(), channels.InLeft.data(), frames * sizeof(float));
    std::memcpy(channels.OutRight.data(), channels.InRight.data(), frames * sizeof(float));
    benchmark::ClobberMemory();
  }
  Report(State);
}

void RunWrapper(benchmark::State& State, const std::array<float, 6>& Values) {
  const auto frames = static_cast<uint32_t>(State.range(0));
  TChannels channels(frames);
  TWrapper wrapper(Values, channels);
  for (int i = 0; i < 100; ++i) lilv_instance_run(wrapper.Get(), frames);  // past the glide
  for (auto _ : State) {
    lilv_instance_run(wrapper.Get(), frames);
    benchmark::ClobberMemory();
  }
  Report(State);
}

void BM_WrapperAtRest(benchmark::State& State) { RunWrapper(State, {0, 256, 0, 0, 1, 0}); }
// Pan, a wider image and a 10 ms delay before the mix.
void BM_WrapperActive(benchmark::State& State) { RunWrapper(State, {38, 256, -48, 226, 0, 0}); }

BENCHMARK(BM_CopyChannels)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_WrapperAtRest)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_WrapperActive)->Arg(64)->Arg(512)->Arg(4096);

}  // namespace
