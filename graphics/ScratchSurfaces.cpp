// The pool of 32-bit scratch surfaces lent to painting code.

#include <algorithm>

#include "graphics/DIBmp.h"
#include "graphics/QuickLists.h"

namespace {

// Owns the lent surfaces: they go with the module.
struct TScratchPool {
  TQuickList Surfaces{true};
  ~TScratchPool() { Free(); }
  void Free() {
    for (int32_t i = 0; i < Surfaces.Count(); ++i) delete static_cast<TDIB*>(Surfaces.Item(i));
    Surfaces.Clear();
  }
};

TScratchPool& ThePool() {
  static TScratchPool pool;
  return pool;
}

TQuickList& Pool() { return ThePool().Surfaces; }

}  // namespace

TDIB* AcquireScratchSurface(int32_t Width, int32_t Height, bool MemoryOnly) {
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  TQuickList& pool = Pool();
  for (int32_t i = 0; i < pool.Count(); ++i) {
    auto* surface = static_cast<TDIB*>(pool.Item(i));
    if (!surface->IsScratchFree()) continue;
    // A memory-only surface is not lent when a section is asked for.
    if (!MemoryOnly && surface->Image()->MemoryOnly && !surface->GetEmpty()) continue;
    surface->MoveOrigin(-surface->OriginX(), -surface->OriginY());
    if (surface->GetEmpty() || surface->Width() < Width || surface->Height() < Height)
      surface->SetDimensions(Width, Height, 32);
    if (!MemoryOnly) surface->EnsureSection();
    surface->ResetClip();
    surface->SetClip({0, 0, Width, Height});
    return surface;
  }
  auto* surface = new TDIB(Width, Height, 32, MemoryOnly);
  pool.Add(surface);
  return surface;
}

void ReleaseScratchSurface(TDIB* Surface) {
  if (Surface == nullptr) return;
  if (Surface->Image()->MemoryOnly) Surface->Clear();
  Surface->RenewRasterizer();
  Surface->SetPixelMode(pmReplace);
  Surface->MarkScratchFree();
}

void FreeScratchSurfaces() { ThePool().Free(); }
