#pragma once
// TDIB: the pixel surface every control paints into. 32-bit premultiplied BGRA (24-bit BGR for
// blits and fills; 1/4/8/16-bit for loading and conversion), rows top-down, a movable drawing
// origin, an origin-relative clip, pixel-combining modes and a lazily made vector rasterizer.
// TDIBmp adds strips of equal frames, draw modes and resampling.

#include <climits>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DIBSharedImage.h"
#include "graphics/Geometry.h"

class TRasterizer;
class TDIB;

// Where a surface is shown on screen. The window system implements it; surfaces only call it.
class TDeviceContext {
 public:
  virtual ~TDeviceContext() = default;
  // Copies the rectangle (bitmap coordinates) of the surface's pixels to (X, Y).
  virtual void SetBitsToDevice(int32_t X, int32_t Y, const TDIB& Source, const TRect& SourceRect) = 0;
  // Blends with the constant alpha, using the pixels' own alpha too when PerPixelAlpha.
  virtual void AlphaBlend(int32_t X, int32_t Y, const TDIB& Source, const TRect& SourceRect, uint8_t ConstantAlpha,
                          bool PerPixelAlpha) = 0;
};

// How a pixel procedure combines a colour with what is there (SetPixelMode).
enum TPixelMode : uint8_t { pmReplace = 0, pmAdd = 1, pmSubtract = 2, pmChannel = 3, pmGradient = 4 };

// A rounded or shaped outline: rectangle, then per corner (top-left, top-right, bottom-right,
// bottom-left) radii, curvature and kind.
struct TCornerShape {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  struct TCorner {
    double Rx = 0, Ry = 0, Curvature = 1;
    uint8_t Kind = 0;
  } Corners[4];
};

class TDIB {
 public:
  using TReadPixelProc = uint32_t (*)(const TDIB& Surface, const uint8_t* Pixel);
  using TPlotPixelProc = void (*)(const TDIB& Surface, uint8_t* Pixel, uint32_t Colour);
  using TBlendPixelProc = void (*)(const TDIB& Surface, uint8_t* Pixel, uint32_t Colour, int32_t Weight);

  // Create: empty, on the shared empty image.
  TDIB();
  // CreateSize: sizes below 1 become 1; channel counts 8, 8, 8.
  TDIB(int32_t Width, int32_t Height, int32_t Bits = 32, bool MemoryOnly = true);
  // CreateCopy: same size, bits and memory mode; pixels copied when CopyPixels.
  TDIB(const TDIB& Source, bool CopyPixels);
  // CreateOnBuffer: draws into a caller's buffer, which it neither owns nor frees.
  TDIB(void* Pixels, int32_t Width, int32_t Height, int32_t Stride, int32_t Bits);
  TDIB(const TDIB&) = delete;
  TDIB& operator=(const TDIB&) = delete;
  virtual ~TDIB();

  // Size and format.
  void SetDimensions(int32_t Width, int32_t Height, int32_t Bits);
  void SetWidth(int32_t Width);
  void SetHeight(int32_t Height);
  void SetBitCount(int32_t Bits);
  void Clear();
  bool GetEmpty() const { return FImage->ImageSize == 0; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t BitCount() const { return FBitsPerPixel; }
  int32_t BytesPerPixel() const { return FBytesPerPixel; }
  int64_t Stride() const { return FStride64; }
  const TChannelMasks& Masks() const { return FMasksCopy; }
  TDIBSharedImage* Image() const { return FImage; }
  uint32_t* Palette() const { return FImage->Palette; }
  int32_t OriginX() const { return FOriginX; }
  int32_t OriginY() const { return FOriginY; }
  int32_t PPI() const { return FPPI; }
  void SetPPI(int32_t Value) { FPPI = Value; }
  bool Premultiplied() const { return FPremultiplied; }
  void SetPremultiplied(bool Value) { FPremultiplied = Value; }
  int32_t TrimmedLeft() const { return FTrimmedLeft; }
  int32_t TrimmedTop() const { return FTrimmedTop; }
  bool External() const { return FExternal; }

  // Sharing.
  void MakeUnique(bool MemoryOnly);
  void EnsureSection();
  void EnsureMemory();
  // Shares Source's image and PPI (null clears).
  void Assign(const TDIB* Source);

  // Addressing, origin-relative.
  uint8_t* Bits() const { return FData; }
  uint8_t* RowAddress(int32_t Y) const { return FData + Y * FStride64; }
  uint8_t* PixelAddress(int32_t X, int32_t Y) const { return FData + Y * FStride64 + X * FBytesPerPixel; }

  // Clip and origin (origin-relative). Flags bit 0: the rasterizer's clip box follows.
  void SetClip(const TRect& R, int32_t Flags = 0);
  bool IntersectClip(const TRect& R, int32_t Flags = 0);
  const TRect& GetClip() const { return FClip; }
  void ResetClip(int32_t Flags = 0);
  bool ClipIsEmpty() const { return FClip.IsEmpty(); }
  bool ClipToClip(TRect& R) const;
  // The scratch pool's free mark: a clip whose left is 2147483647.
  void MarkScratchFree() { FClip = {INT32_MAX, 0, 0, 0}; }
  bool IsScratchFree() const { return FClip.Left == INT32_MAX; }
  bool OverlapsClip(const TRect& R) const { return RectsIntersect(R, FClip); }
  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
  // Flags bit 0 re-applies the rasterizer transform (reset, translate by the origin); bit 1 its
  // clip box.
  void MoveOrigin(int32_t Dx, int32_t Dy, int32_t Flags = 0);
  void SetDitherOrigin(int32_t X, int32_t Y);
  void ResetDitherOrigin();
  int32_t DitherX() const { return FDitherX; }
  int32_t DitherY() const { return FDitherY; }

  // Rasterizer, made on first use.
  TRasterizer& Rasterizer();
  // The next use finds the rasterizer as a new one: settings, origin and clip. The object and the
  // gradient tables it has built are kept (a pooled surface is lent for every paint).
  void RenewRasterizer() { FRasterizerRenewed = true; }
  bool HasRasterizer() const { return FRasterizer != nullptr; }

  // Pixels.
  void SetPixelMode(uint8_t Mode, int32_t ChannelIndex = 0);
  uint8_t PixelMode() const { return FPixelMode; }
  int32_t ChannelIndex() const { return FChannelIndex; }
  void PlotPixel(int32_t X, int32_t Y, uint32_t Colour);
  void BlendPixel(int32_t X, int32_t Y, uint32_t Colour, int32_t Weight);
  uint32_t ReadPixel(int32_t X, int32_t Y) const { return FReadPixel(*this, PixelAddress(X, Y)); }
  // The colour of a pixel of any depth as 0xAARRGGBB (palette and channel masks applied; alpha 255
  // below 32 bits).
  uint32_t ColourAt(int32_t X, int32_t Y) const;
  TPlotPixelProc PlotProc() const { return FPlotPixel; }
  TBlendPixelProc BlendProc() const { return FBlendPixel; }

  // Blits from this surface; the destination's clip limits them.
  void CopyTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect) const;
  void CopyToSized(TDIB& Dest, int32_t X, int32_t Y, const TRect& Sized) const;
  // Border: extra left, top, right, bottom pixels, replicated from the edge or transparent black.
  void CopyToWithBorder(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect, const TRect& Border,
                        bool Replicate) const;
  void BlendTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect, int32_t Opacity) const;
  void ComposeTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect, int32_t Opacity) const;
  void BlendToDC(TDeviceContext& DC, int32_t X, int32_t Y, const TRect& SourceRect, int32_t Opacity) const;
  void DrawToDC(TDeviceContext& DC, int32_t X, int32_t Y, const TRect& SourceRect) const;
  // Draws this surface at (X, Y): TDIBmp honours its draw mode, a plain surface copies.
  virtual void DrawTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect) const;

  // Pixel edits (rectangles origin-relative, clipped).
  void SetOpaque(const TRect& R);
  void Premultiply(const TRect& R);
  void Unpremultiply(const TRect& R);
  void ScaleColours(const TRect& R, double Factor);
  // 32 bits: every channel, alpha too, times Alpha / 255 rounded (a premultiplied picture seen
  // through a glass of that opacity).
  void ScaleByAlpha(const TRect& R, uint8_t Alpha);
  void BoxBlur(const TRect& R, int32_t Kernel, int32_t Anchor);
  void TrimTransparent();
  // Mode 0 fills new margins with Colour, mode 1 repeats the edge pixels.
  void ExtendBorders(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Mode, uint32_t Colour);

  // Files and streams (errors: EInvalidGraphic "DIB is invalid", Exception "Could not open: …").
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName, bool Uncompressed = false);
  void LoadFromStream(std::istream& Stream);
  void SaveToStream(std::ostream& Stream) const;
  void LoadPNG(std::istream& Stream);
  void SavePNG(std::ostream& Stream, bool Uncompressed) const;
  void LoadTGA(std::istream& Stream);
  // The clipboard's packed form (format 8): information block and pixels without the file
  // header. The window system moves these bytes to and from the clipboard.
  void LoadFromClipboardFormat(const std::vector<uint8_t>& Data);
  std::vector<uint8_t> SaveToClipboardFormat() const;

  // Rectangle fills and frames (opacity 0–256).
  void FillRect(const TRect& R, uint32_t Colour, int32_t Opacity = 256);
  void FrameRect(const TRect& R, uint32_t Colour, int32_t Opacity, int32_t Width);
  void BevelFrame(const TRect& R, uint32_t Light, uint32_t Dark, int32_t Opacity, int32_t Width);
  void FrameAndFill(const TRect& R, uint32_t Frame, uint32_t Fill, int32_t Opacity, int32_t Width);
  void FillGradientV(const TRect& R, uint32_t Top, uint32_t Bottom, int32_t Opacity, int32_t Flags);
  void FillPattern(const TRect& R, uint32_t Colour1, uint32_t Colour2, uint32_t Colour3, int32_t Kind);
  void FillRectF(double Left, double Top, double Right, double Bottom, uint32_t Colour, int32_t Opacity,
                 int32_t EdgeCurve);
  void FillRoundRect(const TRect& R, int32_t Radius, uint32_t Colour, int32_t Opacity, bool TopLeft, bool TopRight,
                     bool BottomLeft, bool BottomRight);
  void FillRoundRectV(const TRect& R, int32_t Radius, uint32_t Top, uint32_t Bottom, int32_t Opacity, bool TopLeft,
                      bool TopRight, bool BottomLeft, bool BottomRight);
  void FrameRoundRect(const TRect& R, int32_t Radius, int32_t Width, uint32_t Colour, int32_t Opacity,
                      bool TopLeft, bool TopRight, bool BottomLeft, bool BottomRight);

  // Anti-aliased software primitives (opacity 1.0 = full; pixel (x, y) sampled at its corner).
  void DrawLineAA(double X1, double Y1, double X2, double Y2, double HalfWidth, uint32_t Colour, uint32_t Trim,
                  double Opacity);
  void DrawDisc(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity);
  void DrawGlowRing(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity,
                    double Falloff);
  void DrawRadialFade(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity, bool Steep);
  void DrawEllipseLight(double Cx, double Cy, double Radius, double Aspect, uint32_t Colour, double Opacity,
                        double Falloff);
  void DrawAngularPattern(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity,
                          double Repeats, int32_t Flags, double StartAngle, double RingFrequency, double RingDepth,
                          double Offset);
  void ShadeVignette(const TRect& R, double Cx, double Cy, double Radius, double Aspect, uint32_t Colour,
                     double Lightness);

  // Rasterizer-based operations.
  void SetRamp2(uint32_t A, uint32_t B, double Profile, int32_t Flags, int32_t Target);
  void SetRamp3(uint32_t A, uint32_t B, uint32_t C, int32_t Split, double ProfileAB, double ProfileBC,
                int32_t Flags, int32_t Target);
  void SetLightRamp(uint32_t Colour, int32_t From, int32_t To, double Profile, int32_t Flags, int32_t Target);
  void SetLightRampFrom(uint32_t Colour, int32_t From, int32_t To, int32_t First, double Profile, int32_t Target);
  void DrawBevelRing(double Cx, double Cy, double Radius, double RingWidth);
  void ScaleAbout(double X, double Y, double Sx, double Sy, double Dx, double Dy);
  void BuildCornerPath(const TCornerShape& Shape);
  bool HitTestShape(const TCornerShape& Shape, double X, double Y);
  void DrawChevron(double X, double Y, double Size, double Length, double Height, double Angle, uint32_t Colour,
                   int32_t Flags);

  // Text through a TQuickFont's font object (DIBmp_Text.cpp). Rectangles are origin-relative;
  // with QTF_ReportBox or QTF_ReportInkBox the box of the laid-out text is written back into
  // Rect. QTF_Clip narrows the clip to Rect while drawing. Colour 0xAARRGGBB; Opacity 256 = full,
  // below 1 draws nothing. Only 32-bit surfaces take text: on others it is only measured.
  struct TTextRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  void DrawTextF(class TQuickFont& Font, const std::u16string& Text, TTextRect& Rect, int32_t Flags, uint32_t Colour,
                 int32_t Opacity);
  void DrawTextI(class TQuickFont& Font, const std::u16string& Text, TRect& Rect, int32_t Flags, uint32_t Colour,
                 int32_t Opacity);

  // Set while a gradient control paints (changes how DrawEllipseLight dithers).
  bool GradientInProgress = false;

 protected:
  // Takes ownership of one reference to Image and refreshes the cached fields.
  void AttachImage(TDIBSharedImage* Image);
  // Frame geometry for TDIBmp strips.
  virtual void ImageChanged() {}

 private:
  void RefreshData();
  void ApplyRasterizerClip();
  void AttachRasterizer();
  void BindPixelProcs();
  // The source rectangle cut to this surface and the destination's clip; false when nothing is left.
  bool ClipBlit(const TDIB& Dest, int32_t& X, int32_t& Y, TRect& Source) const;
  void ReadBMP(std::istream& Stream);

  TDIBSharedImage* FImage;
  uint8_t* FData = nullptr;
  std::unique_ptr<TRasterizer> FRasterizer;
  bool FRasterizerRenewed = false;
  int32_t FOriginX = 0, FOriginY = 0;
  int32_t FBitsPerPixel = 0, FBytesPerPixel = 0, FStride = 0;
  int64_t FStride64 = 0;
  int32_t FWidth = 0, FHeight = 0;
  TChannelMasks FMasksCopy = TChannelMasks::FromCounts(8, 8, 8);
  int32_t FPPI = 96;
  uint8_t FPixelMode = pmReplace;
  int32_t FChannelIndex = 0;
  bool FPremultiplied = true;
  uint8_t FDitherX = 0, FDitherY = 0;
  TRect FClip;
  int32_t FTrimmedLeft = 0, FTrimmedTop = 0;
  bool FExternal = false;
  uint8_t* FExternalBits = nullptr;
  TReadPixelProc FReadPixel = nullptr;
  TPlotPixelProc FPlotPixel = nullptr;
  TBlendPixelProc FBlendPixel = nullptr;
};

enum TDIBmpDrawMode : uint8_t { dmNormal, dmTransparent, dmBlend, dmAlphaBlend };

class TDIBmp : public TDIB {
 public:
  using TDIB::TDIB;

  int32_t StripCount() const { return FStripCount; }
  // Positive: number of frames; negative: minus the frame width in pixels.
  void SetStripCount(int32_t Value) { FStripCount = Value == 0 ? 1 : Value; }
  int32_t FrameCount() const;
  int32_t FrameWidth() const;
  int32_t FrameLeft(int32_t Index) const;
  TRect FrameRect(int32_t Index) const;
  TDIBmpDrawMode DrawMode = dmNormal;

  void DrawTo(TDIB& Dest, int32_t X, int32_t Y, const TRect& SourceRect) const override;
  // Flags bit 0 nearest neighbour; bit 1 Lanczos also when shrinking; bit 2 keep the scales as
  // given; bits 16–17 edge handling (2 replicate, other non-zero constant).
  void Resample(double ScaleX, double ScaleY, int32_t Flags);
  void SetImagePPI(int32_t Ppi, int32_t Flags);

 private:
  int32_t FStripCount = 1;
};

// The scratch-surface pool: 32-bit surfaces lent to painting code (UI thread only).
TDIB* AcquireScratchSurface(int32_t Width, int32_t Height, bool MemoryOnly);
void ReleaseScratchSurface(TDIB* Surface);
// Frees the pool's surfaces now (they are freed with the module otherwise).
void FreeScratchSurfaces();
