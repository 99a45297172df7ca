/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that records the signal's number, and
 * restores the previous actions on destruction; Signal() reads the last number caught.
 */
#include "apps/stervane/InterruptGuard.h"

namespace {

volatile std::sig_atomic_t Caught = 0;
void OnSignal(int Number) { Caught = Number; }

}  // namespace

TInterruptGuard::TInterruptGuard() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &action, &Previous[i]);
}

TInterruptGuard::~TInterruptGuard() {
  for (size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &Previous[i], nullptr);
}

int TInterruptGuard::Signal() { return Caught; }
