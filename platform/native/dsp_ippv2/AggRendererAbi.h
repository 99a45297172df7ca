#pragma once
// The binary interface of the vector rasterizer that "AggCreateInstance" returns. Word 0 of the
// object is the operation table below; every operation is fn(object, args…) in the System V
// x86-64 convention. Nothing of the implementing library's types crosses this line, so another
// rasterizer can stand behind the same table.
//
// Colours are 0xAARRGGBB (blue in the low byte, as the surface pixels) with straight alpha; the
// surface the object draws on holds premultiplied pixels. Coordinates are surface pixels.

#include <cstddef>
#include <cstdint>

struct IAggRenderer;

// A paint's colour ramp: 256 entries of B, G, R, A, each an 8-bit channel × 128.
using TAggRampEntry = int16_t[4];

enum : int32_t {
  AggBlendOverlay = 16,  // overlay compositing (the knob highlight)
  AggBlendNormal = 28,   // plain source-over, the default
};
enum : int32_t { AggTargetLine = 0, AggTargetFill = 1 };
enum : int32_t { AggDrawFill = 0, AggDrawStroke = 1, AggDrawFillStroke = 2, AggDrawFillWithLine = 3 };

struct TAggRendererOps {
  void (*Release)(IAggRenderer* Self);
  // Stride in bytes; rows top-down.
  void (*Attach)(IAggRenderer* Self, void* Pixels, int32_t Width, int32_t Height, int32_t Stride);
  void (*SetBlendMode)(IAggRenderer* Self, int32_t Mode);
  void (*SetFillColor)(IAggRenderer* Self, uint32_t Colour);
  void (*SetLineColor)(IAggRenderer* Self, uint32_t Colour);
  // Rectangle and Ellipse fill only until the line paint is set again.
  void (*NoLine)(IAggRenderer* Self);
  void (*SetLineWidth)(IAggRenderer* Self, double Width);
  // 0 butt, 1 square, 2 round.
  void (*SetLineCap)(IAggRenderer* Self, int32_t Cap);
  // 0 miter, 1 miter-revert, 2 round, 3 bevel.
  void (*SetLineJoin)(IAggRenderer* Self, int32_t Join);
  void (*ResetTransform)(IAggRenderer* Self);
  // Scale and Translate apply after the transform already in force.
  void (*Scale)(IAggRenderer* Self, double Sx, double Sy);
  void (*Translate)(IAggRenderer* Self, double Dx, double Dy);
  void (*Line)(IAggRenderer* Self, double X1, double Y1, double X2, double Y2);
  void (*Rectangle)(IAggRenderer* Self, double X1, double Y1, double X2, double Y2);
  void (*Ellipse)(IAggRenderer* Self, double Cx, double Cy, double Rx, double Ry);
  void (*ResetPath)(IAggRenderer* Self);
  void (*MoveTo)(IAggRenderer* Self, double X, double Y);
  void (*LineTo)(IAggRenderer* Self, double X, double Y);
  void (*HorLineTo)(IAggRenderer* Self, double X);
  // Angle in radians.
  void (*ArcTo)(IAggRenderer* Self, double Rx, double Ry, double Angle, int32_t LargeArc, int32_t Sweep,
                double X, double Y);
  void (*QuadTo)(IAggRenderer* Self, double Cx, double Cy, double X, double Y);
  void (*CubicTo)(IAggRenderer* Self, double C1x, double C1y, double C2x, double C2y, double X, double Y);
  // Direction 1 runs clockwise on screen, 0 counter-clockwise; paths fill by the non-zero rule.
  void (*AddEllipse)(IAggRenderer* Self, double Cx, double Cy, double Rx, double Ry, int32_t Direction);
  void (*ClosePolygon)(IAggRenderer* Self);
  void (*DrawPath)(IAggRenderer* Self, int32_t Mode);
  // The paint's ramp, writable; gradients read it when they draw.
  TAggRampEntry* (*GradientRamp)(IAggRenderer* Self, int32_t Target);
  void (*SetLinearGradient)(IAggRenderer* Self, double X1, double Y1, double X2, double Y2, int32_t Target);
  void (*SetRadialGradient)(IAggRenderer* Self, double Cx, double Cy, double R, int32_t Target);
  // Ramp position of distance d: A + (d / R)^B, clamped to 0 … 1.
  void (*SetRadialGradientEx)(IAggRenderer* Self, double Cx, double Cy, double R, double A, double B,
                              int32_t Target);
  // X2 and Y2 exclusive.
  void (*SetClipBox)(IAggRenderer* Self, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // Non-zero when (X, Y) lies inside the current path (transformed); Mode must be 0.
  int32_t (*HitTest)(IAggRenderer* Self, int32_t X, int32_t Y, int32_t Mode);
  // 2.0 is the plain linear edge; below it edge coverage c becomes c^(2 / density), so edges
  // drawn for dense screens come out lighter.
  void (*SetDensity)(IAggRenderer* Self, double Density);
  // Radial paints fade out from distance R1 to R2 (hard edge at R1 when equal; 0, 0 = no fade).
  void (*SetRadialRange)(IAggRenderer* Self, double R1, double R2);
};

struct IAggRenderer {
  const TAggRendererOps* Ops;
};

#define STERVANE_AGG_SLOT(Name, Index) \
  static_assert(offsetof(TAggRendererOps, Name) == (Index) * sizeof(void*), #Name " slot")
STERVANE_AGG_SLOT(Release, 0);
STERVANE_AGG_SLOT(Attach, 1);
STERVANE_AGG_SLOT(SetBlendMode, 2);
STERVANE_AGG_SLOT(SetFillColor, 3);
STERVANE_AGG_SLOT(SetLineColor, 4);
STERVANE_AGG_SLOT(NoLine, 5);
STERVANE_AGG_SLOT(SetLineWidth, 6);
STERVANE_AGG_SLOT(SetLineCap, 7);
STERVANE_AGG_SLOT(SetLineJoin, 8);
STERVANE_AGG_SLOT(ResetTransform, 9);
STERVANE_AGG_SLOT(Scale, 10);
STERVANE_AGG_SLOT(Translate, 11);
STERVANE_AGG_SLOT(Line, 12);
STERVANE_AGG_SLOT(Rectangle, 13);
STERVANE_AGG_SLOT(Ellipse, 14);
STERVANE_AGG_SLOT(ResetPath, 15);
STERVANE_AGG_SLOT(MoveTo, 16);
STERVANE_AGG_SLOT(LineTo, 17);
STERVANE_AGG_SLOT(HorLineTo, 18);
STERVANE_AGG_SLOT(ArcTo, 19);
STERVANE_AGG_SLOT(QuadTo, 20);
STERVANE_AGG_SLOT(CubicTo, 21);
STERVANE_AGG_SLOT(AddEllipse, 22);
STERVANE_AGG_SLOT(ClosePolygon, 23);
STERVANE_AGG_SLOT(DrawPath, 24);
STERVANE_AGG_SLOT(GradientRamp, 25);
STERVANE_AGG_SLOT(SetLinearGradient, 26);
STERVANE_AGG_SLOT(SetRadialGradient, 27);
STERVANE_AGG_SLOT(SetRadialGradientEx, 28);
STERVANE_AGG_SLOT(SetClipBox, 29);
STERVANE_AGG_SLOT(HitTest, 30);
STERVANE_AGG_SLOT(SetDensity, 31);
STERVANE_AGG_SLOT(SetRadialRange, 32);
static_assert(sizeof(TAggRendererOps) == 33 * sizeof(void*));
static_assert(offsetof(IAggRenderer, Ops) == 0);
#undef STERVANE_AGG_SLOT

using TAggCreateInstance = IAggRenderer* (*)();
