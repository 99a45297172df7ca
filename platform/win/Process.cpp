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
TBackend* ChosenBackend = nullptr;

TBackend* Choose(WsBackend requested) {
  // Until the X11 backend joins, every choice lands on headless; asking for X11 fails.
  (void)requested;
  TBackend& backend = HeadlessBackend();
  SetManualClock(backend.ManualClock());
  return &backend;
}

thread_local uint32_t LastError = 0;

std::mutex DebugLock;
WsDebugSink DebugSink = nullptr;
void* DebugContext = nullptr;

}  // namespace

TBooks& Books() {
  // Never destroyed: threads and static destructors elsewhere may still post at exit.
  static TBooks* books = new TBooks;
  return *books;
}

TBackend& Backend() {
  std::lock_guard lock(BackendLock);
  if (!ChosenBackend) {
    const char* headless = std::getenv("STERVANE_HEADLESS");
    const bool forced = headless && std::strcmp(headless, "1") == 0;
    ChosenBackend = Choose(forced ? WsBackendHeadless : WsBackendAuto);
  }
  return *ChosenBackend;
}

uint32_t CurrentThreadId() {
  static std::atomic<uint32_t> next{1};
  thread_local const uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
  return id;
}

void Fail(uint32_t error, const char* what) {
  LastError = error;
  char line[160];
  std::snprintf(line, sizeof line, "WinSys: %s failed (error %u)", what, error);
  DebugLine(line);
}

void DebugLine(const char* line) {
  {
    std::lock_guard lock(DebugLock);
    if (DebugSink)
      DebugSink(DebugContext, line);
    else
      std::fprintf(stderr, "%s\n", line);
  }
  Backend().DebugLine(line);
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WinSysSelectBackend(WsBackend backend) {
  {
    std::lock_guard lock(BackendLock);
    if (!ChosenBackend && backend != WsBackendX11) {
      ChosenBackend = Choose(backend);
      return true;
    }
  }
  Fail(backend == WsBackendX11 ? WsERROR_NOT_SUPPORTED : WsERROR_ALREADY_INITIALIZED,
       "WinSysSelectBackend");
  return false;
}

WsBackend WinSysGetBackend(void) { return Backend().Kind(); }

bool WinSysOpenDisplay(void) { return Backend().OpenDisplay(); }

uint32_t WsGetLastError(void) { return LastError; }

void WsSetLastError(uint32_t error) { LastError = error; }

uint32_t WsGetCurrentThreadId(void) { return CurrentThreadId(); }

void WsSetDebugSink(WsDebugSink sink, void* context) {
  std::lock_guard lock(DebugLock);
  DebugSink = sink;
  DebugContext = context;
}

void WsOutputDebugString(const char* line) { DebugLine(line ? line : ""); }

WsHINSTANCE WsGetModuleInstance(const void* addressInModule) {
  Dl_info info{};
  if (!addressInModule || !dladdr(addressInModule, &info)) {
    Fail(WsERROR_INVALID_PARAMETER, "WsGetModuleInstance");
    return nullptr;
  }
  return info.dli_fbase;
}

}  // extern "C"
