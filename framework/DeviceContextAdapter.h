#pragma once
// Where window-system contexts and graphics surfaces meet: the framework is the only layer that
// sees both. TWsDeviceContext lets a surface show itself on a window-system context (DrawToDC,
// BlendToDC); TSurfaceDC is a window-system context drawing into a surface's pixels, so a
// canvas can draw where a control's vector drawing goes.

#include "graphics/DIBmp.h"
#include "platform/win/WinSys.h"

class TWsDeviceContext : public TDeviceContext {
 public:
  explicit TWsDeviceContext(WsHDC DC) : FDC(DC) {}
  void SetBitsToDevice(int32_t X, int32_t Y, const TDIB& Source, const TRect& SourceRect) override;
  void AlphaBlend(int32_t X, int32_t Y, const TDIB& Source, const TRect& SourceRect, uint8_t ConstantAlpha,
                  bool PerPixelAlpha) override;

 private:
  WsHDC FDC;
};

// A context on a 32-bit surface's pixels, its origin on the surface's origin and its clip the
// surface's clip as they are at construction.
class TSurfaceDC {
 public:
  explicit TSurfaceDC(const TDIB& Surface);
  ~TSurfaceDC();
  TSurfaceDC(const TSurfaceDC&) = delete;
  TSurfaceDC& operator=(const TSurfaceDC&) = delete;
  WsHDC Handle() const { return FDC; }
  // Whether this context draws into Surface's pixels as they are now.
  bool Fits(const TDIB& Surface) const;
  // Origin and clip back to Surface's, for a context kept from paint to paint.
  void Reset(const TDIB& Surface);

 private:
  WsHDC FDC = nullptr;
  WsBUFFER FBuffer{};
};
