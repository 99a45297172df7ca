/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that sets a flag, and restores the previous
 * actions on destruction; Interrupted() reads the flag, which nothing clears.
 */
#include "apps/stervane/Interrupts.h"

namespace {

volatile std::sig_atomic_t InterruptSeen = 0;
void OnInterrupt(int) { InterruptSeen = 1; }

}  // namespace

TInterruptGuard::TInterruptGuard() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &action, &Previous[i]);
}

TInterruptGuard::~TInterruptGuard() {
  for (size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &Previous[i], nullptr);
}

bool Interrupted() { return InterruptSeen != 0; }
