// The live host's period callback (the block gate, the interleaving and the module's Render) next
// to the LV2 wrapper's run() through lilv, on the same blocks in the same run, both at 48 kHz on
// instances of the same module: at rest (the mix returns at once) and active (pan, a wider image
// and a 10 ms delay before the mix). Each iteration times a batch of periods of each, on the
// thread's CPU clock (a machine shared with other work preempts the thread: the wall clock would
// count that too), the two in turns; the counters give the time per period of both and their
// ratio (live / LV2). Run with an empty settings store:
//   STERVANE_REGISTRY=/tmp/none.reg build/bench/live/bench_live_callback

#include <benchmark/benchmark.h>

#include <time.h>

#include <utility>
#include <string>
#include <vector>

#include "apps/stervane/BlockGate.h"
#include "apps/stervane/LiveProcessor.h"
#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "tests/lv2/Lv2TestHost.h"

namespace {

constexpr int Batch = 32;
constexpr TParamValues ActiveParams = {38, 256, -48, 226, 0, 0};

class TLiveHost {
 public:
  explicit TLiveHost(const TParamValues& Values) {
    Plug.Request(PR_SampleRate, 0, 48000);
    for (int32_t i = 0; i < 6; ++i) Plug.ParamOp(i, Values[i], PO_Set);
    Gate.SetRunning(true);
  }
  TLiveProcessor& Processor() { return Live; }

 private:
  TBlockGate Gate;
  TStandInHost Host{[this] {
    TStandInHost::TOptions options;
    options.Gate = &Gate;
    return options;
  }()};
  TPlugModule Module{std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so"};
  TPlugInstance Plug{Module, Host, 1};
  TLiveProcessor Live{Plug, Gate};
};

void Compare(benchmark::State& State, const TParamValues& Values) {
  const auto frames = static_cast<uint32_t>(State.range(0));
  const std::vector<float> signal = TestSignal(frames);
  std::vector<float> inLeft(frames), inRight(frames), outLeft(frames), outRight(frames), lv2Out;
  for (uint32_t i = 0; i < frames; ++i) {
    inLeft[i] = signal[2 * i];
    inRight[i] = signal[2 * i + 1];
  }
  TLv2World world;
  TLv2TestInstance lv2(world, {TWorkerKind::None, frames}, 48000);
  lv2.SetParams(Values);
  lv2.Run(signal, 0, frames, lv2Out);  // connects its buffers of this many frames, used from here on
  TLiveHost live(Values);
  for (int i = 0; i < 100; ++i) {  // past the glide from silence
    live.Processor().Process(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), frames);
    lilv_instance_run(lv2.Instance(), frames);
  }
  // The seconds a batch of Run takes on this thread's CPU clock.
  const auto timed = [](auto&& Run) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    for (int i = 0; i < Batch; ++i) Run();
    benchmark::ClobberMemory();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
  };
  const auto liveRun = [&] {
    live.Processor().Process(inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), frames);
  };
  const auto lv2Run = [&] { lilv_instance_run(lv2.Instance(), frames); };
  double liveSeconds = 0, lv2Seconds = 0;
  bool liveFirst = true;
  for (auto _ : State) {
    double liveTime = 0;
    if (liveFirst) {
      liveTime = timed(liveRun);
      lv2Seconds += timed(lv2Run);
    } else {
      lv2Seconds += timed(lv2Run);
      liveTime = timed(liveRun);
    }
    liveFirst = !liveFirst;
    liveSeconds += liveTime;
    State.SetIterationTime(liveTime);
  }
  const double periods = static_cast<double>(State.iterations()) * Batch;
  State.counters["live_ns"] = liveSeconds / periods * 1e9;
  State.counters["lv2_ns"] = lv2Seconds / periods * 1e9;
  State.counters["ratio"] = liveSeconds / lv2Seconds;
}

BENCHMARK_CAPTURE(Compare, at_rest, DefaultParams)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime();
BENCHMARK_CAPTURE(Compare, active, ActiveParams)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime();

}  // namespace
