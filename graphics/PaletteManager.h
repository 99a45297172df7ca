#pragma once
// Shares palettes between images: a request with the same entries returns the same item.

#include <cstdint>
#include <memory>
#include <vector>

// The logical palette an item stands for: entries in palette order (red in the low byte).
struct TLogPalette {
  uint16_t Version = 0x300;
  std::vector<uint32_t> Entries;
};

struct TPaletteItem {
  std::unique_ptr<TLogPalette> Handle;
  uint32_t Checksum = 0;
  int32_t RefCount = 0;
  std::vector<uint32_t> Entries;  // as requested, blue in the low byte
};

class TPaletteManager {
 public:
  // Entries are 0x00RRGGBB (blue in the low byte); Count 1 … 256.
  TPaletteItem* Request(const uint32_t* Entries, int32_t Count);
  // Decrements the item's count and frees it at zero.
  void Release(TPaletteItem* Item);
  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }

 private:
  std::vector<std::unique_ptr<TPaletteItem>> FItems;
};

// One manager per process (UI thread), made on first use.
TPaletteManager& PaletteManager();
