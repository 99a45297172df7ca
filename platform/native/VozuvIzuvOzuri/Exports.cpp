// The exported entry points of the font cache library: one-line trampolines into the cache and
// the thread bank, and the animation timer. Nothing may throw across this boundary.

#include "FontCache.h"
#include "SharedAnimTimer.h"
#include "ThreadBank.h"

#define FONTCACHE_EXPORT extern "C" __attribute__((visibility("default")))

FONTCACHE_EXPORT IFontObject* FontCache_AcquireFont(const char* FileName, const TFontDescriptor* Descriptor) {
  try {
    return TFontCache::Instance().Acquire(FileName, Descriptor);
  } catch (...) {
    return nullptr;
  }
}

FONTCACHE_EXPORT void FontCache_CleanUp() {
  try {
    TFontCache::Instance().CleanUp();
  } catch (...) {
  }
}

FONTCACHE_EXPORT void FontCache_GetStats(TFontCacheStats* Stats) {
  try {
    if (Stats != nullptr) *Stats = TFontCache::Instance().Stats();
  } catch (...) {
  }
}

FONTCACHE_EXPORT IThreadBank* AcquireSharedThreadBank() { return &TThreadBank::Instance(); }

FONTCACHE_EXPORT ISharedAnimTimer* AcquireSharedAnimTimer() { return TSharedAnimTimer::Acquire(); }
