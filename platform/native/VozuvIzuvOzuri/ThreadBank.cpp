#include "ThreadBank.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Set on the bank's own threads: a stripe that starts a job of its own runs it in place instead
// of waiting for workers that may all be busy waiting themselves.
thread_local bool OnWorker = false;

class TParallelJob final : public IParallelJob {
 public:
  explicit TParallelJob(TThreadBank& Bank) : Bank(Bank) {}
  void Release() override { delete this; }
  int32_t WorkerCount() override { return Bank.WorkerCount(); }
  void Run(TStripeCallback Callback, void* Context, int32_t Count) override { Bank.Run(Callback, Context, Count); }

 private:
  ~TParallelJob() = default;
  TThreadBank& Bank;
};

// STERVANE_THREADS (1 to 32) overrides the hardware's count, so that pictures made with different
// worker counts can be compared; anything else in it is ignored.
int32_t ChooseWorkerCount() {
  if (const char* text = std::getenv("STERVANE_THREADS")) {
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && count >= 1 && count <= 32) return static_cast<int32_t>(count);
  }
  return static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 32u));
}

}  // namespace

// The stripes of one Run call and how many are still running.
struct TThreadBank::TBatch {
  TStripeCallback Callback;
  void* Context;
  int32_t Pending;
  std::condition_variable Done;
};

TThreadBank& TThreadBank::Instance() {
  static TThreadBank Bank;
  return Bank;
}

TThreadBank::TThreadBank() : Workers(ChooseWorkerCount()) {}

TThreadBank::~TThreadBank() {
  {
    std::lock_guard Guard(Lock);
    Stopping = true;
  }
  Wake.notify_all();
  for (std::thread& Thread : Threads) Thread.join();
}

IParallelJob* TThreadBank::CreateJob() { return new TParallelJob(*this); }

void TThreadBank::Start() {
  if (!Threads.empty()) return;
  Threads.reserve(Workers);
  for (int32_t Index = 0; Index < Workers; ++Index) Threads.emplace_back([this] { Work(); });
}

void TThreadBank::Run(TStripeCallback Callback, void* Context, int32_t Count) {
  if (Callback == nullptr || Count <= 0) return;
  if (OnWorker) {
    for (int32_t Index = 0; Index < Count; ++Index) Callback(Context, Index);
    return;
  }
  TBatch Batch{Callback, Context, Count, {}};
  std::unique_lock Guard(Lock);
  Start();
  for (int32_t Index = 0; Index < Count; ++Index) Tasks.push_back({&Batch, Index});
  Wake.notify_all();
  Batch.Done.wait(Guard, [&] { return Batch.Pending == 0; });
}

void TThreadBank::Work() {
  OnWorker = true;
  std::unique_lock Guard(Lock);
  while (true) {
    Wake.wait(Guard, [this] { return Stopping || !Tasks.empty(); });
    if (Tasks.empty()) return;  // stopping, and nothing left to do
    const TTask Task = Tasks.front();
    Tasks.pop_front();
    Guard.unlock();
    Task.Batch->Callback(Task.Batch->Context, Task.Index);
    Guard.lock();
    if (--Task.Batch->Pending == 0) Task.Batch->Done.notify_all();
  }
}
