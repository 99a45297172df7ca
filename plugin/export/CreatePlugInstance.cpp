// The module's one exported symbol, and the framework's lifetime: started when the module is
// loaded, stopped when it is unloaded.
#include <cstdio>
#include <exception>

#include "framework/QuickFramework.h"
#include "plugin/PeltoPlugEntry.h"

namespace {

// Nothing may unwind into the host's loader.
struct TFrameworkLifetime {
  TFrameworkLifetime() {
    try {
      StartFramework();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "Stervane: the framework could not start: %s\n", error.what());
    }
  }
  ~TFrameworkLifetime() {
    try {
      StopFramework();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "Stervane: the framework could not stop: %s\n", error.what());
    }
  }
} FrameworkLifetime;

}  // namespace

extern "C" __attribute__((visibility("default"))) TPlugObject* CreatePlugInstance(
    THostServices* Host, int64_t Tag) {
  return CreatePeltoPlug(Host, Tag);
}
