// Each measurement of ours runs beside its anchor in the same program run:
// - a post from another thread dispatched on this one, against a mutex + condition-variable
//   handoff of the same batch;
// - same-thread post, peek and dispatch of 10,000 messages, against std::deque + a direct call;
// - region union and difference of 10-50 rectangles, against the same pixman calls made directly.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "platform/win/WinSysHeadless.h"

namespace {

// The one message CountingProc handles; every other message goes to the default procedure.
constexpr uint32_t Tick = WsWM_APP + 1;
// Messages per cross-thread batch; SameThreadCount is messages per same-thread pass.
constexpr int Batch = 1000;
constexpr int SameThreadCount = 10000;

// The sum of the delivered wParams, added to by both the window procedure and DirectCall, so ours
// and the anchors do the same work; only the consuming thread touches it.
uint64_t Received = 0;

WsLRESULT CountingProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  if (message == Tick) {
    Received += wParam;
    return 0;
  }
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

// The same work the window procedure does, called directly.
void (*volatile DirectCall)(uint64_t) = [](uint64_t value) { Received += value; };

// Registers the class and creates one message window on the first call; both message benchmarks
// post to it.
WsHWND CountingWindow() {
  static WsHWND window = [] {
    WsWNDCLASS windowClass{0, CountingProc, nullptr, "BenchCounter", nullptr};
    WsRegisterClass(&windowClass);
    WsCREATEWINDOW options{};
    options.className = "BenchCounter";
    options.kind = WsKindMessage;
    return WsCreateWindow(&options);
  }();
  return window;
}

// A thread that runs one batch of sends each time it is asked.
class TProducer {
 public:
  // Thread is the last member declared, so it starts only after Send, the lock, the condition
  // variable and the flags are constructed.
  explicit TProducer(std::function<void(int)> send) : Send(std::move(send)), Thread([this] { Run(); }) {}
  // Stop is only checked between batches, so join waits for a batch that is running to finish.
  ~TProducer() {
    {
      std::lock_guard lock(Lock);
      Stop = true;
    }
    Changed.notify_all();
    Thread.join();
  }
  // Each call raises Requested by one and Run runs one batch per step, so a call made while a
  // batch is running queues another.
  void StartBatch() {
    {
      std::lock_guard lock(Lock);
      ++Requested;
    }
    Changed.notify_all();
  }

 private:
  // done counts finished batches: with Requested 3 and done 2, one more batch runs. The sends
  // happen outside the lock, so StartBatch never waits on a batch.
  void Run() {
    uint64_t done = 0;
    for (;;) {
      {
        std::unique_lock lock(Lock);
        Changed.wait(lock, [&] { return Stop || Requested > done; });
        // Stop wins over batches still requested.
        if (Stop) return;
      }
      for (int i = 0; i < Batch; ++i) Send(i);
      ++done;
    }
  }
  std::function<void(int)> Send;
  std::mutex Lock;
  std::condition_variable Changed;
  uint64_t Requested = 0;
  bool Stop = false;
  std::thread Thread;
};

// The consumer takes each value under the mutex, sleeping on the condition variable while the
// queue is empty; the producer notifies once per push.
void BM_CrossThread_Anchor_MutexCondvar(benchmark::State& state) {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<uint64_t> queue;
  TProducer producer([&](int i) {
    {
      std::lock_guard guard(lock);
      queue.push_back(uint64_t(i));
    }
    ready.notify_one();
  });
  for (auto _ : state) {
    producer.StartBatch();
    for (int taken = 0; taken < Batch; ++taken) {
      std::unique_lock guard(lock);
      ready.wait(guard, [&] { return !queue.empty(); });
      const uint64_t value = queue.front();
      queue.pop_front();
      // Unlocking before the work keeps the producer from waiting on it.
      guard.unlock();
      DirectCall(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * Batch);
}
// Real time, because the work is split over two threads and the consumer spends much of it
// waiting.
BENCHMARK(BM_CrossThread_Anchor_MutexCondvar)->UseRealTime();

// The same batch through the window system: the producer thread posts, and this thread blocks in
// WsGetMessage and dispatches each message to CountingProc.
void BM_CrossThread_PostAndDispatch(benchmark::State& state) {
  const WsHWND window = CountingWindow();
  TProducer producer([&](int i) { WsPostMessage(window, Tick, WsWPARAM(i), 0); });
  WsMSG message;
  for (auto _ : state) {
    producer.StartBatch();
    for (int taken = 0; taken < Batch; ++taken) {
      WsGetMessage(&message, nullptr, 0, 0);
      WsDispatchMessage(&message);
    }
  }
  state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_CrossThread_PostAndDispatch)->UseRealTime();

// Fills the deque with 10,000 messages, then drains it, handing each wParam to DirectCall with no
// window or procedure lookup.
void BM_SameThread_Anchor_DequeDirectCall(benchmark::State& state) {
  std::deque<WsMSG> queue;
  for (auto _ : state) {
    for (int i = 0; i < SameThreadCount; ++i) queue.push_back(WsMSG{nullptr, Tick, WsWPARAM(i), 0, 0, {0, 0}, 0});
    while (!queue.empty()) {
      const WsMSG message = queue.front();
      queue.pop_front();
      DirectCall(message.wParam);
    }
  }
  state.SetItemsProcessed(state.iterations() * SameThreadCount);
}
BENCHMARK(BM_SameThread_Anchor_DequeDirectCall);

// Posts all 10,000 first, then peeks and removes until the queue is empty, so any other pending
// message is dispatched in the same loop.
void BM_SameThread_PostPeekDispatch(benchmark::State& state) {
  const WsHWND window = CountingWindow();
  WsMSG message;
  for (auto _ : state) {
    for (int i = 0; i < SameThreadCount; ++i) WsPostMessage(window, Tick, WsWPARAM(i), 0);
    while (WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE)) WsDispatchMessage(&message);
  }
  state.SetItemsProcessed(state.iterations() * SameThreadCount);
}
BENCHMARK(BM_SameThread_PostPeekDispatch);

// Two shapes of n random rectangles each, built both ways.
struct TRegionPair {
  // Seeded with count, so each size gets the same rectangles in both region benchmarks and on
  // every run. Corners lie in 0 … 800 and sides in 8 … 120, so rectangles may overlap.
  explicit TRegionPair(int count) {
    std::mt19937 random{uint32_t(count)};
    std::uniform_int_distribution<int> coordinate(0, 800), size(8, 120);
    std::vector<WsRECT> rects[2];
    for (auto& list : rects)
      for (int i = 0; i < count; ++i) {
        const int x = coordinate(random), y = coordinate(random);
        list.push_back(WsRECT{x, y, x + size(random), y + size(random)});
      }
    for (int side = 0; side < 2; ++side) {
      // Ours is built in one call, the pixman side by one union per rectangle, whose width is
      // right minus left (x 100 with right 150 gives 50); none of this building is timed.
      Ours[side] = WsCreateRgnFromRects(rects[side].data(), uint32_t(count));
      pixman_region32_init(&Direct[side]);
      for (const WsRECT& rect : rects[side])
        pixman_region32_union_rect(&Direct[side], &Direct[side], rect.left, rect.top,
                                   uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top));
    }
    OursOut = WsCreateRectRgn(0, 0, 0, 0);
    pixman_region32_init(&DirectOut);
  }
  // Frees all six regions: the two inputs and the output on each side.
  ~TRegionPair() {
    for (int side = 0; side < 2; ++side) {
      WsDeleteRgn(Ours[side]);
      pixman_region32_fini(&Direct[side]);
    }
    WsDeleteRgn(OursOut);
    pixman_region32_fini(&DirectOut);
  }
  WsHRGN Ours[2], OursOut;
  pixman_region32_t Direct[2], DirectOut;
};

// Union, then difference, into the same output; reading its rectangle count keeps each result
// observable.
void BM_Regions_Anchor_Pixman(benchmark::State& state) {
  TRegionPair pair(int(state.range(0)));
  for (auto _ : state) {
    pixman_region32_union(&pair.DirectOut, &pair.Direct[0], &pair.Direct[1]);
    benchmark::DoNotOptimize(pixman_region32_n_rects(&pair.DirectOut));
    pixman_region32_subtract(&pair.DirectOut, &pair.Direct[0], &pair.Direct[1]);
    benchmark::DoNotOptimize(pixman_region32_n_rects(&pair.DirectOut));
  }
}
BENCHMARK(BM_Regions_Anchor_Pixman)->Arg(10)->Arg(30)->Arg(50);

// Both combines overwrite OursOut; their results are kept observable.
void BM_Regions_UnionAndDifference(benchmark::State& state) {
  TRegionPair pair(int(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(WsCombineRgn(pair.OursOut, pair.Ours[0], pair.Ours[1], WsRGN_OR));
    benchmark::DoNotOptimize(WsCombineRgn(pair.OursOut, pair.Ours[0], pair.Ours[1], WsRGN_DIFF));
  }
}
BENCHMARK(BM_Regions_UnionAndDifference)->Arg(10)->Arg(30)->Arg(50);

}  // namespace
