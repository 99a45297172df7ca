/*
 * Keeps one reference-counted item for each distinct list of palette entries. Request reuses an
 * item whose checksum, count and entries all match, or it makes a new item that holds the entries
 * and a copy with the low and third bytes swapped. Release counts down and drops the item at zero.
 * Items sit behind unique_ptr, so pointers already handed out stay valid while the list grows.
 */
#include "graphics/PaletteManager.h"

#include <algorithm>

namespace {
uint32_t Checksum(const uint32_t* Entries, int32_t Count) {
  // Count plus the three low bytes of each entry: a single entry 0x00102030 gives 1 + 0x30 + 0x20
  // + 0x10 = 97.
  uint32_t sum = static_cast<uint32_t>(Count);
  for (int32_t i = 0; i < Count; ++i)
    sum += (Entries[i] & 0xFF) + ((Entries[i] >> 8) & 0xFF) + ((Entries[i] >> 16) & 0xFF);
  return sum;
}
}  // namespace

TPaletteItem* TPaletteManager::Request(const uint32_t* Entries, int32_t Count) {
  // A count outside 0 … 256 is clamped into that range before anything is read.
  Count = std::clamp(Count, 0, 256);
  const uint32_t checksum = Checksum(Entries, Count);
  for (auto& item : FItems)
    if (item->Checksum == checksum && static_cast<int32_t>(item->Entries.size()) == Count &&
        std::equal(item->Entries.begin(), item->Entries.end(), Entries)) {
      ++item->RefCount;
      return item.get();
    }
  auto item = std::make_unique<TPaletteItem>();
  item->Checksum = checksum;
  item->RefCount = 1;
  item->Entries.assign(Entries, Entries + Count);
  item->Handle = std::make_unique<TLogPalette>();
  for (int32_t i = 0; i < Count; ++i)
    item->Handle->Entries.push_back(((Entries[i] & 0xFF) << 16) | (Entries[i] & 0xFF00) | ((Entries[i] >> 16) & 0xFF));
  FItems.push_back(std::move(item));
  return FItems.back().get();
}

void TPaletteManager::Release(TPaletteItem* Item) {
  auto found = std::find_if(FItems.begin(), FItems.end(), [Item](const auto& I) { return I.get() == Item; });
  if (found == FItems.end()) return;
  // An unknown pointer is ignored. At zero the item and its palette are destroyed, and any pointer
  // to it must not be used again.
  if (--(*found)->RefCount <= 0) FItems.erase(found);
}

TPaletteManager& PaletteManager() {
  // Never destroyed: images held by other static objects release their palettes at exit too.
  static TPaletteManager* const manager = new TPaletteManager();
  return *manager;
}
