/*
 * Declares the argument structs, the status and mode codes, and the function-pointer types for the
 * kernels the shared library exports: 8-bit image kernels plus float, 32-bit and byte row kernels.
 * Sizes, points and rectangles are passed by value and counted in pixels, while a pointer and a
 * byte step together describe image memory. The enums give the codes these signatures take and
 * return: statuses, alpha and rounding modes, and interpolation choices.
 */
#pragma once
// The image and float-row kernels of the shared DSP library under their IPP names, with the
// published argument orders and meanings. Steps are in bytes; status 0 is success.

#include <cstdint>

using IppStatus = int32_t;

// Width and height in pixels; the resize returns ippStsSizeErr for a source size with either value
// below 1.
struct IppiSize {
  int32_t width, height;
};
struct IppiPoint {
  int32_t x, y;
};
// In the resize, the source rectangle is clamped into the image and always keeps at least one
// pixel. The destination rectangle's x and y only shift the mapping: Dst already points at its
// top-left pixel, and each row is written from offset 0.
struct IppiRect {
  int32_t x, y, width, height;
};

// Zero means success and every error is negative, so an implementation can write if (IppStatus
// status = Check(...)) return status; to pass any error straight on.
enum : IppStatus {
  ippStsNoErr = 0,
  ippStsSizeErr = -6,
  ippStsNullPtrErr = -8,
  ippStsStepErr = -14,
  ippStsInterpolationErr = -22,
  ippStsResizeFactorErr = -23,
  ippStsBadArgErr = -5,
  ippStsNotSupportedModeErr = -9999,
};

enum IppiAlphaType : int32_t { ippAlphaOver = 0, ippAlphaPlus = 5 };
// ippsConvert_32f32s_Sfs uses these modes: zero truncates, near rounds halves to even (2.5 becomes
// 2), and financial rounds halves away from zero (2.5 becomes 3, −2.5 becomes −3).
enum IppRoundMode : int32_t { ippRndZero = 0, ippRndNear = 1, ippRndFinancial = 2 };
// These are the only interpolation values the resize accepts; any other value yields
// ippStsInterpolationErr. Nearest neighbour takes its own path without filter taps.
enum : int32_t {
  IPPI_INTER_NN = 1,
  IPPI_INTER_LINEAR = 2,
  IPPI_INTER_CUBIC = 6,
  IPPI_INTER_SUPER = 8,
  IPPI_INTER_LANCZOS = 16,
};

using TIppiCopy = IppStatus (*)(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep, IppiSize Roi);
using TIppiCopyManaged = IppStatus (*)(const uint8_t* Src, int32_t SrcStep, uint8_t* Dst, int32_t DstStep,
                                       IppiSize Roi, int32_t Flags);
using TIppiCopyConstBorder3 = IppStatus (*)(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                            int32_t DstStep, IppiSize DstRoi, int32_t TopBorderHeight,
                                            int32_t LeftBorderWidth, const uint8_t Value[3]);
using TIppiCopyConstBorder4 = IppStatus (*)(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                            int32_t DstStep, IppiSize DstRoi, int32_t TopBorderHeight,
                                            int32_t LeftBorderWidth, const uint8_t Value[4]);
using TIppiCopyReplicateBorder = IppStatus (*)(const uint8_t* Src, int32_t SrcStep, IppiSize SrcRoi, uint8_t* Dst,
                                               int32_t DstStep, IppiSize DstRoi, int32_t TopBorderHeight,
                                               int32_t LeftBorderWidth);
using TIppiAlphaCompC = IppStatus (*)(const uint8_t* Src1, int32_t Src1Step, uint8_t Alpha1, const uint8_t* Src2,
                                      int32_t Src2Step, uint8_t Alpha2, uint8_t* Dst, int32_t DstStep, IppiSize Roi,
                                      IppiAlphaType AlphaType);
using TIppiAlphaPremul = IppStatus (*)(uint8_t* SrcDst, int32_t Step, IppiSize Roi);
using TIppiMulC3IRSfs = IppStatus (*)(const uint8_t Value[3], uint8_t* SrcDst, int32_t Step, IppiSize Roi,
                                      int32_t ScaleFactor);
using TIppiFilterBoxIR = IppStatus (*)(uint8_t* SrcDst, int32_t Step, IppiSize DstRoi, IppiSize MaskSize,
                                       IppiPoint Anchor);
using TIppiResizeSqrPixel = IppStatus (*)(const uint8_t* Src, IppiSize SrcSize, int32_t SrcStep, IppiRect SrcRoi,
                                          uint8_t* Dst, int32_t DstStep, IppiRect DstRoi, double XFactor,
                                          double YFactor, double XShift, double YShift, int32_t Interpolation,
                                          uint8_t* Buffer);
using TIppiResizeGetBufSize = IppStatus (*)(IppiRect SrcRoi, IppiRect DstRoi, int32_t Channels,
                                            int32_t Interpolation, int32_t* BufferSize);

using TIpps32fUnary = IppStatus (*)(const float* Src, float* Dst, int32_t Length);
using TIpps32fConst = IppStatus (*)(const float* Src, float Value, float* Dst, int32_t Length);
using TIppsVectorSlope = IppStatus (*)(float* Dst, int32_t Length, double Offset, double Slope);
using TIppsThresholdGT = IppStatus (*)(float* SrcDst, int32_t Length, float Level);
using TIppsConvert32f32sSfs = IppStatus (*)(const float* Src, int32_t* Dst, int32_t Length, IppRoundMode Round,
                                            int32_t ScaleFactor);
using TIppsSet32s = IppStatus (*)(int32_t Value, int32_t* Dst, int32_t Length);
using TIppsCopy32s = IppStatus (*)(const int32_t* Src, int32_t* Dst, int32_t Length);
using TIppsMove8u = IppStatus (*)(const uint8_t* Src, uint8_t* Dst, int32_t Length);
