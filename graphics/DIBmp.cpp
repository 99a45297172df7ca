/*
 * Keeps each surface's lifetime, image sharing, clip and drawing origin. Every constructor starts
 * FImage on the shared empty image and then hands one image reference to AttachImage. AttachImage
 * releases the previous image, caches its size, depth, stride and masks, rebinds the pixel
 * procedures, recomputes the origin-adjusted data pointer, re-attaches any rasterizer and resets
 * the clip. Assign shares images by reference count, and MakeUnique (reached through EnsureSection
 * and EnsureMemory) copies one before the surface diverges. The clip is relative to the origin, so
 * MoveOrigin shifts both the data pointer and the clip.
 */
#include "graphics/DIBmp.h"

#include <algorithm>
#include <cstring>

#include "graphics/NativeRasterizer.h"
#include "graphics/ScreenMetrics.h"

// AttachImage is given the pointer FImage already holds, so nothing is released; this call only
// fills the cached fields from the empty image.
TDIB::TDIB() : FImage(TDIBSharedImage::Empty()) { AttachImage(FImage); }

TDIB::TDIB(int32_t Width, int32_t Height, int32_t Bits, bool MemoryOnly) : FImage(TDIBSharedImage::Empty()) {
  AttachImage(TDIBSharedImage::Make(Width, Height, Bits, TChannelMasks::FromCounts(8, 8, 8), MemoryOnly));
}

TDIB::TDIB(const TDIB& Source, bool CopyPixels) : FImage(TDIBSharedImage::Empty()) {
  // An empty source gives an empty copy without allocating.
  if (Source.GetEmpty()) {
    AttachImage(FImage);
    return;
  }
  const TDIBSharedImage& source = *Source.FImage;
  TDIBSharedImage* image =
      TDIBSharedImage::Make(source.Width, source.Height, source.BitCount, source.Masks, source.MemoryOnly);
  std::memcpy(image->Palette, source.Palette, sizeof image->Palette);
  image->WriteInfoBlock();
  // Without CopyPixels the new pixels stay as Make zeroed them; only the palette and PPI are
  // carried over.
  if (CopyPixels)
    for (int32_t y = 0; y < source.Height; ++y)
      std::memcpy(image->Bits + y * image->Stride, source.Bits + y * source.Stride, static_cast<size_t>(image->Stride));
  FPPI = Source.FPPI;
  AttachImage(image);
}

TDIB::TDIB(void* Pixels, int32_t Width, int32_t Height, int32_t Stride, int32_t Bits)
    : FImage(TDIBSharedImage::Empty()), FExternal(true), FExternalBits(static_cast<uint8_t*>(Pixels)) {
  auto* image = new TDIBSharedImage();
  image->SetBitCount(Bits);
  image->Width = std::max(Width, 1);
  image->Height = std::max(Height, 1);
  image->Stride = Stride;
  image->ImageSize = Stride * image->Height;
  image->Masks = TChannelMasks::FromCounts(8, 8, 8);
  image->Bits = FExternalBits;
  image->WriteInfoBlock();
  // FExternal survives AttachImage because the image's Bits equals FExternalBits.
  AttachImage(image);
}

TDIB::~TDIB() {
  // The rasterizer is destroyed before the image reference is dropped, since AttachRasterizer
  // handed it this image's pixel pointer.
  FRasterizer.reset();
  FImage->Release();
}

void TDIB::AttachImage(TDIBSharedImage* Image) {
  TDIBSharedImage* old = FImage;
  FImage = Image;
  // Comparing first lets a surface re-attach its own image without dropping its only reference.
  if (old != Image) old->Release();
  // The external flag lasts only while the attached image still points at the caller's buffer; any
  // made image, including the empty one after Clear, drops it.
  if (!FImage->Bits || FImage->Bits != FExternalBits) {
    FExternal = false;
    FExternalBits = nullptr;
  }
  FWidth = FImage->Width;
  FHeight = FImage->Height;
  FBitsPerPixel = FImage->BitCount;
  FBytesPerPixel = FBitsPerPixel / 8;
  FStride64 = FImage->Stride;
  FStride = static_cast<int32_t>(FStride64);
  FMasksCopy = FImage->Masks;
  BindPixelProcs();
  RefreshData();
  if (FRasterizer) {
    AttachRasterizer();
    // Flag 1 resets the rasterizer transform to the current origin; the following ResetClip(1)
    // sends it the new clip box.
    MoveOrigin(0, 0, 1);
  }
  ResetClip(1);
  ImageChanged();
}

void TDIB::RefreshData() {
  // With origin (10, 5), stride 400 and 4 bytes per pixel, FData is Bits + 2040, so
  // PixelAddress(0, 0) is bitmap pixel (10, 5).
  FData = FImage->Bits ? FImage->Bits + FOriginY * FStride64 + FOriginX * FBytesPerPixel : nullptr;
}

void TDIB::SetDimensions(int32_t Width, int32_t Height, int32_t Bits) {
  // A non-empty surface whose size, depth and masks already match is left alone; an empty one is
  // always rebuilt.
  if (Width == FWidth && Height == FHeight && Bits == FBitsPerPixel && FMasksCopy == FImage->Masks && !GetEmpty())
    return;
  if (Width < 1 || Height < 1) {
    Clear();
    return;
  }
  // The new image is memory-only if the old one was or if the surface drew into a caller's buffer;
  // pixels are not carried over, only the palette.
  TDIBSharedImage* image = TDIBSharedImage::Make(Width, Height, Bits, FMasksCopy, FImage->MemoryOnly || FExternal);
  std::memcpy(image->Palette, FImage->Palette, sizeof image->Palette);
  image->WriteInfoBlock();
  AttachImage(image);
}

// An empty surface has no depth to keep, so it is given 8 bits.
void TDIB::SetWidth(int32_t Width) { SetDimensions(Width, FHeight, GetEmpty() ? 8 : FBitsPerPixel); }
void TDIB::SetHeight(int32_t Height) { SetDimensions(FWidth, Height, GetEmpty() ? 8 : FBitsPerPixel); }

void TDIB::Clear() {
  AttachImage(TDIBSharedImage::Empty());
}

void TDIB::MakeUnique(bool MemoryOnly) {
  if (GetEmpty() || FExternal) return;
  const TDIBSharedImage& old = *FImage;
  // A copy is made only when the image is shared, compressed or in the other memory mode.
  if (!old.Shared() && !old.Compressed && old.MemoryOnly == MemoryOnly) return;
  TDIBSharedImage* image = TDIBSharedImage::Make(old.Width, old.Height, old.BitCount, old.Masks, MemoryOnly);
  std::memcpy(image->Palette, old.Palette, sizeof image->Palette);
  image->WriteInfoBlock();
  // Compressed images hold their decoded pixels as well, so the copy covers both cases.
  for (int32_t y = 0; y < old.Height; ++y)
    std::memcpy(image->Bits + y * image->Stride, old.Bits + y * old.Stride, static_cast<size_t>(image->Stride));
  AttachImage(image);
}

void TDIB::EnsureSection() {
  if (FImage->MemoryOnly) MakeUnique(false);
}

void TDIB::EnsureMemory() {
  if (!FImage->MemoryOnly) MakeUnique(true);
}

void TDIB::Assign(const TDIB* Source) {
  if (Source == nullptr) {
    Clear();
    return;
  }
  if (Source == this) return;
  Source->FImage->AddRef();
  FPPI = Source->FPPI;
  AttachImage(Source->FImage);
}

void TDIB::SetClip(const TRect& R, int32_t Flags) {
  // With origin (10, 5) on a 100 × 50 bitmap the bounds are {−10, −5, 90, 45}.
  const TRect bounds = {-FOriginX, -FOriginY, FWidth - FOriginX, FHeight - FOriginY};
  IntersectRect(FClip, R, bounds);
  if (Flags & 1) ApplyRasterizerClip();
}

bool TDIB::IntersectClip(const TRect& R, int32_t Flags) {
  TRect clip;
  IntersectRect(clip, R, FClip);
  FClip = clip;
  if (Flags & 1) ApplyRasterizerClip();
  return !FClip.IsEmpty();
}

void TDIB::ResetClip(int32_t Flags) {
  FClip = GetEmpty() ? TRect{} : TRect{-FOriginX, -FOriginY, FWidth - FOriginX, FHeight - FOriginY};
  if (Flags & 1) ApplyRasterizerClip();
}

bool TDIB::ClipToClip(TRect& R) const { return IntersectRect(R, R, FClip); }

void TDIB::ApplyRasterizerClip() {
  // The rasterizer works in bitmap coordinates, so the clip is shifted back by the origin.
  if (FRasterizer)
    FRasterizer->SetClipBox(FClip.Left + FOriginX, FClip.Top + FOriginY, FClip.Right + FOriginX,
                            FClip.Bottom + FOriginY);
}

void TDIB::MoveOrigin(int32_t Dx, int32_t Dy, int32_t Flags) {
  FOriginX += Dx;
  FOriginY += Dy;
  RefreshData();
  // Moving the origin right by 5 moves the clip left by 5, so the clip still covers the same
  // bitmap pixels.
  OffsetRect(FClip, -Dx, -Dy);
  if (FRasterizer && (Flags & 1)) {
    FRasterizer->ResetTransform();
    FRasterizer->Translate(FOriginX, FOriginY);
  }
  if (Flags & 2) ApplyRasterizerClip();
}

void TDIB::SetDitherOrigin(int32_t X, int32_t Y) {
  // Only the position within a 4 × 4 cell is kept: X = −1 gives 3.
  FDitherX = static_cast<uint8_t>(X & 3);
  FDitherY = static_cast<uint8_t>(Y & 3);
}

void TDIB::ResetDitherOrigin() { FDitherX = FDitherY = 0; }

TRasterizer& TDIB::Rasterizer() {
  // A renewed rasterizer is reused but first restored to its defaults, as if it were new.
  if (FRasterizer && !FRasterizerRenewed) return *FRasterizer;
  if (FRasterizer)
    FRasterizer->RestoreDefaults();
  else
    FRasterizer = std::make_unique<TRasterizer>();
  FRasterizerRenewed = false;
  // Above 144 PPI the density is 288 / PPI; at 192 PPI that is 1.5.
  if (ScreenPPI() > 144) FRasterizer->SetDensity(288.0 / ScreenPPI());
  AttachRasterizer();
  MoveOrigin(0, 0, 3);
  return *FRasterizer;
}

void TDIB::AttachRasterizer() {
  // The rasterizer writes 32-bit pixels only; on other depths it is given none and draws
  // nothing, as the pixel procedures do on the depths they do not handle.
  FRasterizer->Attach(FBitsPerPixel == 32 ? FImage->Bits : nullptr, FWidth, FHeight, FStride);
}

void TDIB::PlotPixel(int32_t X, int32_t Y, uint32_t Colour) {
  // Points outside the origin-relative clip are dropped without a write.
  if (X >= FClip.Left && X < FClip.Right && Y >= FClip.Top && Y < FClip.Bottom)
    FPlotPixel(*this, PixelAddress(X, Y), Colour);
}

void TDIB::BlendPixel(int32_t X, int32_t Y, uint32_t Colour, int32_t Weight) {
  if (X >= FClip.Left && X < FClip.Right && Y >= FClip.Top && Y < FClip.Bottom)
    FBlendPixel(*this, PixelAddress(X, Y), Colour, Weight);
}
