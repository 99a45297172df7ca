// Strips of frames and resampling for display scaling.

#include <algorithm>
#include <cmath>

#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"

namespace {
int32_t RoundHalfUp(double V) { return static_cast<int32_t>(std::nearbyint(V + 0.4999999701976776)); }
// Pixels of replicated or constant border around each frame while it is resampled.
constexpr int32_t ResampleBorder = 3;
}  // namespace

// FStripCount holds either a positive number of frames across the width or, when negative, minus a
// fixed frame width. Example: Width 100, FStripCount −30 gives 100 / 30 = 3 frames; at least 1 is
// returned.
int32_t TDIBmp::FrameCount() const {
  if (FStripCount > 0) return FStripCount;
  return std::max(1, Width() / -FStripCount);
}

int32_t TDIBmp::FrameWidth() const {
  // With a count, the width is shared out and rounded: 100 pixels over 3 frames gives 33.33, so
  // 33.
  return FStripCount < 0 ? -FStripCount : RoundHalfUp(static_cast<double>(Width()) / FStripCount);
}

// Counted frames start at rounded multiples of Width / count. Frame 2 of 100 over 3 starts at
// 66.67, so 67, so steps between lefts can differ from FrameWidth by one.
int32_t TDIBmp::FrameLeft(int32_t Index) const {
  if (FStripCount < 0) return Index * -FStripCount;
  return RoundHalfUp(static_cast<double>(Index) * Width() / FStripCount);
}

TRect TDIBmp::FrameRect(int32_t Index) const {
  const int32_t left = FrameLeft(Index);
  return {left, 0, left + FrameWidth(), Height()};
}

// Flag bit 0 selects nearest neighbour, and bit 1 forces Lanczos even when shrinking. Bit 2 keeps
// the given scales, and bits 16–17 pick the border mode. Each frame is resized on its own so
// neighbouring frames never blend.
void TDIBmp::Resample(double ScaleX, double ScaleY, int32_t Flags) {
  if (GetEmpty()) return;
  const bool nearest = (Flags & 1) != 0;
  // Only nearest-neighbour may stay at 8 bits, since it picks source values rather than mixing
  // them; every other depth below 24 becomes 24.
  if (BitCount() < 8 || (BitCount() < 24 && !(nearest && BitCount() == 8))) SetBitCount(24);
  const int32_t frames = FrameCount(), frameWidth = FrameWidth(), height = Height();
  // Example: frame width 33 at scale 1.25 is 41.25, so 41 columns; never less than 1.
  const int32_t newFrameWidth = std::max(1, static_cast<int32_t>(std::nearbyint(frameWidth * ScaleX)));
  const int32_t newHeight = std::max(1, static_cast<int32_t>(std::nearbyint(height * ScaleY)));
  if (!(Flags & 4)) {
    // The scale is recomputed from the rounded sizes so each frame exactly fills its cell: 41 / 33
    // ≈ 1.2424.
    ScaleX = static_cast<double>(newFrameWidth) / frameWidth;
    ScaleY = static_cast<double>(newHeight) / height;
  }
  const int32_t interpolation = nearest                                       ? IPPI_INTER_NN
                                : (ScaleX >= 1 && ScaleY >= 1) || (Flags & 2) ? IPPI_INTER_LANCZOS
                                                                              : IPPI_INTER_SUPER;
  const int32_t edges = (Flags >> 16) & 3;
  const int32_t bits = BitCount();
  const TIppImageProcs& ipp = IppImage();
  const TIppiResizeSqrPixel resize = bits == 32   ? ipp.ippiResizeSqrPixel_8u_C4R
                                     : bits == 24 ? ipp.ippiResizeSqrPixel_8u_C3R
                                                  : ipp.ippiResizeSqrPixel_8u_C1R;
  // The source is built from this bitmap before SetDimensions resizes it, and frames are read from
  // it afterwards.
  TDIB source(*this, true);
  source.MoveOrigin(-source.OriginX(), -source.OriginY());
  source.ResetClip();
  MoveOrigin(-OriginX(), -OriginY());
  SetDimensions(newFrameWidth * frames, newHeight, bits);
  std::copy_n(source.Palette(), 256, Palette());
  for (int32_t i = 0; i < frames; ++i) {
    // Uses source.Width(), since Width() now returns the resized width and FrameLeft would give
    // target positions.
    const int32_t left = FStripCount < 0 ? i * frameWidth : RoundHalfUp(double(i) * source.Width() / frames);
    // Clamped because a rounded left plus FrameWidth can run past the last source column.
    const TRect sourceFrame = {left, 0, std::min(left + frameWidth, source.Width()), height};
    uint8_t* target = PixelAddress(i * newFrameWidth, 0);
    const IppiRect targetRoi = {0, 0, newFrameWidth, newHeight};
    if (edges != 0 && bits >= 24) {
      const TRect border = {ResampleBorder, ResampleBorder, ResampleBorder, ResampleBorder};
      TDIB framed(frameWidth + 2 * ResampleBorder, height + 2 * ResampleBorder, bits, true);
      // The border pixels are filled around the frame so the filter reads defined values at its
      // edges. The output is then shifted by −3 × scale, for example −6 at scale 2, so the border
      // falls outside the target.
      source.CopyToWithBorder(framed, ResampleBorder, ResampleBorder, sourceFrame, border, edges == 2);
      resize(framed.Bits(), {framed.Width(), framed.Height()}, static_cast<int32_t>(framed.Stride()),
             {0, 0, framed.Width(), framed.Height()}, target, static_cast<int32_t>(Stride()), targetRoi, ScaleX, ScaleY,
             -ResampleBorder * ScaleX, -ResampleBorder * ScaleY, interpolation, nullptr);
    } else {
      const uint8_t* from = source.PixelAddress(sourceFrame.Left, 0);
      resize(from, {sourceFrame.Width(), height}, static_cast<int32_t>(source.Stride()),
             {0, 0, sourceFrame.Width(), height}, target, static_cast<int32_t>(Stride()), targetRoi, ScaleX, ScaleY, 0,
             0, interpolation, nullptr);
    }
  }
  // Fixed-width strips record the new width; counted strips keep their count.
  if (FStripCount < 0) FStripCount = -newFrameWidth;
}

void TDIBmp::SetImagePPI(int32_t Ppi, int32_t Flags) {
  // Values below 96 are treated as 96 on both sides. Going from 72 to 96 therefore only records
  // the new PPI, while 96 to 144 resamples by 1.5.
  if (Ppi == PPI()) return;
  Ppi = std::max(Ppi, 96);
  const int32_t old = std::max(PPI(), 96);
  if (Ppi != old) {
    const double scale = static_cast<double>(Ppi) / old;
    Resample(scale, scale, Flags);
  }
  SetPPI(Ppi);
}
