#pragma once
// The vector rasterizer and the IPP-named image kernels of the shared DSP library, bound once per
// process. TRasterizer owns one rasterizer object and forwards to its operation table.

#include "platform/native/dsp_ippv2/AggRendererAbi.h"
#include "platform/native/dsp_ippv2/IppKernelsAbi.h"

class TRasterizer {
 public:
  // Raises Exception when the library or its entry point is missing.
  TRasterizer();
  TRasterizer(const TRasterizer&) = delete;
  TRasterizer& operator=(const TRasterizer&) = delete;
  ~TRasterizer() { Object->Ops->Release(Object); }

  void Attach(void* Pixels, int32_t Width, int32_t Height, int32_t Stride) {
    Object->Ops->Attach(Object, Pixels, Width, Height, Stride);
  }
  void SetBlendMode(int32_t Mode) { Object->Ops->SetBlendMode(Object, Mode); }
  void SetFillColor(uint32_t Colour) { Object->Ops->SetFillColor(Object, Colour); }
  void SetLineColor(uint32_t Colour) { Object->Ops->SetLineColor(Object, Colour); }
  void NoLine() { Object->Ops->NoLine(Object); }
  void SetLineWidth(double Width) { Object->Ops->SetLineWidth(Object, Width); }
  void SetLineCap(int32_t Cap) { Object->Ops->SetLineCap(Object, Cap); }
  void SetLineJoin(int32_t Join) { Object->Ops->SetLineJoin(Object, Join); }
  void ResetTransform() { Object->Ops->ResetTransform(Object); }
  void Scale(double Sx, double Sy) { Object->Ops->Scale(Object, Sx, Sy); }
  void Translate(double Dx, double Dy) { Object->Ops->Translate(Object, Dx, Dy); }
  void Line(double X1, double Y1, double X2, double Y2) { Object->Ops->Line(Object, X1, Y1, X2, Y2); }
  void Rectangle(double X1, double Y1, double X2, double Y2) { Object->Ops->Rectangle(Object, X1, Y1, X2, Y2); }
  void Ellipse(double Cx, double Cy, double Rx, double Ry) { Object->Ops->Ellipse(Object, Cx, Cy, Rx, Ry); }
  void ResetPath() { Object->Ops->ResetPath(Object); }
  void MoveTo(double X, double Y) { Object->Ops->MoveTo(Object, X, Y); }
  void LineTo(double X, double Y) { Object->Ops->LineTo(Object, X, Y); }
  void HorLineTo(double X) { Object->Ops->HorLineTo(Object, X); }
  void ArcTo(double Rx, double Ry, double Angle, bool LargeArc, bool Sweep, double X, double Y) {
    Object->Ops->ArcTo(Object, Rx, Ry, Angle, LargeArc, Sweep, X, Y);
  }
  void QuadTo(double Cx, double Cy, double X, double Y) { Object->Ops->QuadTo(Object, Cx, Cy, X, Y); }
  void CubicTo(double C1x, double C1y, double C2x, double C2y, double X, double Y) {
    Object->Ops->CubicTo(Object, C1x, C1y, C2x, C2y, X, Y);
  }
  void AddEllipse(double Cx, double Cy, double Rx, double Ry, int32_t Direction) {
    Object->Ops->AddEllipse(Object, Cx, Cy, Rx, Ry, Direction);
  }
  void ClosePolygon() { Object->Ops->ClosePolygon(Object); }
  void DrawPath(int32_t Mode) { Object->Ops->DrawPath(Object, Mode); }
  TAggRampEntry* GradientRamp(int32_t Target) { return Object->Ops->GradientRamp(Object, Target); }
  void SetLinearGradient(double X1, double Y1, double X2, double Y2, int32_t Target) {
    Object->Ops->SetLinearGradient(Object, X1, Y1, X2, Y2, Target);
  }
  void SetRadialGradient(double Cx, double Cy, double R, int32_t Target) {
    Object->Ops->SetRadialGradient(Object, Cx, Cy, R, Target);
  }
  void SetRadialGradientEx(double Cx, double Cy, double R, double A, double B, int32_t Target) {
    Object->Ops->SetRadialGradientEx(Object, Cx, Cy, R, A, B, Target);
  }
  void SetClipBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { Object->Ops->SetClipBox(Object, X1, Y1, X2, Y2); }
  bool HitTest(int32_t X, int32_t Y) { return Object->Ops->HitTest(Object, X, Y, 0) != 0; }
  void SetDensity(double Density) { Object->Ops->SetDensity(Object, Density); }
  void SetRadialRange(double R1, double R2) { Object->Ops->SetRadialRange(Object, R1, R2); }
  // Every setting back as a new rasterizer has it: plain blending, black solid paints with the line
  // on, black-to-white ramps, width 1, round caps and joins, no transform, path or radial range,
  // density 2 (the clip box stays: the surface sets it again).
  void RestoreDefaults();

 private:
  IAggRenderer* Object;
};

struct TIppImageProcs {
  TIppiCopy ippiCopy_8u_C4R, ippiCopy_8u_C3R, ippiCopy_8u_C3AC4R, ippiCopy_8u_AC4C3R, ippiCopy_8u_C1C4R;
  TIppiCopyManaged ippiCopyManaged_8u_C1R;
  TIppiCopyConstBorder3 ippiCopyConstBorder_8u_C3R;
  TIppiCopyConstBorder4 ippiCopyConstBorder_8u_C4R;
  TIppiCopyReplicateBorder ippiCopyReplicateBorder_8u_C3R, ippiCopyReplicateBorder_8u_C4R;
  TIppiAlphaCompC ippiAlphaCompC_8u_C3R, ippiAlphaCompC_8u_C4R;
  TIppiAlphaPremul ippiAlphaPremul_8u_AC4IR;
  TIppiMulC3IRSfs ippiMulC_8u_C3IRSfs;
  TIppiFilterBoxIR ippiFilterBox_8u_C3IR, ippiFilterBox_8u_C4IR;
  TIppiResizeSqrPixel ippiResizeSqrPixel_8u_C1R, ippiResizeSqrPixel_8u_C3R, ippiResizeSqrPixel_8u_C4R;
  TIppiResizeGetBufSize ippiResizeGetBufSize;
  TIpps32fUnary ippsSqrt_32f_A11, ippsSqr_32f, ippsExp_32f_A11;
  TIpps32fConst ippsMulC_32f, ippsAddC_32f, ippsSubCRev_32f;
  TIppsVectorSlope ippsVectorSlope_32f;
  TIppsThresholdGT ippsThreshold_GT_32f_I;
  TIppsConvert32f32sSfs ippsConvert_32f32s_Sfs;
  TIppsSet32s ippsSet_32s;
  TIppsCopy32s ippsCopy_32s;
  TIppsMove8u ippsMove_8u;
};

// Binds the kernels once per process; raises Exception when the library is missing. A missing
// export is reported to the debug output ("IPP function not found: " + name) and left null.
const TIppImageProcs& IppImage();
