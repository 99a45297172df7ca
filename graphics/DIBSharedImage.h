#pragma once
// The pixels of a bitmap surface, shared copy-on-write between surfaces by reference count.

#include <cstdint>
#include <memory>
#include <vector>

struct TPaletteItem;

struct TChannelMasks {
  // Red, green, blue.
  uint32_t Mask[3] = {};
  int32_t Count[3] = {};
  // Red and green are packed by a left shift, blue by a right shift (negative values reverse).
  int32_t PackShift[3] = {};
  int32_t WidenShift[3] = {};

  static TChannelMasks FromCounts(int32_t R, int32_t G, int32_t B);
  uint32_t Pack(uint32_t R, uint32_t G, uint32_t B) const;
  // Widens each channel to 8 bits with the top bits repeated into the low bits.
  void Unpack(uint32_t Pixel, uint8_t& R, uint8_t& G, uint8_t& B) const;
  bool operator==(const TChannelMasks&) const = default;
};

class TDIBSharedImage {
 public:
  TDIBSharedImage() = default;
  ~TDIBSharedImage();
  TDIBSharedImage(const TDIBSharedImage&) = delete;
  TDIBSharedImage& operator=(const TDIBSharedImage&) = delete;

  // A new image of Width × Height (at least 1 × 1) at Bits (1, 4, 8, 16, 24, 32); pixels zeroed.
  static TDIBSharedImage* Make(int32_t Width, int32_t Height, int32_t Bits, const TChannelMasks& Masks,
                               bool MemoryOnly);
  // Sets the bit count with the colour count and colour-table offset that go with it.
  void SetBitCount(int32_t Bits);
  // The process-wide empty image; never freed by a surface.
  static TDIBSharedImage* Empty();

  void AddRef() { ++RefCount; }
  // Frees the image when the last reference goes (never the empty image).
  void Release();
  bool Shared() const { return RefCount > 1; }
  // Turns held run-length data into pixels (the image is then memory-only and uncompressed).
  void Decompress();
  // Rebuilds the information block from the fields and, for palettised images, takes the shared
  // palette of the entries from the palette manager.
  void WriteInfoBlock();

  int32_t BitCount = 0;
  std::vector<uint8_t> InfoBlock;  // 40-byte header [+ 3 masks] + colour table
  uint32_t Palette[256] = {};      // 0x00RRGGBB entries as stored in files (blue in the low byte)
  int32_t ColorTableOffset = 40;
  // Window-system handles; null until the window system provides device contexts.
  void* DC = nullptr;
  void* Section = nullptr;
  void* OldBitmap = nullptr;
  TPaletteItem* PaletteHandle = nullptr;
  int32_t ColorCount = 0;
  uint8_t* Bits = nullptr;
  TChannelMasks Masks;
  int32_t ImageSize = 0;
  int64_t Stride = 0;
  int32_t Width = 0, Height = 0;
  bool PaletteChanged = false;
  bool Compressed = false;
  bool MemoryOnly = true;
  // Run-length data as read from a file (Compressed); its information-header compression value.
  std::vector<uint8_t> CompressedData;
  int32_t Compression = 0;

 private:
  std::unique_ptr<uint8_t[]> Storage;
  int32_t RefCount = 1;
};

// Bytes per row: ((Width × Bits + 31) div 32) × 4.
int64_t DIBStride(int32_t Width, int32_t Bits);
// Stride × height of an image, or −1 when that is more than a surface may hold.
int64_t DIBImageBytes(int32_t Width, int32_t Height, int32_t Bits);
