// Blits between surfaces and to device contexts, and whole-area pixel edits.

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"

namespace {
uint8_t Saturate(int32_t V) { return static_cast<uint8_t>(std::clamp(V, 0, 255)); }

IppiSize RoiOf(const TRect& R) { return {R.Width(), R.Height()}; }

// Premultiplied source-over of one pixel; Channels of the destination (3 or 4).
inline void SourceOver(uint8_t* D, const uint8_t* S, int Channels) {
  // keep is 255 minus the source alpha; (D + 1) × keep >> 8 scales the destination by about keep /
  // 255, and the source is added unscaled because it is premultiplied. Saturate covers channels
  // above their alpha.
  const int32_t keep = 255 - S[3];
  for (int k = 0; k < Channels; ++k) D[k] = Saturate(S[k] + (((D[k] + 1) * keep) >> 8));
}

// The cross-fade of one row of 32-bit pixels with weight W (0 … 256). d + ((s − d) × W) >> 8 is
// (d × (256 − W) + s × W) >> 8, whose terms stay within 16 bits: eight channels at a time.
void CrossFadeRow32(uint8_t* D, const uint8_t* S, int32_t Width, int32_t W) {
  int32_t x = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(W));
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - W));
  // Four pixels (16 bytes) per step, widened into two halves of eight 16-bit channels.
  for (; x + 4 <= Width; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + x * 4));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + x * 4));
    auto mix = [&](__m128i S16, __m128i D16) {
      // Each lane holds D × (256 − W) + S × W, at most 255 × 256 = 65280, so it fits unsigned 16
      // bits and the logical shift is exact.
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(D16, keep), _mm_mullo_epi16(S16, weight)), 8);
    };
    const __m128i low = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + x * 4), _mm_packus_epi16(low, high));
  }
#endif
  // The tail starts where the vector loop stopped; without SSE2 x is 0 and it covers the whole
  // row. W = 64, d = 200, s = 40 gives (38400 + 2560) >> 8 = 160.
  for (int32_t k = x * 4; k < Width * 4; ++k) D[k] = static_cast<uint8_t>((D[k] * (256 - W) + S[k] * W) >> 8);
}
}  // namespace

// Source is in this surface's origin-relative coordinates and X, Y in the destination's; both are
// narrowed in place.
bool TDIB::ClipBlit(const TDIB& Dest, int32_t& X, int32_t& Y, TRect& Source) const {
  const TRect own = {-FOriginX, -FOriginY, FWidth - FOriginX, FHeight - FOriginY};
  // Moving a leading edge inward also moves the destination position by the same amount, so the
  // pixels stay aligned; trailing edges only shrink. Source.Left −3 against own.Left 0 moves X on
  // by 3.
  auto cut = [&](int32_t& Edge, int32_t Limit, int32_t& Position, bool Leading) {
    if (Leading && Edge < Limit) {
      Position += Limit - Edge;
      Edge = Limit;
    } else if (!Leading && Edge > Limit) {
      Edge = Limit;
    }
  };
  if (GetEmpty() || Dest.GetEmpty()) return false;
  cut(Source.Left, own.Left, X, true);
  cut(Source.Top, own.Top, Y, true);
  cut(Source.Right, own.Right, X, false);
  cut(Source.Bottom, own.Bottom, Y, false);
  const TRect& clip = Dest.FClip;
  // With X = −4 and a clip left of 0, Source.Left moves on by 4 and X becomes 0.
  if (X < clip.Left) {
    Source.Left += clip.Left - X;
    X = clip.Left;
  }
  if (Y < clip.Top) {
    Source.Top += clip.Top - Y;
    Y = clip.Top;
  }
  // Right and bottom are cut so the copied width never reaches past the destination clip.
  Source.Right = std::min(Source.Right, Source.Left + (clip.Right - X));
  Source.Bottom = std::min(Source.Bottom, Source.Top + (clip.Bottom - Y));
  return !Source.IsEmpty();
}

void TDIB::CopyTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect) const {
  TRect source = SourceRect;
  if (!ClipBlit(Dest, X, Y, source)) return;
  const uint8_t* s = PixelAddress(source.Left, source.Top);
  uint8_t* d = Dest.PixelAddress(X, Y);
  const IppiSize roi = RoiOf(source);
  const TIppImageProcs& ipp = IppImage();
  const int from = FBitsPerPixel, to = Dest.FBitsPerPixel;
  if (from == 32 && to == 32) {
    ipp.ippiCopy_8u_C4R(s, FStride, d, Dest.FStride, roi);
  } else if (from == 24 && to == 24) {
    ipp.ippiCopy_8u_C3R(s, FStride, d, Dest.FStride, roi);
  } else if (from == 24 && to == 32) {
    ipp.ippiCopy_8u_C3AC4R(s, FStride, d, Dest.FStride, roi);
    // This copy leaves the destination's alpha bytes as they were, so the written rectangle is
    // made opaque afterwards.
    Dest.SetOpaque({X, Y, X + roi.width, Y + roi.height});
  } else if (from == 32 && to == 24) {
    // Alpha is dropped and the premultiplied colour bytes are copied as they are.
    ipp.ippiCopy_8u_AC4C3R(s, FStride, d, Dest.FStride, roi);
  } else if (to == 24 || to == 32) {
    // Palettised and 16-bit sources are widened through their palette or channel masks.
    for (int32_t y = 0; y < roi.height; ++y)
      for (int32_t x = 0; x < roi.width; ++x) {
        // ColourAt gives 0xAARRGGBB; a 24-bit destination takes the first three bytes of the value
        // as held in memory, a 32-bit one all four.
        uint32_t colour = ColourAt(source.Left + x, source.Top + y);
        std::memcpy(Dest.PixelAddress(X + x, Y + y), &colour, static_cast<size_t>(Dest.FBytesPerPixel));
      }
  } else if (from == to && from >= 8) {
    // 8- and 16-bit surfaces of equal depth copy raw rows; memmove allows the source and
    // destination to be the same surface.
    for (int32_t y = 0; y < roi.height; ++y)
      std::memmove(d + y * Dest.FStride64, s + y * FStride64, static_cast<size_t>(roi.width) * FBytesPerPixel);
  }
}

void TDIB::CopyToSized(TDIB& Dest, int32_t X, int32_t Y, const TRect& Sized) const {
  // Sized holds left, top, width and height: {2, 3, 10, 4} becomes {2, 3, 12, 7}.
  CopyTo(Dest, X, Y, {Sized.Left, Sized.Top, Sized.Left + Sized.Right, Sized.Top + Sized.Bottom});
}

void TDIB::CopyToWithBorder(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect, const TRect& Border,
                            bool Replicate) const {
  if (GetEmpty() || (FBitsPerPixel != 32 && FBitsPerPixel != 24) || FBitsPerPixel != Dest.FBitsPerPixel) return;
  TRect source;
  // The source is cut only to this bitmap here; the destination clip is applied by the final
  // CopyTo.
  if (!IntersectRect(source, SourceRect, {-FOriginX, -FOriginY, FWidth - FOriginX, FHeight - FOriginY})) return;
  // The bordered picture is built whole in a scratch buffer, then copied under the clip.
  const int32_t width = source.Width() + Border.Left + Border.Right;
  const int32_t height = source.Height() + Border.Top + Border.Bottom;
  // Negative borders are rejected.
  if (width < 1 || height < 1 || Border.Left < 0 || Border.Top < 0 || Border.Right < 0 || Border.Bottom < 0) return;
  // The framed picture lives in a temporary memory-only surface freed on return.
  TDIB framed(width, height, FBitsPerPixel, true);
  const TIppImageProcs& ipp = IppImage();
  const uint8_t* s = PixelAddress(source.Left, source.Top);
  const IppiSize sourceSize = RoiOf(source), framedSize = {width, height};
  const uint8_t zero[4] = {0, 0, 0, 0};
  if (FBitsPerPixel == 32) {
    if (Replicate)
      ipp.ippiCopyReplicateBorder_8u_C4R(s, FStride, sourceSize, framed.Bits(), framed.FStride, framedSize, Border.Top,
                                         Border.Left);
    else
      ipp.ippiCopyConstBorder_8u_C4R(s, FStride, sourceSize, framed.Bits(), framed.FStride, framedSize, Border.Top,
                                     Border.Left, zero);
  } else {
    if (Replicate)
      ipp.ippiCopyReplicateBorder_8u_C3R(s, FStride, sourceSize, framed.Bits(), framed.FStride, framedSize, Border.Top,
                                         Border.Left);
    else
      ipp.ippiCopyConstBorder_8u_C3R(s, FStride, sourceSize, framed.Bits(), framed.FStride, framedSize, Border.Top,
                                     Border.Left, zero);
  }
  // The frame is placed so the first source pixel lands at (X, Y); equal depths send CopyTo down
  // its straight-copy path.
  framed.CopyTo(Dest, X - Border.Left, Y - Border.Top, framed.BoundsRect());
}

void TDIB::BlendTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect, int32_t Opacity) const {
  // A negative opacity is a cross-fade weight (−Opacity of 256); a positive one scales the source
  // by Opacity / 256 before source-over.
  if (Opacity == 0) return;
  if ((FBitsPerPixel != 32 && FBitsPerPixel != 24) || (Dest.FBitsPerPixel != 32 && Dest.FBitsPerPixel != 24)) return;
  TRect source = SourceRect;
  if (!ClipBlit(Dest, X, Y, source)) return;
  const int channels = Dest.FBytesPerPixel, sourceBytes = FBytesPerPixel;
  const int32_t width = source.Width();
  // Both surfaces 32-bit and a weight within 0–256 take the vector cross-fade.
  if (Opacity < 0 && Opacity >= -256 && channels == 4 && sourceBytes == 4) {
    for (int32_t y = 0; y < source.Height(); ++y)
      CrossFadeRow32(Dest.PixelAddress(X, Y + y), PixelAddress(source.Left, source.Top + y), width, -Opacity);
    return;
  }
  for (int32_t y = 0; y < source.Height(); ++y) {
    const uint8_t* s = PixelAddress(source.Left, source.Top + y);
    uint8_t* d = Dest.PixelAddress(X, Y + y);
    for (int32_t x = 0; x < width; ++x, s += sourceBytes, d += channels) {
      // A 24-bit source fills only three bytes, leaving alpha 255.
      uint8_t pixel[4] = {0, 0, 0, 255};  // a 24-bit source is opaque
      std::memcpy(pixel, s, static_cast<size_t>(sourceBytes));
      if (Opacity < 0) {
        const int32_t w = -Opacity;
        for (int k = 0; k < channels; ++k) d[k] = Saturate(d[k] + (((pixel[k] - d[k]) * w) >> 8));
      } else {
        // Alpha is scaled with the colour so the pixel stays premultiplied: at Opacity 128, alpha
        // 255 becomes 127. 256 skips the scaling.
        if (Opacity < 256)
          for (int k = 0; k < 4; ++k) pixel[k] = static_cast<uint8_t>((pixel[k] * Opacity) >> 8);
        // A 24-bit destination writes three channels but still uses the source alpha for keep.
        SourceOver(d, pixel, channels);
      }
    }
  }
}

void TDIB::ComposeTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect, int32_t Opacity) const {
  // Mixed or other depths fall back to BlendTo, which handles 24 and 32 bits together.
  if (FBitsPerPixel != Dest.FBitsPerPixel || (FBitsPerPixel != 32 && FBitsPerPixel != 24)) {
    // Without a device context at hand the surface blend stands in for the window system's.
    BlendTo(Dest, X, Y, SourceRect, Opacity);
    return;
  }
  // Zero or negative opacity draws nothing here, unlike BlendTo's cross-fade.
  if (Opacity <= 0) return;
  TRect source = SourceRect;
  if (!ClipBlit(Dest, X, Y, source)) return;
  // The constant alpha is capped at 255, so 256 means 255.
  const uint8_t alpha = static_cast<uint8_t>(std::min(Opacity, 255));
  uint8_t* d = Dest.PixelAddress(X, Y);
  const TIppImageProcs& ipp = IppImage();
  (FBitsPerPixel == 32 ? ipp.ippiAlphaCompC_8u_C4R : ipp.ippiAlphaCompC_8u_C3R)(
      PixelAddress(source.Left, source.Top), FStride, alpha, d, Dest.FStride, 255, d, Dest.FStride, RoiOf(source),
      ippAlphaOver);
}

void TDIB::BlendToDC(TDeviceContext& DC, int32_t X, int32_t Y, const TRect& SourceRect, int32_t Opacity) const {
  if (GetEmpty() || Opacity == 0) return;
  TRect source = SourceRect;
  // The device context takes bitmap coordinates, so the origin is added back.
  OffsetRect(source, FOriginX, FOriginY);
  if (!IntersectRect(source, source, {0, 0, FWidth, FHeight})) return;
  // The magnitude is capped at 255: −300 gives 255 with no per-pixel alpha; per-pixel alpha needs
  // 32 bits and a non-negative opacity.
  DC.AlphaBlend(X, Y, *this, source, static_cast<uint8_t>(std::min(std::abs(Opacity), 255)),
                FBitsPerPixel == 32 && Opacity >= 0);
}

void TDIB::DrawToDC(TDeviceContext& DC, int32_t X, int32_t Y, const TRect& SourceRect) const {
  if (GetEmpty()) return;
  TRect source = SourceRect;
  OffsetRect(source, FOriginX, FOriginY);
  if (!IntersectRect(source, source, {0, 0, FWidth, FHeight})) return;
  DC.SetBitsToDevice(X, Y, *this, source);
}

void TDIB::DrawTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect) const {
  CopyTo(Dest, X, Y, SourceRect);
}

void TDIBmp::DrawTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect) const {
  // Only dmAlphaBlend between two 32-bit surfaces blends, at full opacity 256; every other mode
  // copies.
  if (DrawMode == dmAlphaBlend && BitCount() == 32 && Dest.BitCount() == 32)
    BlendTo(Dest, X, Y, SourceRect, 256);
  else
    CopyTo(Dest, X, Y, SourceRect);
}

// Runs Edit(pixel) over the clipped rectangle of a 32-bit surface.
template <class TEdit>
static void EachPixel32(TDIB& Surface, const TRect& R, TEdit Edit) {
  // Other depths and an area outside the clip are left untouched.
  if (Surface.BitCount() != 32) return;
  TRect area = R;
  if (!Surface.ClipToClip(area)) return;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    uint8_t* p = Surface.PixelAddress(area.Left, y);
    for (int32_t x = area.Left; x < area.Right; ++x, p += 4) Edit(p);
  }
}

void TDIB::SetOpaque(const TRect& R) {
  EachPixel32(*this, R, [](uint8_t* P) { P[3] = 255; });
}

void TDIB::Premultiply(const TRect& R) {
  TRect area = R;
  if (FBitsPerPixel != 32 || !ClipToClip(area)) return;
  IppImage().ippiAlphaPremul_8u_AC4IR(PixelAddress(area.Left, area.Top), FStride, RoiOf(area));
}

void TDIB::Unpremultiply(const TRect& R) {
  EachPixel32(*this, R, [](uint8_t* P) {
    const int32_t a = P[3];
    // Alpha 0 would divide by zero and alpha 255 changes nothing, so both are skipped. Alpha 128,
    // channel 64 gives 64 × 255 / 128 = 127.
    if (a >= 1 && a <= 254)
      for (int k = 0; k < 3; ++k) P[k] = static_cast<uint8_t>(std::min(255, P[k] * 255 / a));
  });
}

void TDIB::ScaleColours(const TRect& R, double Factor) {
  // Factor becomes an 8.8 fixed-point multiplier: 1.5 gives 384, and a channel of 200 becomes 300,
  // saturated to 255. A negative factor saturates to 0. Alpha is not scaled.
  const int32_t m = static_cast<int32_t>(std::nearbyint(Factor * 256));
  auto scale = [m](uint8_t* P, int Channels) {
    for (int k = 0; k < Channels; ++k) P[k] = Saturate((P[k] * m) >> 8);
  };
  if (FBitsPerPixel == 32) {
    EachPixel32(*this, R, [&](uint8_t* P) { scale(P, 3); });
  } else if (FBitsPerPixel == 24) {
    TRect area = R;
    if (!ClipToClip(area)) return;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      for (int32_t x = area.Left; x < area.Right; ++x) scale(PixelAddress(x, y), 3);
  }
}

namespace {

// Sixteen channels at a time in 16-bit lanes, then the rest one by one.
using TByteLanes = uint8_t __attribute__((vector_size(16)));
using TWordLanes = uint16_t __attribute__((vector_size(32)));

// x × Alpha / 255 rounded: t = x × Alpha + 128, then (t + t / 256) / 256.
void ScaleRow(uint8_t* P, size_t Bytes, uint8_t Alpha) {
  // t is at most 255 × 255 + 128 = 65153 and t + (t >> 8) at most 65407, so 16-bit lanes never
  // overflow. White with Alpha 128: t = 32768, (32768 + 128) >> 8 = 128.
  size_t i = 0;
  for (; i + 16 <= Bytes; i += 16) {
    TByteLanes bytes;
    std::memcpy(&bytes, P + i, sizeof bytes);
    TWordLanes t = __builtin_convertvector(bytes, TWordLanes) * Alpha + 128;
    t = (t + (t >> 8)) >> 8;
    bytes = __builtin_convertvector(t, TByteLanes);
    std::memcpy(P + i, &bytes, sizeof bytes);
  }
  for (; i < Bytes; ++i) {
    const uint16_t t = static_cast<uint16_t>(P[i] * Alpha + 128);
    P[i] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
  }
}

}  // namespace

void TDIB::ScaleByAlpha(const TRect& R, uint8_t Alpha) {
  // Alpha 255 is the identity, so it returns at once.
  if (Alpha == 255 || FBitsPerPixel != 32) return;
  TRect r = R;
  if (!ClipToClip(r)) return;
  // White at 128 becomes (128, 128, 128, 128).
  const size_t bytes = static_cast<size_t>(r.Right - r.Left) * 4;
  for (int32_t y = r.Top; y < r.Bottom; ++y) ScaleRow(PixelAddress(r.Left, y), bytes, Alpha);
}

void TDIB::BoxBlur(const TRect& R, int32_t Kernel, int32_t Anchor) {
  // The kernel must be at least 1 and the anchor inside it.
  if ((FBitsPerPixel != 32 && FBitsPerPixel != 24) || Kernel < 1 || Anchor < 0 || Anchor >= Kernel) return;
  // The mask reads Anchor pixels before and Kernel − 1 − Anchor after each pixel: keep that inside
  // the bitmap.
  TRect area = R;
  if (!ClipToClip(area)) return;
  // Kernel 5, anchor 2 on a 100-pixel-wide bitmap at origin 0 gives x from 2 to 98, so pixels
  // within 2 of an edge are not blurred.
  const TRect reach = {-FOriginX + Anchor, -FOriginY + Anchor, FWidth - FOriginX - (Kernel - 1 - Anchor),
                       FHeight - FOriginY - (Kernel - 1 - Anchor)};
  if (!IntersectRect(area, area, reach)) return;
  const TIppImageProcs& ipp = IppImage();
  (FBitsPerPixel == 32 ? ipp.ippiFilterBox_8u_C4IR : ipp.ippiFilterBox_8u_C3IR)(
      PixelAddress(area.Left, area.Top), FStride, RoiOf(area), {Kernel, Kernel}, {Anchor, Anchor});
}
