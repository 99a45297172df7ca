/*
 * Binds the font cache library lazily, with one mutex guarding the shared TBinding. The first
 * FontCacheProcs call loads the library and resolves five exports. If the load fails or any export
 * is missing, the library is closed, the failure goes once to stderr, and later calls return null
 * without retrying. ReleaseFontCache unloads the library only when no fonts are in use, and it
 * clears the state so the next call loads afresh.
 */
#include "graphics/FontCacheBinding.h"

#include "graphics/NativeServices.h"
#include "platform/toolkit/Exceptions.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace {

struct TBinding {
  std::mutex Mutex;
  // Set before loading, so a failed attempt is not repeated on later calls.
  bool Tried = false;
  void* Library = nullptr;
  TFontCacheProcs Procs{};
};

TBinding& Binding() {
  static TBinding binding;
  return binding;
}

template <typename T>
T Export(void* Library, const char* Name) {
  return reinterpret_cast<T>(dlsym(Library, Name));
}

void* LoadFontCacheLibrary() {
  try {
    return LoadNativeLibrary("VozuvIzuvOzuri", true, "");
  } catch (const Exception&) {
    // No shared folder: the library cannot be anywhere we look.
    return nullptr;
  }
}

// This platform has no message boxes yet, so the message and its caption go to stderr.
void ReportMissingLibrary() {
  std::fprintf(stderr, "Failed to load VozuvIzuvOzuri: VozuvIzuvOzuri DLL not found!\n");
}

}  // namespace

const TFontCacheProcs* FontCacheProcs() {
  TBinding& binding = Binding();
  std::lock_guard lock(binding.Mutex);
  if (!binding.Tried) {
    binding.Tried = true;
    binding.Library = LoadFontCacheLibrary();
    if (binding.Library) {
      binding.Procs = {Export<TFontCache_AcquireFont>(binding.Library, "FontCache_AcquireFont"),
                       Export<TFontCache_CleanUp>(binding.Library, "FontCache_CleanUp"),
                       Export<TFontCache_GetStats>(binding.Library, "FontCache_GetStats"),
                       Export<TAcquireSharedThreadBank>(binding.Library, "AcquireSharedThreadBank"),
                       Export<TAcquireSharedAnimTimer>(binding.Library, "AcquireSharedAnimTimer")};
      // All five exports must resolve; a partial binding is closed and treated as missing.
      if (!binding.Procs.AcquireFont || !binding.Procs.CleanUp || !binding.Procs.GetStats ||
          !binding.Procs.AcquireSharedThreadBank || !binding.Procs.AcquireSharedAnimTimer) {
        dlclose(binding.Library);
        binding.Library = nullptr;
      }
    }
    if (!binding.Library) ReportMissingLibrary();
  }
  return binding.Library ? &binding.Procs : nullptr;
}

void ReleaseFontCache() {
  TBinding& binding = Binding();
  std::lock_guard lock(binding.Mutex);
  if (binding.Library) {
    TFontCacheStats stats{};
    binding.Procs.GetStats(&stats);
    // Returns with the library loaded and Tried still set, so the bound exports stay valid.
    if (stats.FontsInUse > 0) return;
    binding.Procs.CleanUp();
    dlclose(binding.Library);
  }
  // Also reached when no library was loaded, so resetting Tried lets the next FontCacheProcs call
  // try again after a failure.
  binding.Library = nullptr;
  binding.Procs = {};
  binding.Tried = false;
}
