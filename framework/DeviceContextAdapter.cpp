/*
 * Bridges graphics surfaces and window-system contexts through a buffer context over a 32-bit
 * surface's pixels. BufferOf describes the pixels and BitmapDC wraps them. WithSourceDC gives the
 * blit methods a temporary context and deletes it after use. TSurfaceDC keeps one context together
 * with the buffer it was made on, so Fits can tell when the pixels moved or changed size.
 */
#include "framework/DeviceContextAdapter.h"

#include <memory>

namespace {

WsBUFFER BufferOf(const TDIB& Surface) {
  // An empty or non-32-bit surface yields a buffer with null bits, which BitmapDC turns into a
  // null context.
  if (Surface.GetEmpty() || Surface.BitCount() != 32) return {};
  return {reinterpret_cast<uint32_t*>(Surface.Image()->Bits), Surface.Width(), Surface.Height(),
          static_cast<int32_t>(Surface.Stride())};
}

// A context over the whole bitmap of a 32-bit surface, bitmap coordinates.
WsHDC BitmapDC(const TDIB& Surface) {
  const WsBUFFER buffer = BufferOf(Surface);
  return buffer.bits ? WsCreateBufferDC(&buffer) : nullptr;
}

// Runs Use(context of a 32-bit surface holding Source's pixels); other depths are converted.
template <typename TUse>
void WithSourceDC(const TDIB& Source, TUse Use) {
  std::unique_ptr<TDIB> converted;
  const TDIB* source = &Source;
  // Other depths go through a 32-bit copy that lives until Use returns; if no context can be made,
  // Use never runs.
  if (Source.BitCount() != 32) {
    converted = std::make_unique<TDIB>(Source, true);
    converted->SetBitCount(32);
    source = converted.get();
  }
  WsHDC dc = BitmapDC(*source);
  if (!dc) return;
  Use(dc);
  WsDeleteDC(dc);
}

}  // namespace

void TWsDeviceContext::SetBitsToDevice(int32_t X, int32_t Y, const TDIB& Source, const TRect& SourceRect) {
  WithSourceDC(Source, [&](WsHDC Bits) {
    WsBitBlt(FDC, X, Y, SourceRect.Width(), SourceRect.Height(), Bits, SourceRect.Left, SourceRect.Top);
  });
}

void TWsDeviceContext::AlphaBlend(int32_t X, int32_t Y, const TDIB& Source, const TRect& SourceRect,
                                  uint8_t ConstantAlpha, bool PerPixelAlpha) {
  WithSourceDC(Source, [&](WsHDC Bits) {
    WsAlphaBlend(FDC, X, Y, SourceRect.Width(), SourceRect.Height(), Bits, SourceRect.Left, SourceRect.Top,
                 ConstantAlpha, PerPixelAlpha);
  });
}

TSurfaceDC::TSurfaceDC(const TDIB& Surface) : FDC(BitmapDC(Surface)), FBuffer(BufferOf(Surface)) {
  // Without a context (an empty or non-32-bit surface), Handle stays null and no origin or clip is
  // set.
  if (FDC) Reset(Surface);
}

bool TSurfaceDC::Fits(const TDIB& Surface) const {
  const WsBUFFER buffer = BufferOf(Surface);
  return FDC && buffer.bits == FBuffer.bits && buffer.width == FBuffer.width && buffer.height == FBuffer.height &&
         buffer.stride == FBuffer.stride;
}

void TSurfaceDC::Reset(const TDIB& Surface) {
  // The old clip region is dropped first, so the new clip is the surface's own rather than an
  // intersection with the previous one.
  WsSelectClipRgn(FDC, nullptr);
  WsSetViewportOrgEx(FDC, Surface.OriginX(), Surface.OriginY(), nullptr);
  const TRect& clip = Surface.GetClip();
  WsIntersectClipRect(FDC, clip.Left, clip.Top, clip.Right, clip.Bottom);
}

TSurfaceDC::~TSurfaceDC() {
  if (FDC) WsDeleteDC(FDC);
}
