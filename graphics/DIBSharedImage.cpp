/*
 * Builds and maintains the reference-counted pixel store behind bitmaps. Make turns sizes into a
 * padded stride and a bounded byte count, zero-fills the pixels and ends with WriteInfoBlock,
 * which rebuilds the header, masks and colour table from the fields and exchanges the palette
 * handle. Decompress expands run-length data into the rows and calls it again. One shared empty
 * image is never freed by Release.
 */
#include "graphics/DIBSharedImage.h"
#include "platform/toolkit/Immortal.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/GraphicsErrors.h"
#include "graphics/PaletteManager.h"

namespace {
// Larger images (over 256 MiB, 8192 × 8192 at 32 bits) are refused as resources a file cannot claim.
constexpr int64_t MaxImageBytes = int64_t(1) << 28;

void Put32(uint8_t* P, uint32_t V) { std::memcpy(P, &V, 4); }
void Put16(uint8_t* P, uint16_t V) { std::memcpy(P, &V, 2); }
}  // namespace

TChannelMasks TChannelMasks::FromCounts(int32_t R, int32_t G, int32_t B) {
  TChannelMasks m;
  // With counts 5, 5, 5 the masks are 0x7C00, 0x3E0 and 0x1F, the pack shifts 7, 2 and 3 and every
  // widen shift 3.
  m.Mask[0] = ((1u << R) - 1) << (G + B);
  m.Mask[1] = ((1u << G) - 1) << B;
  m.Mask[2] = (1u << B) - 1;
  m.Count[0] = R;
  m.Count[1] = G;
  m.Count[2] = B;
  m.PackShift[0] = R + G + B - 8;
  m.PackShift[1] = G + B - 8;
  m.PackShift[2] = 8 - B;
  m.WidenShift[0] = 8 - R;
  m.WidenShift[1] = 8 - G;
  m.WidenShift[2] = 8 - B;
  return m;
}

namespace {
uint32_t ShiftLeft(uint32_t V, int32_t S) { return S >= 0 ? V << S : V >> -S; }
}  // namespace

// Keeps the top bits of each 8-bit channel: red 255 shifted left by 7 is 0x7F80, masked to 0x7C00;
// blue is shifted right by PackShift[2].
uint32_t TChannelMasks::Pack(uint32_t R, uint32_t G, uint32_t B) const {
  return (ShiftLeft(R, PackShift[0]) & Mask[0]) | (ShiftLeft(G, PackShift[1]) & Mask[1]) |
         (ShiftLeft(B, -PackShift[2]) & Mask[2]);
}

void TChannelMasks::Unpack(uint32_t Pixel, uint8_t& R, uint8_t& G, uint8_t& B) const {
  auto widen = [&](int Channel, int32_t Shift) {
    uint32_t v = ShiftLeft(Pixel & Mask[Channel], Shift) & 0xFF;
    // Repeats the top bits into the low ones so a full field widens to 255: 0xF8 | 0x1F.
    return static_cast<uint8_t>(v | (v >> WidenShift[Channel]));
  };
  R = widen(0, -PackShift[0]);
  G = widen(1, -PackShift[1]);
  B = widen(2, PackShift[2]);
}

// Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, rounded up to 96, so 12 bytes.
int64_t DIBStride(int32_t Width, int32_t Bits) { return ((int64_t(Width) * Bits + 31) / 32) * 4; }

int64_t DIBImageBytes(int32_t Width, int32_t Height, int32_t Bits) {
  const int64_t stride = DIBStride(std::max(Width, 1), Bits);
  // Divided rather than multiplied: stride × height of two huge sides does not fit 64 bits.
  return stride > MaxImageBytes / std::max(Height, 1) ? -1 : stride * std::max(Height, 1);
}

TDIBSharedImage* TDIBSharedImage::Make(int32_t Width, int32_t Height, int32_t Bits, const TChannelMasks& Masks,
                                       bool MemoryOnly) {
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  const int64_t stride = DIBStride(Width, Bits);
  const int64_t bytes = DIBImageBytes(Width, Height, Bits);
  if (bytes < 0) throw EOutOfResources("DIB cannot be made");
  auto image = std::make_unique<TDIBSharedImage>();
  image->SetBitCount(Bits);
  image->Width = Width;
  image->Height = Height;
  image->Stride = stride;
  image->ImageSize = static_cast<int32_t>(bytes);
  // A 16-bit image given masks with an 8-bit red count gets 5-5-5 masks instead.
  image->Masks = Bits == 16 && Masks.Count[0] == 8 ? TChannelMasks::FromCounts(5, 5, 5) : Masks;
  image->MemoryOnly = MemoryOnly;
  // The parentheses zero-fill the pixels; nothrow turns a failed allocation into a null pointer
  // and so into the same exception, and the unique_ptr frees the image on either throw.
  image->Storage.reset(new (std::nothrow) uint8_t[image->ImageSize]());
  if (!image->Storage) throw EOutOfResources("DIB cannot be made");
  image->Bits = image->Storage.get();
  image->WriteInfoBlock();
  return image.release();
}

void TDIBSharedImage::SetBitCount(int32_t Bits) {
  BitCount = Bits;
  ColorCount = Bits <= 8 ? 1 << Bits : 0;
  // A 16-bit header is followed by the three 4-byte channel masks, so its colour table starts at
  // 40 + 12.
  ColorTableOffset = Bits == 16 ? 52 : 40;
}

TDIBSharedImage* TDIBSharedImage::Empty() {
  static TDIBSharedImage* const empty = [] {
    static TImmortal<TDIBSharedImage> image;
    (*image).RefCount = 1 << 30;
    return &*image;
  }();
  return empty;
}

TDIBSharedImage::~TDIBSharedImage() {
  if (PaletteHandle != nullptr) PaletteManager().Release(PaletteHandle);
}

void TDIBSharedImage::Release() {
  if (this == Empty()) return;
  if (--RefCount == 0) delete this;
}

void TDIBSharedImage::WriteInfoBlock() {
  // assign zero-fills, so header fields this function does not write stay 0.
  InfoBlock.assign(static_cast<size_t>(ColorTableOffset) + 4 * static_cast<size_t>(ColorCount), 0);
  uint8_t* h = InfoBlock.data();
  Put32(h, 40);
  Put32(h + 4, static_cast<uint32_t>(Width));
  Put32(h + 8, static_cast<uint32_t>(-Height));
  Put16(h + 12, 1);
  Put16(h + 14, static_cast<uint16_t>(BitCount));
  // A 16-bit image always states compression 3, matching the masks written below.
  uint32_t compression = BitCount == 16 ? 3 : Compressed ? static_cast<uint32_t>(Compression) : 0;
  Put32(h + 16, compression);
  Put32(h + 20, static_cast<uint32_t>(Compressed ? CompressedData.size() : static_cast<size_t>(ImageSize)));
  Put32(h + 32, static_cast<uint32_t>(ColorCount));
  if (BitCount == 16)
    for (int i = 0; i < 3; ++i) Put32(h + 40 + 4 * i, Masks.Mask[i]);
  if (ColorCount > 0) std::memcpy(h + ColorTableOffset, Palette, 4 * static_cast<size_t>(ColorCount));
  if (ColorCount > 0) {
    TPaletteItem* previous = PaletteHandle;
    PaletteHandle = PaletteManager().Request(Palette, ColorCount);
    if (previous != nullptr) PaletteManager().Release(previous);
  }
}

void TDIBSharedImage::Decompress() {
  if (!Compressed) return;
  // Pixels are bottom-up in the run-length data; the image is top-down.
  const bool four = Compression == 2;
  const uint8_t* p = CompressedData.data();
  const uint8_t* end = p + CompressedData.size();
  // x and y stay within 0 … Width and 0 … Height: a run is cut at the end of its row and a skip
  // at the image's edge, whatever the counts in the data say.
  int32_t x = 0, y = 0;  // y counts from the bottom row
  auto run = [&](int32_t Count, auto Index) {
    const int32_t n = std::min(Count, Width - x);
    if (y < Height) {
      // The data is bottom-up, so y = 0 is the image's last row; once y reaches Height, runs only
      // advance x.
      uint8_t* row = Bits + (Height - 1 - y) * Stride;
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t value = Index(i);
        const int32_t at = x + i;
        if (four) {
          uint8_t& b = row[at / 2];
          // An even pixel takes the high nibble: pixel 5 is the low nibble of byte 2.
          b = (at & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0x0F))
                       : static_cast<uint8_t>((b & 0x0F) | (value << 4));
        } else {
          row[at] = value;
        }
      }
    }
    x += n;
  };
  while (end - p >= 2) {
    const uint8_t count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      // A 4-bit run alternates value's two nibbles: count 3 of 0x12 gives 1, 2, 1.
      run(count, [&](int32_t i) { return four ? ((i & 1) ? value & 0x0F : value >> 4) : value; });
    } else if (value == 0) {
      x = 0;
      y = std::min(Height, y + 1);
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (end - p < 2) break;
      x = std::min(Width, x + p[0]);
      y = std::min(Height, y + p[1]);
      p += 2;
    } else {
      const int bytes = four ? (value + 1) / 2 : value;
      if (end - p < bytes) break;
      const uint8_t* literal = p;
      run(value, [&](int32_t i) {
        return four ? ((i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4) : literal[i];
      });
      // Literals are padded to an even byte count, e.g. five 4-bit pixels take 3 bytes plus 1; the
      // min keeps p from passing end.
      p += std::min<ptrdiff_t>(bytes + (bytes & 1), end - p);
    }
  }
  // Pixels the data never reaches keep what the rows held, and WriteInfoBlock now states no
  // compression and ImageSize bytes.
  Compressed = false;
  Compression = 0;
  CompressedData.clear();
  MemoryOnly = true;
  WriteInfoBlock();
}
