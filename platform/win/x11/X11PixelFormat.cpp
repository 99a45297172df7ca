/*
 * Builds per-channel tables from a visual's facts so that one ARGB colour becomes a server pixel
 * by adding three table entries, and for indexed visuals by looking that sum up among the
 * colormap's pixels. Convert picks one path per call: a row copy for the plain 32-bit layout, a
 * table-free vector path for 16-bit visuals with narrow channels, or a ConvertRows instance chosen
 * by bytes per pixel, byte swap and lookup. Indexed formats need SetCellPixels before converting,
 * since the lookup table is built there.
 */
#include "platform/win/x11/X11PixelFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

// Sanitized builds keep one copy: a load-time pick runs before their run-time is ready.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STERVANE_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STERVANE_SANITIZED
#endif
#endif

namespace winsys {
namespace {

// An 8-bit channel rounded to `bits` bits.
uint32_t Narrow(uint32_t value, uint32_t bits) {
  // Rounds to nearest: with 5 bits the top is 31, and 200 gives (6200 + 127) / 255 = 24.
  const uint32_t top = (1u << bits) - 1;
  return (value * top + 127) / 255;
}

// An 8-bit channel's nearest of `levels` evenly spaced levels.
uint32_t LevelOf(uint32_t value, uint32_t levels) { return (value * (levels - 1) + 127) / 255; }
// LevelOf and LevelValue undo each other up to rounding: with 6 levels, 128 gives (640 + 127) /
// 255 = 3, and level 3 gives (765 + 2) / 5 = 153.
uint32_t LevelValue(uint32_t level, uint32_t levels) { return (level * 255 + (levels - 1) / 2) / (levels - 1); }

void FillChannel(uint32_t (&table)[256], uint32_t mask) {
  if (!mask) return;
  // The trailing zeros give the channel's place and the set bits its width: a red mask 0xF800
  // gives shift 11 and 5 bits. The width is capped at 16 so the shift inside Narrow stays below
  // 32.
  const uint32_t shift = uint32_t(std::countr_zero(mask)), bits = uint32_t(std::popcount(mask));
  for (uint32_t value = 0; value < 256; ++value) table[value] = Narrow(value, std::min(bits, 16u)) << shift;
}

// The grey of a colour: (77 r + 150 g + 29 b) / 256, rounded, out of the three tables' sum.
constexpr uint32_t GreyRed = 77, GreyGreen = 150, GreyBlue = 29;

}  // namespace

TPixelFormat::TPixelFormat(const TVisualFacts& facts) : Visual(facts) {
  Visual.Kind = TVisualFacts::TKind::Masks;
  FillChannel(Red, facts.RedMask);
  FillChannel(Green, facts.GreenMask);
  FillChannel(Blue, facts.BlueMask);
  const uint32_t masks[3] = {facts.RedMask, facts.GreenMask, facts.BlueMask};
  // Narrow16 needs 16-bit pixels and every channel 1 to 8 bits wide, so an empty mask rules it
  // out.
  Narrow16 = facts.BitsPerPixel == 16;
  for (int channel = 0; channel < 3; ++channel) {
    const uint32_t bits = uint32_t(std::popcount(masks[channel]));
    Narrow16 = Narrow16 && bits >= 1 && bits <= 8;
    // Tops stops at 8 bits: an 8-bit channel keeps 255, and dividing by 255 then leaves the value
    // unchanged.
    Narrow.Tops[channel] = uint16_t((1u << std::min(bits, 8u)) - 1);
    Narrow.Shifts[channel] = masks[channel] ? uint32_t(std::countr_zero(masks[channel])) : 0;
  }
  // A plain copy writes the machine's 32-bit words unchanged, so the server's byte order must
  // match the machine's.
  Plain = facts.BitsPerPixel == 32 && facts.RedMask == 0xFF0000 && facts.GreenMask == 0xFF00 && facts.BlueMask == 0xFF &&
          facts.MostSignificantFirst == (std::endian::native == std::endian::big);
}

TPixelFormat TPixelFormat::Indexed(const TVisualFacts& facts, uint32_t levels) {
  // Zero masks leave the constructor's tables all zero; the constructor sets Kind to Masks, so the
  // real kind is put back next.
  TPixelFormat format(TVisualFacts{facts.Kind, facts.Depth, facts.BitsPerPixel, facts.ScanlinePad,
                                   facts.MostSignificantFirst, 0, 0, 0});
  format.Visual.Kind = facts.Kind;
  format.Plain = false;
  // The weights sum to 256 and Red carries the rounding half, so the sum shifted by 8 is the
  // rounded grey: white gives (256 * 255 + 128) >> 8 = 255.
  if (facts.Kind == TVisualFacts::TKind::Grey) {
    format.Levels = std::max(2u, levels);
    for (uint32_t value = 0; value < 256; ++value) {
      format.Red[value] = GreyRed * value + 128;
      format.Green[value] = GreyGreen * value;
      format.Blue[value] = GreyBlue * value;
    }
    format.Shift = 8;
  } else {
    // The sum is red level * levels² + green level * levels + blue level, the cell itself with
    // Shift left 0: with 6 levels pure red is cell 5 * 36 = 180.
    levels = format.Levels = std::max(2u, levels);
    for (uint32_t value = 0; value < 256; ++value) {
      format.Red[value] = LevelOf(value, levels) * levels * levels;
      format.Green[value] = LevelOf(value, levels) * levels;
      format.Blue[value] = LevelOf(value, levels);
    }
  }
  // Sizes the lookup to the cell count so conversion stays in bounds before the colormap answers;
  // every cell gives pixel 0 until SetCellPixels is called again.
  format.SetCellPixels(std::vector<uint32_t>(format.Cells(), 0));
  return format;
}

uint32_t TPixelFormat::MostLevels(const TVisualFacts& facts) {
  // Grey gives 2^depth levels, at least 2 and at most 64: depth 4 gives 16.
  if (facts.Kind == TVisualFacts::TKind::Grey) return facts.Depth >= 6 ? 64u : std::max(2u, 1u << facts.Depth);
  const uint32_t colours = facts.Depth >= 8 ? 216u : 1u << facts.Depth;
  uint32_t levels = 2;
  while ((levels + 1) * (levels + 1) * (levels + 1) <= colours) ++levels;
  return levels;
}

uint32_t TPixelFormat::Cells() const {
  switch (Visual.Kind) {
    case TVisualFacts::TKind::Masks: return 0;
    case TVisualFacts::TKind::Grey: return Levels;
    case TVisualFacts::TKind::Cube: return Levels * Levels * Levels;
  }
  return 0;
}

uint32_t TPixelFormat::CellColour(uint32_t cell) const {
  if (Visual.Kind == TVisualFacts::TKind::Grey) return LevelValue(cell, Levels) * 0x010101u;
  // Cells run red first: with 6 levels cell 180 is red 5, green 0, blue 0, which LevelValue turns
  // into 0xFF0000.
  const uint32_t red = cell / (Levels * Levels), green = cell / Levels % Levels, blue = cell % Levels;
  return LevelValue(red, Levels) << 16 | LevelValue(green, Levels) << 8 | LevelValue(blue, Levels);
}

void TPixelFormat::SetCellPixels(std::vector<uint32_t> pixels) {
  CellPixels = std::move(pixels);
  if (Visual.Kind == TVisualFacts::TKind::Cube) {
    // A cube's sum already is the cell number, so the table is the cell pixels in order.
    LookupTable = CellPixels;
  } else if (Visual.Kind == TVisualFacts::TKind::Grey) {
    LookupTable.resize(256);
    // Grey sums become a 0 to 255 grey, so the table has 256 entries, each the pixel of its
    // nearest level; pixels must hold at least Levels entries.
    for (uint32_t grey = 0; grey < 256; ++grey) LookupTable[grey] = CellPixels[LevelOf(grey, Levels)];
  }
}

size_t TPixelFormat::RowBytes(int32_t width) const {
  // Pads to at least one byte: width 3 at 16 bits with a 32-bit pad is 48 bits, rounded to 64, so
  // 8 bytes per row.
  const size_t pad = std::max<size_t>(8, Visual.ScanlinePad);
  const size_t bits = size_t(width) * Visual.BitsPerPixel;
  return (bits + pad - 1) / pad * pad / 8;
}

uint32_t TPixelFormat::PixelOf(uint32_t argb) const {
  // Alpha is not read; the colour is already premultiplied, so a translucent pixel shows darker.
  const uint32_t sum = Red[argb >> 16 & 0xFF] + Green[argb >> 8 & 0xFF] + Blue[argb & 0xFF];
  return Visual.Kind == TVisualFacts::TKind::Masks ? sum : LookupTable[sum >> Shift];
}

template <int Bytes, bool Swap, bool Lookup>
void TPixelFormat::ConvertRows(const uint32_t* source, size_t sourceStride, int32_t width, int32_t height,
                               uint8_t* out) const {
  const size_t rowBytes = RowBytes(width);
  // Only the Lookup instances read the table.
  [[maybe_unused]] const uint32_t* lookup = LookupTable.data();
  // A drawn picture runs in flat colours: a pixel like the one before is not worked out again.
  uint32_t lastArgb = 0, pixel = Red[0] + Green[0] + Blue[0];
  if constexpr (Lookup) pixel = lookup[pixel >> Shift];
  for (int32_t row = 0; row < height; ++row) {
    const uint32_t* from = source + size_t(row) * sourceStride;
    uint8_t* to = out + size_t(row) * rowBytes;
    for (int32_t x = 0; x < width; ++x, to += Bytes) {
      // Alpha is masked off so colours differing only in alpha share the cached pixel, and red
      // needs no mask after the shift by 16.
      const uint32_t argb = from[x] & 0xFFFFFF;
      if (argb != lastArgb) {
        lastArgb = argb;
        pixel = Red[argb >> 16] + Green[argb >> 8 & 0xFF] + Blue[argb & 0xFF];
        if constexpr (Lookup) pixel = lookup[pixel >> Shift];
      }
      if constexpr (Bytes == 1) {
        *to = uint8_t(pixel);
      } else if constexpr (Bytes == 2) {
        uint16_t value = uint16_t(pixel);
        if constexpr (Swap) value = uint16_t(value << 8 | value >> 8);
        std::memcpy(to, &value, 2);
      } else if constexpr (Bytes == 3) {
        // Three bytes are written lowest first, or highest first when swapping.
        for (int byte = 0; byte < 3; ++byte) to[Swap ? 2 - byte : byte] = uint8_t(pixel >> (8 * byte));
      } else {
        const uint32_t value = Swap ? __builtin_bswap32(pixel) : pixel;
        std::memcpy(to, &value, 4);
      }
    }
  }
}

namespace {

// One row of 16-bit pixels, sixteen at a time in the compiler's vector types: the division by
// 255 becomes a multiply-high and the channels are split without tables. On x86 a second copy
// for AVX2 is picked at load time.
constexpr int32_t Lanes = 16;
typedef uint32_t TLanes32 __attribute__((vector_size(4 * Lanes)));
typedef uint16_t TLanes16 __attribute__((vector_size(2 * Lanes)));

#if defined(__x86_64__) && !defined(STERVANE_SANITIZED)
__attribute__((target_clones("avx2", "default")))
#endif
// The channels come by value: the rows written through `to` cannot alias them.
void PackRow16(const uint32_t* from, uint8_t* to, int32_t width, TNarrowChannels narrow) {
  int32_t x = 0;
  // Blocks of 16 pixels take the vector body; the remaining tail of fewer than 16 takes the scalar
  // loop below with the same arithmetic.
  for (; x + Lanes <= width; x += Lanes) {
    TLanes32 argb;
    std::memcpy(&argb, from + x, sizeof argb);
    // Narrowing to 16 bits keeps green and blue; shifting by 16 first brings alpha over red, so
    // masking with 0xFF leaves red.
    const TLanes16 greenBlue = __builtin_convertvector(argb, TLanes16);
    const TLanes16 alphaRed = __builtin_convertvector(argb >> 16, TLanes16);
    const TLanes16 channels[3] = {alphaRed & 0xFF, greenBlue >> 8, greenBlue & 0xFF};
    TLanes16 pixels = {};
    for (int channel = 0; channel < 3; ++channel)
      pixels |= (channels[channel] * narrow.Tops[channel] + 127) / 255 << uint16_t(narrow.Shifts[channel]);
    std::memcpy(to + size_t(x) * 2, &pixels, sizeof pixels);
  }
  for (; x < width; ++x) {
    uint32_t value = 0;
    for (int channel = 0; channel < 3; ++channel)
      value |= ((from[x] >> (16 - 8 * channel) & 0xFF) * narrow.Tops[channel] + 127) / 255 << narrow.Shifts[channel];
    const auto pixel = uint16_t(value);
    std::memcpy(to + size_t(x) * 2, &pixel, 2);
  }
}

}  // namespace

void TPixelFormat::ConvertNarrowRows16(const uint32_t* source, size_t sourceStride, int32_t width, int32_t height,
                                       uint8_t* out) const {
  const size_t rowBytes = RowBytes(width);
  // Pixels are packed in the machine's order, so a server of the other order needs each byte pair
  // exchanged.
  const bool swap = Visual.MostSignificantFirst != (std::endian::native == std::endian::big);
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* to = out + size_t(row) * rowBytes;
    PackRow16(source + size_t(row) * sourceStride, to, width, Narrow);
    // A server of the other byte order: rare enough for a second pass.
    if (swap)
      for (int32_t x = 0; x < width; ++x) std::swap(to[2 * x], to[2 * x + 1]);
  }
}

void TPixelFormat::Convert(const uint32_t* source, size_t sourceStride, int32_t width, int32_t height,
                           uint8_t* out) const {
  // Rows go one at a time because the source stride and the output row length can differ.
  if (Plain) {
    for (int32_t row = 0; row < height; ++row)
      std::memcpy(out + size_t(row) * RowBytes(width), source + size_t(row) * sourceStride, size_t(width) * 4);
    return;
  }
  // Byte order only matters to pixels of more than one byte, written in the machine's order.
  const bool swap = Visual.MostSignificantFirst != (std::endian::native == std::endian::big);
  const bool lookup = Visual.Kind != TVisualFacts::TKind::Masks;
  using TRows = void (TPixelFormat::*)(const uint32_t*, size_t, int32_t, int32_t, uint8_t*) const;
  TRows rows = nullptr;
  // Checked before the switch so narrow 16-bit visuals never reach the table-based instances.
  if (Narrow16) return ConvertNarrowRows16(source, sourceStride, width, height, out);
  switch (Visual.BitsPerPixel) {
    // Single bytes have no byte order, so 8-bit pixels are never swapped.
    case 8: rows = lookup ? &TPixelFormat::ConvertRows<1, false, true> : &TPixelFormat::ConvertRows<1, false, false>; break;
    case 16:
      rows = lookup ? (swap ? &TPixelFormat::ConvertRows<2, true, true> : &TPixelFormat::ConvertRows<2, false, true>)
                    : (swap ? &TPixelFormat::ConvertRows<2, true, false> : &TPixelFormat::ConvertRows<2, false, false>);
      break;
    case 24:
      rows = lookup ? (swap ? &TPixelFormat::ConvertRows<3, true, true> : &TPixelFormat::ConvertRows<3, false, true>)
                    : (swap ? &TPixelFormat::ConvertRows<3, true, false> : &TPixelFormat::ConvertRows<3, false, false>);
      break;
    case 32:
      rows = lookup ? (swap ? &TPixelFormat::ConvertRows<4, true, true> : &TPixelFormat::ConvertRows<4, false, true>)
                    : (swap ? &TPixelFormat::ConvertRows<4, true, false> : &TPixelFormat::ConvertRows<4, false, false>);
      break;
    default: return;  // 1 and 4 bits per pixel: no visual we create a window on
  }
  (this->*rows)(source, sourceStride, width, height, out);
}

}  // namespace winsys
