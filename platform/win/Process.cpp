// The process-wide parts: the backend choice, errors, debug output, thread ids and modules.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"

namespace winsys {
namespace {

std::mutex BackendLock;
std::atomic<TBackend*> ChosenBackend{nullptr};

TBackend* Choose(WsBackend requested) {
  // Choosing X11 opens nothing: the connection waits for the first real window.
  const char* display = std::getenv("DISPLAY");
  // Auto picks X11 only when DISPLAY is set and non-empty; DISPLAY="" or unset gives headless, as
  // does any requested value other than X11 or Auto.
  const bool x11 = requested == WsBackendX11 || (requested == WsBackendAuto && display && *display);
  TBackend& backend = x11 ? X11Backend() : HeadlessBackend();
  SetManualClock(backend.ManualClock());
  return &backend;
}

// Kept per thread, so WsGetLastError reports only failures from the calling thread.
thread_local uint32_t LastError __attribute__((tls_model("initial-exec"))) = 0;

std::mutex DebugLock;
WsDebugSink DebugSink = nullptr;
void* DebugContext = nullptr;

}  // namespace

// Never destroyed: threads and static destructors elsewhere may still post at exit.
TBooks* const TheBooks = new TBooks;

TBackend& Backend() {
  // Fast path once a backend is chosen; otherwise the value is checked again under the lock,
  // because another thread may have chosen meanwhile.
  if (TBackend* chosen = ChosenBackend.load(std::memory_order_acquire)) return *chosen;
  std::lock_guard lock(BackendLock);
  if (!ChosenBackend.load()) {
    const char* headless = std::getenv("STERVANE_HEADLESS");
    // Only the exact string "1" forces headless; any other value falls back to the automatic
    // choice.
    const bool forced = headless && std::strcmp(headless, "1") == 0;
    ChosenBackend.store(Choose(forced ? WsBackendHeadless : WsBackendAuto), std::memory_order_release);
  }
  return *ChosenBackend.load();
}

void Fail(uint32_t error, const char* what) {
  LastError = error;
  char line[160];
  // snprintf cuts an over-long name to fit the 160 bytes, prefix included.
  std::snprintf(line, sizeof line, "WinSys: %s failed (error %u)", what, error);
  DebugLine(line);
}

void DebugLine(const char* line) {
  {
    std::lock_guard lock(DebugLock);
    // Read once on the first debug line; later changes to STERVANE_DEBUG have no effect.
    static const bool toStderr = std::getenv("STERVANE_DEBUG") != nullptr;
    if (DebugSink)
      DebugSink(DebugContext, line);
    else if (toStderr)
      std::fprintf(stderr, "%s\n", line);
  }
  // Runs after DebugLock is released, and this call can be what first chooses the backend.
  Backend().RecordDebugLine(line);
}

}  // namespace winsys

using namespace winsys;

extern "C" {

// Succeeds only while nothing has yet called Backend(); any earlier Fail or debug line already
// fixes the choice.
bool WinSysSelectBackend(WsBackend backend) {
  {
    std::lock_guard lock(BackendLock);
    if (!ChosenBackend.load()) {
      ChosenBackend.store(Choose(backend), std::memory_order_release);
      return true;
    }
  }
  Fail(WsERROR_ALREADY_INITIALIZED, "WinSysSelectBackend");
  return false;
}

WsBackend WinSysGetBackend(void) { return Backend().Kind(); }

bool WinSysOpenDisplay(void) { return Backend().OpenDisplay(); }

WsDisplayStatus WinSysDisplayStatus(void) { return Backend().DisplayStatus(); }

uint32_t WsGetLastError(void) { return LastError; }

void WsSetLastError(uint32_t error) { LastError = error; }

// A thread that hands out its id can be posted to: its queue is made now.
uint32_t WsGetCurrentThreadId(void) { return CurrentQueue().ThreadId; }

// With a null sink, lines go to stderr only when STERVANE_DEBUG is set.
void WsSetDebugSink(WsDebugSink sink, void* context) {
  std::lock_guard lock(DebugLock);
  DebugSink = sink;
  DebugContext = context;
}

void WsOutputDebugString(const char* line) { DebugLine(line ? line : ""); }

WsHINSTANCE WsGetModuleInstance(const void* addressInModule) {
  Dl_info info{};
  // A null or unmapped address fails; otherwise the base address of the loaded object holding it
  // serves as the handle.
  if (!addressInModule || !dladdr(addressInModule, &info)) {
    Fail(WsERROR_INVALID_PARAMETER, "WsGetModuleInstance");
    return nullptr;
  }
  return info.dli_fbase;
}

}  // extern "C"
