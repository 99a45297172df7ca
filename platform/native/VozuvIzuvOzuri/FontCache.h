#pragma once
// The process-wide cache of font objects, keyed by font file name and descriptor. An object
// nobody holds any more is kept for a while (a control that flips between two looks finds both
// ready) and freed by CleanUp or when too many idle ones pile up.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "FontCacheAbi.h"
#include "FontObject.h"

class TFontCache {
 public:
  static TFontCache& Instance();
  TFontCache();
  ~TFontCache();

  IFontObject* Acquire(const char* FileName, const TFontDescriptor* Descriptor);
  void Release(TFontObject* Font);
  void CleanUp();
  TFontCacheStats Stats();

 private:
  // Idle font objects kept beyond this are freed, the longest idle first.
  static constexpr size_t MaxIdleFonts = 32;

  void TrimIdle(size_t Keep);

  std::mutex Lock;
  std::map<std::string, std::unique_ptr<TFontObject>> Fonts;
  uint64_t ReleaseClock = 0;
  int64_t Hits = 0, Misses = 0;
};
