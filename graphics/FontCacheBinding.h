#pragma once
// The font cache library "VozuvIzuvOzuri_x64.so", loaded and bound once per process. When it
// cannot be loaded, the failure is reported once and every text operation draws nothing.

#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"

struct TFontCacheProcs {
  TFontCache_AcquireFont AcquireFont;
  TFontCache_CleanUp CleanUp;
  TFontCache_GetStats GetStats;
  TAcquireSharedThreadBank AcquireSharedThreadBank;
  TAcquireSharedAnimTimer AcquireSharedAnimTimer;
};

// The bound exports; null when the library or one of them is missing. A failure is kept: the
// library is not looked for again until ReleaseFontCache.
const TFontCacheProcs* FontCacheProcs();
// Gives the library back at the module's end. While any font object is still held the library
// stays loaded: unloading it would leave those objects pointing at unmapped code.
void ReleaseFontCache();
