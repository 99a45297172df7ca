// Reading pixels of any depth and converting a surface between bit counts.

#include <algorithm>
#include <cstring>

#include "graphics/DIBmp.h"

namespace {

// Reads the palette index of pixel X from a packed row. 1-bit rows hold the leftmost pixel in the
// top bit of each byte, and 4-bit rows hold even X in the high nibble. Any other depth is read as
// one byte per pixel.
uint32_t IndexAt(const uint8_t* Row, int32_t X, int32_t Bits) {
  switch (Bits) {
    case 1:
      return (Row[X >> 3] >> (7 - (X & 7))) & 1;
    case 4:
      return (X & 1) ? Row[X >> 1] & 0x0F : Row[X >> 1] >> 4;
    default:
      return Row[X];
  }
}

// Writes one index in place and keeps the other pixels that share the byte. Callers pass indices
// below 1 << Bits.
void PutIndex(uint8_t* Row, int32_t X, int32_t Bits, uint32_t Index) {
  switch (Bits) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (X & 7));
      Row[X >> 3] = static_cast<uint8_t>((Row[X >> 3] & ~bit) | ((Index & 1) ? bit : 0));
      break;
    }
    case 4: {
      uint8_t& b = Row[X >> 1];
      b = (X & 1) ? static_cast<uint8_t>((b & 0xF0) | (Index & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | (Index << 4));
      break;
    }
    default:
      Row[X] = static_cast<uint8_t>(Index);
  }
}

// Evenly spread palettes: black and white; 1, 2, 1 bits of red, green, blue; 3, 3, 2 bits.
void SpreadPalette(uint32_t* Palette, int32_t Bits) {
  // Scales a Count-bit value to 0 … 255; for example, the 3-bit value 5 gives 5·255/7 = 182.
  auto level = [](uint32_t V, int Count) { return Count == 0 ? 0u : V * 255 / ((1u << Count) - 1); };
  const int r = Bits == 1   ? 0
                : Bits == 4 ? 1
                            : 3,
            g = Bits == 1   ? 0
                : Bits == 4 ? 2
                            : 3,
            b = Bits == 1   ? 0
                : Bits == 4 ? 1
                            : 2;
  if (Bits == 1) {
    Palette[0] = 0;
    Palette[1] = 0xFFFFFF;
    return;
  }
  // Index bits hold red, then green, then blue from the top: at 8 bits, index 0xE0 gives red 7 →
  // 255, so 0xFF0000. The loop fills 1 << Bits entries.
  for (uint32_t i = 0; i < (1u << Bits); ++i) {
    const uint32_t red = level((i >> (g + b)) & ((1u << r) - 1), r);
    const uint32_t green = level((i >> b) & ((1u << g) - 1), g);
    const uint32_t blue = level(i & ((1u << b) - 1), b);
    Palette[i] = (red << 16) | (green << 8) | blue;
  }
}

// Uses the squared distance over the low three bytes. The strict less-than sends ties to the
// lowest index, and Count 0 returns 0.
uint32_t NearestIndex(const uint32_t* Palette, int32_t Count, uint32_t Colour) {
  uint32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (int32_t i = 0; i < Count; ++i) {
    int64_t distance = 0;
    for (int k = 0; k < 3; ++k) {
      const int64_t d = int64_t((Palette[i] >> (8 * k)) & 0xFF) - int64_t((Colour >> (8 * k)) & 0xFF);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<uint32_t>(i);
    }
  }
  return best;
}

}  // namespace

uint32_t TDIB::ColourAt(int32_t X, int32_t Y) const {
  const uint8_t* row = RowAddress(Y);
  // Palette depths pack several pixels per byte, so they are located from the row start and the
  // origin-adjusted column, not from a byte pointer.
  const int32_t column = X + FOriginX;
  const uint8_t* base = FImage->Bits + (Y + FOriginY) * FStride64;
  switch (FBitsPerPixel) {
    case 32:
      return ReadPixel(X, Y);
    case 24:
      return ReadPixel(X, Y);
    case 16: {
      uint16_t value;
      std::memcpy(&value, row + X * 2, 2);
      uint8_t r, g, b;
      FMasksCopy.Unpack(value, r, g, b);
      // 16-bit and paletted pixels are returned fully opaque.
      return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
    default:
      return 0xFF000000u | FImage->Palette[IndexAt(base, column, FBitsPerPixel) & 0xFF];
  }
}

// Converts the pixels to a new depth. Bits of 0 or below clears the surface, an empty surface only
// records the depth, and the same depth does nothing.
void TDIB::SetBitCount(int32_t Bits) {
  if (Bits <= 0) {
    Clear();
    return;
  }
  if (GetEmpty()) {
    SetDimensions(FWidth, FHeight, Bits);
    return;
  }
  if (Bits == FBitsPerPixel) return;
  const int32_t oldBits = FBitsPerPixel;
  TDIB old(*this, true);
  const int32_t originX = FOriginX, originY = FOriginY;
  // Both origins are cleared so x and y below run over the whole surface; the origin is restored
  // at the end.
  MoveOrigin(-originX, -originY);
  old.MoveOrigin(-old.OriginX(), -old.OriginY());
  // 16-bit targets get 5-5-5 masks, and other depths keep the current masks.
  TDIBSharedImage* image = TDIBSharedImage::Make(
      FWidth, FHeight, Bits, Bits == 16 ? TChannelMasks::FromCounts(5, 5, 5) : FMasksCopy, FImage->MemoryOnly);
  // Moving from a paletted depth to one no deeper copies indices with the old palette; for
  // example, 8 to 4 bits keeps each index's low four bits. Any other move to a paletted depth uses
  // a spread palette and the nearest entry by colour.
  const bool byIndex = oldBits <= 8 && Bits <= oldBits;
  // For 4 to 8 bits, the copied palette is then overwritten by SpreadPalette.
  if (oldBits <= 8 && Bits <= 8) std::memcpy(image->Palette, FImage->Palette, sizeof image->Palette);
  if (Bits <= 8 && !byIndex) SpreadPalette(image->Palette, Bits);
  image->WriteInfoBlock();
  AttachImage(image);
  for (int32_t y = 0; y < FHeight; ++y) {
    uint8_t* row = RowAddress(y);
    for (int32_t x = 0; x < FWidth; ++x) {
      if (byIndex) {
        PutIndex(row, x, Bits, IndexAt(old.RowAddress(y), x, oldBits) & ((1u << Bits) - 1));
        continue;
      }
      const uint32_t colour = old.ColourAt(x, y);
      switch (Bits) {
        case 32: {
          // A 32-bit source keeps its alpha; every other source becomes opaque.
          const uint32_t opaque = oldBits == 32 ? colour : colour | 0xFF000000u;
          std::memcpy(row + x * 4, &opaque, 4);
          break;
        }
        case 24:
          std::memcpy(row + x * 3, &colour, 3);
          break;
        case 16: {
          const uint16_t packed =
              static_cast<uint16_t>(FMasksCopy.Pack((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
          std::memcpy(row + x * 2, &packed, 2);
          break;
        }
        default:
          PutIndex(row, x, Bits, NearestIndex(image->Palette, 1 << Bits, colour));
          break;
      }
    }
  }
  MoveOrigin(originX, originY);
}
