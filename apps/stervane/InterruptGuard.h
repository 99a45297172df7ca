#pragma once
// While a TInterruptGuard lives, an interrupt (Ctrl-C), a termination request or a hang-up only
// marks the command as interrupted: it stops at its next check and leaves things in order.

#include <csignal>
#include <iterator>

class TInterruptGuard {
 public:
  TInterruptGuard();
  ~TInterruptGuard();
  TInterruptGuard(const TInterruptGuard&) = delete;
  TInterruptGuard& operator=(const TInterruptGuard&) = delete;

  // The signal that came (the last of several), or 0.
  static int Signal();

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction Previous[std::size(Signals)] {};
};
