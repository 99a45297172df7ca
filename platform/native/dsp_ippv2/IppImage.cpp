// Image kernels on 8-bit pixels with the published IPP meanings, as plain row loops.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/native/dsp_ippv2/IppExport_p.h"
#include "platform/native/dsp_ippv2/IppKernelsAbi.h"

namespace {

// Returns ippStsNoErr on success, so callers can test the status as a condition; a null pointer
// gives NullPtrErr and a width or height below 1 gives SizeErr.
IppStatus CheckRoi(const void* A, const void* B, IppiSize Roi) {
  if (A == nullptr || B == nullptr) return ippStsNullPtrErr;
  if (Roi.width < 1 || Roi.height < 1) return ippStsSizeErr;
  return ippStsNoErr;
}

// Step is in bytes and may be negative; widening to ptrdiff_t before the multiply keeps step × row
// from overflowing 32 bits.
const uint8_t* Row(const uint8_t* Base, int32_t Step, int32_t Y) {
  return Base + static_cast<std::ptrdiff_t>(Step) * Y;
}
uint8_t* Row(uint8_t* Base, int32_t Step, int32_t Y) { return Base + static_cast<std::ptrdiff_t>(Step) * Y; }

// Only width × Bytes bytes of each row are copied, so row padding past the ROI is left alone;
// memmove allows the source and destination of one row to overlap.
IppStatus CopyRows(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep, IppiSize Roi, int Bytes) {
  if (IppStatus status = CheckRoi(Src, Dst, Roi)) return status;
  for (int32_t y = 0; y < Roi.height; ++y)
    std::memmove(Row(Dst, DstStep, y), Row(Src, SrcStep, y), static_cast<size_t>(Roi.width) * Bytes);
  return ippStsNoErr;
}

// Copies a channel-interleaved picture by pixel with given source and destination pixel sizes and
// channel count (the rest of a destination pixel is left alone).
IppStatus CopyChannels(const uint8_t* Src, int32_t SrcStep, int SrcPixel, uint8_t* Dst, int32_t DstStep, int DstPixel,
                       int Channels, IppiSize Roi) {
  // C3AC4 writes 3 of every 4 destination bytes and leaves the fourth; AC4C3 reads 4-byte pixels
  // and drops the fourth byte.
  if (IppStatus status = CheckRoi(Src, Dst, Roi)) return status;
  for (int32_t y = 0; y < Roi.height; ++y) {
    const uint8_t* s = Row(Src, SrcStep, y);
    uint8_t* d = Row(Dst, DstStep, y);
    for (int32_t x = 0; x < Roi.width; ++x, s += SrcPixel, d += DstPixel)
      for (int c = 0; c < Channels; ++c) d[c] = s[c];
  }
  return ippStsNoErr;
}

// Copies the source into the destination at (Left, Top) and fills the rest of the destination by
// Fill(x, y, pixel) where (x, y) is the source pixel position the border pixel stands for.
template <class TFill>
IppStatus CopyBorder(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst, int32_t DstStep,
                     IppiSize DstRoi, int32_t Top, int32_t Left, int Bytes, TFill Fill) {
  // Only the source ROI is checked for size; the destination must hold the source shifted by Left
  // and Top, and negative offsets are rejected.
  if (IppStatus status = CheckRoi(Src, Dst, SrcRoi)) return status;
  if (DstRoi.width < SrcRoi.width + Left || DstRoi.height < SrcRoi.height + Top || Top < 0 || Left < 0)
    return ippStsSizeErr;
  for (int32_t y = 0; y < DstRoi.height; ++y) {
    uint8_t* d = Row(Dst, DstStep, y);
    // The coordinates passed to Fill can be negative or past the source: with Top 2 and Left 1,
    // destination (0, 0) stands for source (−1, −2).
    int32_t sy = y - Top;
    for (int32_t x = 0; x < DstRoi.width; ++x) {
      int32_t sx = x - Left;
      if (sy >= 0 && sy < SrcRoi.height && sx >= 0 && sx < SrcRoi.width)
        std::memcpy(d + x * Bytes, Row(Src, SrcStep, sy) + sx * Bytes, static_cast<size_t>(Bytes));
      else
        Fill(d + x * Bytes, sx, sy);
    }
  }
  return ippStsNoErr;
}

template <int Bytes>
IppStatus ReplicateBorder(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst, int32_t DstStep,
                          IppiSize DstRoi, int32_t Top, int32_t Left) {
  return CopyBorder(Src, SrcStep, SrcRoi, Dst, DstStep, DstRoi, Top, Left, Bytes,
                    [&](uint8_t* Pixel, int32_t X, int32_t Y) {
                      // Each border pixel copies the nearest edge pixel of the source: (−1, −2)
                      // clamps to (0, 0), and a position past the right edge takes the last
                      // column.
                      X = std::clamp(X, 0, SrcRoi.width - 1);
                      Y = std::clamp(Y, 0, SrcRoi.height - 1);
                      std::memcpy(Pixel, Row(Src, SrcStep, Y) + X * Bytes, Bytes);
                    });
}

template <int Bytes>
IppStatus ConstBorder(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst, int32_t DstStep,
                      IppiSize DstRoi, int32_t Top, int32_t Left, const uint8_t* Value) {
  // The same Bytes-long value is written to every border pixel.
  if (Value == nullptr) return ippStsNullPtrErr;
  return CopyBorder(Src, SrcStep, SrcRoi, Dst, DstStep, DstRoi, Top, Left, Bytes,
                    [&](uint8_t* Pixel, int32_t, int32_t) { std::memcpy(Pixel, Value, Bytes); });
}

// Over with constant alphas on every channel: d = s1·a1 + s2·a2·(1 − a1), in 1/255 units.
IppStatus AlphaCompC(const uint8_t* Src1, int32_t Src1Step, uint8_t Alpha1, const uint8_t* Src2, int32_t Src2Step,
                     uint8_t Alpha2, uint8_t* Dst, int32_t DstStep, IppiSize Roi, IppiAlphaType Type, int Channels) {
  if (Src1 == nullptr || Src2 == nullptr || Dst == nullptr) return ippStsNullPtrErr;
  if (Roi.width < 1 || Roi.height < 1) return ippStsSizeErr;
  if (Type != ippAlphaOver && Type != ippAlphaPlus) return ippStsNotSupportedModeErr;
  // For Over, the second weight is a2 × (255 − a1) / 255 rounded: a1 128 and a2 255 give 127. For
  // Plus it is a2 unchanged and the sum saturates at 255. Every byte of a pixel, alpha included,
  // is blended the same way.
  const int weight2 = Type == ippAlphaOver ? (Alpha2 * (255 - Alpha1) + 127) / 255 : Alpha2;
  for (int32_t y = 0; y < Roi.height; ++y) {
    const uint8_t* a = Row(Src1, Src1Step, y);
    const uint8_t* b = Row(Src2, Src2Step, y);
    uint8_t* d = Row(Dst, DstStep, y);
    for (int32_t i = 0; i < Roi.width * Channels; ++i)
      d[i] = static_cast<uint8_t>(std::min(255, (a[i] * Alpha1 + b[i] * weight2 + 127) / 255));
  }
  return ippStsNoErr;
}

// In-place box mean over the mask around each pixel; the pixels the mask reaches outside the ROI
// must exist in the image.
template <int Bytes>
IppStatus FilterBox(uint8_t* SrcDst, int32_t Step, IppiSize Roi, IppiSize Mask, IppiPoint Anchor) {
  // Reads every source row before writing any output, so the result can overwrite the image in
  // place. Output pixel x, y averages source columns x − Anchor.x to x − Anchor.x + Mask.width − 1
  // and the matching rows.
  if (SrcDst == nullptr) return ippStsNullPtrErr;
  if (Roi.width < 1 || Roi.height < 1 || Mask.width < 1 || Mask.height < 1) return ippStsSizeErr;
  if (Anchor.x < 0 || Anchor.x >= Mask.width || Anchor.y < 0 || Anchor.y >= Mask.height) return ippStsBadArgErr;
  // The horizontal sums hold one row per source row the mask reaches: the ROI height plus
  // Mask.height − 1.
  const int32_t height = Roi.height + Mask.height - 1;
  std::vector<uint32_t> sums(static_cast<size_t>(Roi.width) * height * Bytes);
  // Horizontal sums of each source row the mask touches, then vertical sums.
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = SrcDst + static_cast<std::ptrdiff_t>(Step) * (y - Anchor.y) - Anchor.x * Bytes;
    uint32_t* out = &sums[static_cast<size_t>(y) * Roi.width * Bytes];
    for (int c = 0; c < Bytes; ++c) {
      uint32_t total = 0;
      for (int32_t x = 0; x < Mask.width; ++x) total += s[x * Bytes + c];
      out[c] = total;
      // Sliding window: each step adds the column entering the mask and removes the one that left,
      // so a row costs about one addition and one subtraction per pixel whatever the mask width.
      for (int32_t x = 1; x < Roi.width; ++x) {
        total += s[(x + Mask.width - 1) * Bytes + c];
        total -= s[(x - 1) * Bytes + c];
        out[x * Bytes + c] = total;
      }
    }
  }
  const uint32_t area = static_cast<uint32_t>(Mask.width * Mask.height);
  for (int32_t y = 0; y < Roi.height; ++y) {
    uint8_t* d = Row(SrcDst, Step, y);
    for (int32_t i = 0; i < Roi.width * Bytes; ++i) {
      uint32_t total = 0;
      for (int32_t k = 0; k < Mask.height; ++k) total += sums[static_cast<size_t>(y + k) * Roi.width * Bytes + i];
      // Rounded division by the mask area: a 3 × 3 mask summing to 1000 gives (1000 + 4) / 9 =
      // 111.
      d[i] = static_cast<uint8_t>((total + area / 2) / area);
    }
  }
  return ippStsNoErr;
}

}  // namespace

IPP_EXPORT IppStatus ippiCopy_8u_C4R(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep, IppiSize Roi) {
  return CopyRows(Src, SrcStep, Dst, DstStep, Roi, 4);
}
IPP_EXPORT IppStatus ippiCopy_8u_C3R(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep, IppiSize Roi) {
  return CopyRows(Src, SrcStep, Dst, DstStep, Roi, 3);
}
IPP_EXPORT IppStatus ippiCopy_8u_C3AC4R(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep,
                                        IppiSize Roi) {
  return CopyChannels(Src, SrcStep, 3, Dst, DstStep, 4, 3, Roi);
}
IPP_EXPORT IppStatus ippiCopy_8u_AC4C3R(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep,
                                        IppiSize Roi) {
  return CopyChannels(Src, SrcStep, 4, Dst, DstStep, 3, 3, Roi);
}
// One plane into one channel of a four-channel image (Dst points at that channel).
IPP_EXPORT IppStatus ippiCopy_8u_C1C4R(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep,
                                       IppiSize Roi) {
  return CopyChannels(Src, SrcStep, 1, Dst, DstStep, 4, 1, Roi);
}
// The last argument is ignored; this is a plain one-byte-per-pixel row copy.
IPP_EXPORT IppStatus ippiCopyManaged_8u_C1R(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep,
                                            IppiSize Roi, int32_t) {
  return CopyRows(Src, SrcStep, Dst, DstStep, Roi, 1);
}
IPP_EXPORT IppStatus ippiCopyConstBorder_8u_C3R(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                                int32_t DstStep, IppiSize DstRoi, int32_t Top, int32_t Left,
                                                const uint8_t Value[3]) {
  return ConstBorder<3>(Src, SrcStep, SrcRoi, Dst, DstStep, DstRoi, Top, Left, Value);
}
IPP_EXPORT IppStatus ippiCopyConstBorder_8u_C4R(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                                int32_t DstStep, IppiSize DstRoi, int32_t Top, int32_t Left,
                                                const uint8_t Value[4]) {
  return ConstBorder<4>(Src, SrcStep, SrcRoi, Dst, DstStep, DstRoi, Top, Left, Value);
}
IPP_EXPORT IppStatus ippiCopyReplicateBorder_8u_C3R(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                                    int32_t DstStep, IppiSize DstRoi, int32_t Top, int32_t Left) {
  return ReplicateBorder<3>(Src, SrcStep, SrcRoi, Dst, DstStep, DstRoi, Top, Left);
}
IPP_EXPORT IppStatus ippiCopyReplicateBorder_8u_C4R(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                                    int32_t DstStep, IppiSize DstRoi, int32_t Top, int32_t Left) {
  return ReplicateBorder<4>(Src, SrcStep, SrcRoi, Dst, DstStep, DstRoi, Top, Left);
}
IPP_EXPORT IppStatus ippiAlphaCompC_8u_C3R(const uint8_t* Src1, int32_t Src1Step, uint8_t Alpha1, const uint8_t* Src2,
                                           int32_t Src2Step, uint8_t Alpha2, uint8_t* Dst, int32_t DstStep,
                                           IppiSize Roi, IppiAlphaType Type) {
  return AlphaCompC(Src1, Src1Step, Alpha1, Src2, Src2Step, Alpha2, Dst, DstStep, Roi, Type, 3);
}
IPP_EXPORT IppStatus ippiAlphaCompC_8u_C4R(const uint8_t* Src1, int32_t Src1Step, uint8_t Alpha1, const uint8_t* Src2,
                                           int32_t Src2Step, uint8_t Alpha2, uint8_t* Dst, int32_t DstStep,
                                           IppiSize Roi, IppiAlphaType Type) {
  return AlphaCompC(Src1, Src1Step, Alpha1, Src2, Src2Step, Alpha2, Dst, DstStep, Roi, Type, 4);
}
// Colour channels become c × alpha / 255 (rounded); alpha stays.
IPP_EXPORT IppStatus ippiAlphaPremul_8u_AC4IR(uint8_t* SrcDst, int32_t Step, IppiSize Roi) {
  // Each colour channel is scaled by alpha with rounding: 200 with alpha 128 becomes (25600 + 127)
  // / 255 = 100.
  if (IppStatus status = CheckRoi(SrcDst, SrcDst, Roi)) return status;
  for (int32_t y = 0; y < Roi.height; ++y) {
    uint8_t* p = Row(SrcDst, Step, y);
    for (int32_t x = 0; x < Roi.width; ++x, p += 4)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * p[3] + 127) / 255);
  }
  return ippStsNoErr;
}
// c × value / 2^scale, rounded to nearest (ties to even) and saturated.
IPP_EXPORT IppStatus ippiMulC_8u_C3IRSfs(const uint8_t Value[3], uint8_t* SrcDst, int32_t Step, IppiSize Roi,
                                         int32_t ScaleFactor) {
  if (Value == nullptr) return ippStsNullPtrErr;
  if (IppStatus status = CheckRoi(SrcDst, SrcDst, Roi)) return status;
  // The factor is 2 to the power −ScaleFactor; nearbyint follows the current rounding mode, which
  // by default rounds ties to even: 3 × 1 at factor 1 is 1.5 and gives 2, while 5 × 1 is 2.5 and
  // also gives 2.
  const double scale = std::ldexp(1.0, -ScaleFactor);
  for (int32_t y = 0; y < Roi.height; ++y) {
    uint8_t* p = Row(SrcDst, Step, y);
    for (int32_t x = 0; x < Roi.width; ++x, p += 3)
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::clamp(std::nearbyint(p[c] * Value[c] * scale), 0.0, 255.0));
  }
  return ippStsNoErr;
}
// Three-byte pixels; the four-byte version below averages the fourth byte like the others.
IPP_EXPORT IppStatus ippiFilterBox_8u_C3IR(uint8_t* SrcDst, int32_t Step, IppiSize Roi, IppiSize Mask,
                                           IppiPoint Anchor) {
  return FilterBox<3>(SrcDst, Step, Roi, Mask, Anchor);
}
IPP_EXPORT IppStatus ippiFilterBox_8u_C4IR(uint8_t* SrcDst, int32_t Step, IppiSize Roi, IppiSize Mask,
                                           IppiPoint Anchor) {
  return FilterBox<4>(SrcDst, Step, Roi, Mask, Anchor);
}
