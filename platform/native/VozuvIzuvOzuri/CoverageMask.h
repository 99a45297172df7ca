#pragma once
// An 8-bit coverage image (0 = nothing, 255 = fully covered) placed on the clip area's pixel
// grid, and the filters that work on it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TCoverageMask {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<uint8_t> Values;  // Width × Height, row by row

  void Reset(int NewLeft, int NewTop, int NewWidth, int NewHeight);
  uint8_t* Row(int Y) { return Values.data() + static_cast<size_t>(Y) * Width; }
  const uint8_t* Row(int Y) const { return Values.data() + static_cast<size_t>(Y) * Width; }
};

// 256-entry tone curve applied to glyph coverage: the filter's firmness, then the sharpness as
// an S-curve c^k / (c^k + (1 − c)^k) that keeps 0, ½ and 1 in place (k = 1 changes nothing).
std::array<uint8_t, 256> MakeToneCurve(uint16_t Filter, float Sharpness);

// Two passes of a box blur of the given radius in each direction (close to a tent filter); the
// mask keeps its size, so callers leave room for the spread.
void BlurMask(TCoverageMask& Mask, int Radius);

// Mixes the mask half and half with its 1-2-1 softened copy.
void SoftenMask(TCoverageMask& Mask);

// Copy of Source moved by (Dx, Dy) pixels into a mask of the same placement.
TCoverageMask ShiftedMask(const TCoverageMask& Source, int Dx, int Dy);

// Multiplies every value by Gain / 256, saturating at 255.
void AmplifyMask(TCoverageMask& Mask, int Gain);
