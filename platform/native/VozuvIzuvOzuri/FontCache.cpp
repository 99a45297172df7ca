#include "FontCache.h"

#include <algorithm>
#include <vector>

#include "FontFiles.h"
#include "FreeTypeLibrary.h"

namespace {

std::unique_ptr<TFontFace> OpenFace(const std::string& FileName, const TFontDescriptor& Descriptor) {
  auto Face = std::make_unique<TFontFace>(LoadFontFile(FileName), Descriptor);
  // A glyph font has no stand-in: letters in place of icons would be worse than nothing.
  if (Face->Loaded() || Face->IsGlyphFont()) return Face;
  for (const std::string& Default : DefaultFaceFiles()) {
    auto Fallback = std::make_unique<TFontFace>(LoadFontFile(Default), Descriptor);
    if (Fallback->Loaded()) return Fallback;
  }
  return Face;
}

}  // namespace

TFontCache& TFontCache::Instance() {
  // Never destroyed: the library stays loaded for the whole process, and modules stop from
  // exit handlers of their own, which may run after this object's destructor would have.
  static TFontCache& Cache = *new TFontCache;
  return Cache;
}

// FreeType is started first: the cache's faces need it.
TFontCache::TFontCache() { FreeTypeLibrary(); }

TFontCache::~TFontCache() {
  // Objects still held when the library goes away stay alive: their holders may yet call them.
  for (auto& Entry : Fonts)
    if (Entry.second->References > 0) static_cast<void>(Entry.second.release());
}

IFontObject* TFontCache::Acquire(const char* FileName, const TFontDescriptor* Descriptor) {
  const std::string File = FileName != nullptr ? FileName : "";
  TFontDescriptor Shape{0, 16, 1, 0, 0, 0, 1, QFF_Default, QFH_Default, 0};
  if (Descriptor != nullptr) Shape = *Descriptor;
  std::string Key = File;
  Key.push_back('\0');
  Key.append(reinterpret_cast<const char*>(&Shape), sizeof Shape);
  std::lock_guard Guard(Lock);
  auto Found = Fonts.find(Key);
  if (Found != Fonts.end()) {
    ++Hits;
  } else {
    ++Misses;
    Found = Fonts.emplace(Key, std::make_unique<TFontObject>(*this, OpenFace(File, Shape))).first;
  }
  ++Found->second->References;
  return Found->second.get();
}

void TFontCache::Release(TFontObject* Font) {
  std::lock_guard Guard(Lock);
  if (Font->References <= 0) return;  // a second release of the same hold is ignored
  if (--Font->References == 0) {
    Font->LastReleased = ++ReleaseClock;
    TrimIdle(MaxIdleFonts);
  }
}

void TFontCache::TrimIdle(size_t Keep) {
  std::vector<std::map<std::string, std::unique_ptr<TFontObject>>::iterator> Idle;
  for (auto Entry = Fonts.begin(); Entry != Fonts.end(); ++Entry)
    if (Entry->second->References == 0) Idle.push_back(Entry);
  if (Idle.size() <= Keep) return;
  std::sort(Idle.begin(), Idle.end(),
            [](const auto& A, const auto& B) { return A->second->LastReleased < B->second->LastReleased; });
  for (size_t Index = 0; Index < Idle.size() - Keep; ++Index) Fonts.erase(Idle[Index]);
}

void TFontCache::CleanUp() {
  std::lock_guard Guard(Lock);
  TrimIdle(0);
}

TFontCacheStats TFontCache::Stats() {
  std::lock_guard Guard(Lock);
  TFontCacheStats Stats{};
  Stats.FontsCached = static_cast<int32_t>(Fonts.size());
  for (const auto& Entry : Fonts) {
    if (Entry.second->References > 0) ++Stats.FontsInUse;
    Stats.GlyphsCached += static_cast<int32_t>(Entry.second->GlyphCount());
    Stats.GlyphBytes += Entry.second->GlyphBytes();
  }
  Stats.FilesLoaded = LoadedFontFileCount();
  Stats.Hits = Hits;
  Stats.Misses = Misses;
  return Stats;
}
