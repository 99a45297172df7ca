#pragma once
// While a TInterruptGuard lives, an interrupt (Ctrl-C), a termination request or a hang-up only
// marks the program as interrupted; the command stops at its next check and ends cleanly.

#include <csignal>
#include <iterator>

class TInterruptGuard {
 public:
  TInterruptGuard();
  ~TInterruptGuard();
  TInterruptGuard(const TInterruptGuard&) = delete;
  TInterruptGuard& operator=(const TInterruptGuard&) = delete;

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction Previous[std::size(Signals)] {};
};

// True once an interrupt arrived while a guard lived.
bool Interrupted();
