// The shared thread bank runs every stripe of a job exactly once, on its workers, and returns
// only when all of them are done.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "FontCacheLibrary.h"

namespace {

// Each stripe index has its own atomic counter, and a mutex-guarded set records every thread that
// ran a stripe. Run is the plain callback, and its context is the TStripes itself.
struct TStripes {
  std::vector<std::atomic<int>> Calls;
  std::mutex Lock;
  std::set<std::thread::id> Threads;
  // The counters are sized once here, because atomics cannot be moved when a vector grows.
  explicit TStripes(int Count) : Calls(Count) {}
  static void Run(void* Context, int32_t Index) {
    auto* Self = static_cast<TStripes*>(Context);
    Self->Calls[Index].fetch_add(1);
    // Workers insert concurrently, so the set needs the lock while the counters do not.
    std::lock_guard Guard(Self->Lock);
    Self->Threads.insert(std::this_thread::get_id());
  }
};

class ThreadBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If this assertion fails, SetUp returns with Job still null, which TearDown checks.
    ASSERT_NE(FontCache().AcquireSharedThreadBank, nullptr);
    Job = FontCache().AcquireSharedThreadBank()->CreateJob();
  }
  void TearDown() override {
    if (Job != nullptr) Job->Release();
  }
  IParallelJob* Job = nullptr;
};

TEST_F(ThreadBankTest, EveryStripeRunsExactlyOnceOnTheWorkers) {
  ASSERT_GE(Job->WorkerCount(), 1);
  // Counts cover empty, one, exactly one per worker, an odd count, and far more stripes than
  // workers.
  for (int Count : {0, 1, Job->WorkerCount(), 7, 1000}) {
    SCOPED_TRACE(Count);
    TStripes Stripes(Count);
    Job->Run(&TStripes::Run, &Stripes, Count);
    for (int Index = 0; Index < Count; ++Index) ASSERT_EQ(Stripes.Calls[Index].load(), 1) << Index;
    // No stripe may run on the calling thread.
    EXPECT_EQ(Stripes.Threads.count(std::this_thread::get_id()), 0u) << "the caller only waits";
  }
}

TEST_F(ThreadBankTest, TheBankIsSharedAndJobsRunSideBySide) {
  EXPECT_EQ(FontCache().AcquireSharedThreadBank(), FontCache().AcquireSharedThreadBank());
  std::vector<std::thread> Callers;
  std::atomic<int> Failures{0};
  for (int Caller = 0; Caller < 4; ++Caller)
    Callers.emplace_back([&] {
      IParallelJob* Own = FontCache().AcquireSharedThreadBank()->CreateJob();
      for (int Round = 0; Round < 50; ++Round) {
        TStripes Stripes(16);
        Own->Run(&TStripes::Run, &Stripes, 16);
        // Counts every stripe that did not run exactly once.
        for (auto& Calls : Stripes.Calls) Failures += Calls.load() != 1;
      }
      Own->Release();
    });
  for (std::thread& Caller : Callers) Caller.join();
  EXPECT_EQ(Failures.load(), 0);
}

TEST_F(ThreadBankTest, AStripeMayRunAJobOfItsOwn) {
  struct TNested {
    IParallelJob* Job;
    std::atomic<int> Inner{0};
    static void Outer(void* Context, int32_t) {
      auto* Self = static_cast<TNested*>(Context);
      Self->Job->Run([](void* Inner, int32_t) { static_cast<std::atomic<int>*>(Inner)->fetch_add(1); },
                     &Self->Inner, 3);
    }
  } Nested{Job};
  // Each of the W + 2 outer stripes runs 3 inner stripes on the same job, so 4 workers give 3 × 6
  // = 18 calls.
  Job->Run(&TNested::Outer, &Nested, Job->WorkerCount() + 2);
  EXPECT_EQ(Nested.Inner.load(), 3 * (Job->WorkerCount() + 2));
}

}  // namespace
