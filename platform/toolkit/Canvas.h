#pragma once
// TCanvas: drawing on a window-system device context with a brush and a pen: rectangles,
// lines and copies of other contexts. No text: the framework draws its own. Colours are
// TColor (0x00BBGGRR) and drawn opaque.

#include <cstdint>

#include "platform/toolkit/Types.h"
#include "platform/win/WinSys.h"

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  WsHDC Handle() const { return FHandle; }
  // Binds the canvas to a context (nullptr: none); the context stays the caller's.
  virtual void SetHandle(WsHDC Value) { FHandle = Value; }
  bool HandleAllocated() const { return FHandle != nullptr; }

  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Value) { FBrushColor = Value; }
  // A clear brush fills nothing.
  bool BrushClear() const { return FBrushClear; }
  void SetBrushClear(bool Value) { FBrushClear = Value; }
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Value) { FPenColor = Value; }
  int32_t PenWidth() const { return FPenWidth; }
  void SetPenWidth(int32_t Value) { FPenWidth = Value < 0 ? 0 : Value; }

  void FillRect(const TRect& R);
  // The pen's outline inside R, filled with the brush.
  void Rectangle(const TRect& R);
  void FrameRect(const TRect& R);
  void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
  // A line from the pen position to (X, Y), which is left out, as lines are drawn.
  void LineTo(int32_t X, int32_t Y);
  TPoint PenPos() const { return FPenPos; }
  // Copies Source's (SourceX, SourceY, Width, Height) to (X, Y); Alpha < 255 blends.
  void Draw(int32_t X, int32_t Y, int32_t Width, int32_t Height, WsHDC Source, int32_t SourceX,
            int32_t SourceY, uint8_t Alpha = 255);

 private:
  void Fill(const TRect& R, TColor Color);

  WsHDC FHandle = nullptr;
  TColor FBrushColor = clWhite;
  bool FBrushClear = false;
  TColor FPenColor = clBlack;
  int32_t FPenWidth = 1;
  TPoint FPenPos;
};

// 0x00BBGGRR to the window system's opaque 0xAARRGGBB.
uint32_t ColorToPixel(TColor Color);
