#pragma once
// The shared thread bank: a fixed set of worker threads, started on first use, that run the
// stripes of parallel jobs. A job hands its stripes to the bank and waits for exactly those.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "FontCacheAbi.h"

class TThreadBank final : public IThreadBank {
 public:
  static TThreadBank& Instance();
  ~TThreadBank();

  IParallelJob* CreateJob() override;

  int32_t WorkerCount() const { return Workers; }
  void Run(TStripeCallback Callback, void* Context, int32_t Count);

 private:
  struct TBatch;
  struct TTask {
    TBatch* Batch;
    int32_t Index;
  };

  TThreadBank();
  void Start();
  void Work();

  const int32_t Workers;
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<TTask> Tasks;
  std::vector<std::thread> Threads;
  bool Stopping = false;
};
