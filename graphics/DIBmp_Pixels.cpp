// The pixel procedures a surface binds for its pixel mode and depth.

#include <algorithm>
#include <cstring>

#include "graphics/DIBmp.h"

namespace {

// Binds three pixel procedures to a surface from its byte depth and pixel mode: a read, a
// full-strength plot, and a blend whose weight W counts 256ths. Modes other than add, subtract and
// channel fall back to replace. Depths other than 3 and 4 get a read returning 0 and writes that
// do nothing. The procedures are cached in FReadPixel, FPlotPixel and FBlendPixel, so a new mode
// takes effect only through the rebinding SetPixelMode does.
uint8_t Saturate(int32_t V) { return static_cast<uint8_t>(std::clamp(V, 0, 255)); }
int32_t ByteOf(uint32_t Colour, int K) { return static_cast<int32_t>((Colour >> (8 * K)) & 0xFF); }

template <int Bytes>
uint32_t ReadDirect(const TDIB&, const uint8_t* P) {
  uint32_t colour = 0;
  std::memcpy(&colour, P, Bytes);
  // Three-byte pixels hold no alpha, so the top byte is forced to 0xFF; four-byte reads return the
  // stored byte.
  return Bytes == 3 ? colour | 0xFF000000u : colour;
}

template <int Bytes>
void PlotReplace(const TDIB&, uint8_t* P, uint32_t Colour) {
  std::memcpy(P, &Colour, Bytes);
}
template <int Bytes>
void BlendReplace(const TDIB&, uint8_t* P, uint32_t Colour, int32_t W) {
  // Moves each byte W/256 of the way to the colour's byte: 100 toward 200 at W = 128 gives 100 +
  // 50 = 150.
  for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] + (((ByteOf(Colour, k) - P[k]) * W) >> 8));
}
template <int Bytes>
void PlotAdd(const TDIB&, uint8_t* P, uint32_t Colour) {
  for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] + ByteOf(Colour, k));
}
template <int Bytes>
void BlendAdd(const TDIB&, uint8_t* P, uint32_t Colour, int32_t W) {
  for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] + ((ByteOf(Colour, k) * W) >> 8));
}
template <int Bytes>
void PlotSubtract(const TDIB&, uint8_t* P, uint32_t Colour) {
  for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] - ByteOf(Colour, k));
}
template <int Bytes>
void BlendSubtract(const TDIB&, uint8_t* P, uint32_t Colour, int32_t W) {
  for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] - ((ByteOf(Colour, k) * W) >> 8));
}
template <int Bytes>
void PlotChannel(const TDIB& Surface, uint8_t* P, uint32_t Colour) {
  // Only the selected byte is written; an index past the pixel's bytes falls back to the last one,
  // so index 3 on a 3-byte surface writes byte 2.
  const int k = std::min(Surface.ChannelIndex(), Bytes - 1);
  P[k] = static_cast<uint8_t>(ByteOf(Colour, k));
}
template <int Bytes>
void BlendChannel(const TDIB& Surface, uint8_t* P, uint32_t Colour, int32_t W) {
  const int k = std::min(Surface.ChannelIndex(), Bytes - 1);
  // Steps toward the colour's byte by W/256 of the gap: 100 toward 200 at W = 128 gives 100 −
  // (−12545 >> 8) = 150.
  P[k] = Saturate(P[k] - ((W * (P[k] - ByteOf(Colour, k)) + 255) >> 8));
}

// Palettised and 16-bit surfaces are read for conversion only; drawing on them does nothing.
uint32_t ReadIndexed(const TDIB&, const uint8_t*) { return 0; }
void PlotNothing(const TDIB&, uint8_t*, uint32_t) {}
void BlendNothing(const TDIB&, uint8_t*, uint32_t, int32_t) {}

template <int Bytes>
void BindDirect(uint8_t Mode, TDIB::TReadPixelProc& Read, TDIB::TPlotPixelProc& Plot, TDIB::TBlendPixelProc& Blend) {
  Read = ReadDirect<Bytes>;
  switch (Mode) {
    case pmAdd:
      Plot = PlotAdd<Bytes>;
      Blend = BlendAdd<Bytes>;
      break;
    case pmSubtract:
      Plot = PlotSubtract<Bytes>;
      Blend = BlendSubtract<Bytes>;
      break;
    case pmChannel:
      Plot = PlotChannel<Bytes>;
      Blend = BlendChannel<Bytes>;
      break;
    default:
      Plot = PlotReplace<Bytes>;
      Blend = BlendReplace<Bytes>;
      break;
  }
}

}  // namespace

void TDIB::BindPixelProcs() {
  if (FBytesPerPixel == 4) {
    BindDirect<4>(FPixelMode, FReadPixel, FPlotPixel, FBlendPixel);
  } else if (FBytesPerPixel == 3) {
    BindDirect<3>(FPixelMode, FReadPixel, FPlotPixel, FBlendPixel);
  } else {
    FReadPixel = ReadIndexed;
    FPlotPixel = PlotNothing;
    FBlendPixel = BlendNothing;
  }
}

void TDIB::SetPixelMode(uint8_t Mode, int32_t ChannelIndex) {
  FPixelMode = Mode;
  // Clamped so it always names one of a 32-bit pixel's four bytes; the channel procedures narrow
  // it further by depth.
  FChannelIndex = std::clamp(ChannelIndex, 0, 3);
  BindPixelProcs();
}
