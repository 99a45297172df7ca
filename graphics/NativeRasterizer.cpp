/*
 * Binds the shared DSP library's rasterizer factory and image kernels on first use, through
 * function-local statics, so each lookup runs once per process. TRasterizer takes its object from
 * the factory and forwards every call to that object's operation table. IppImage returns a table
 * of kernel pointers filled one export at a time, where a missing export leaves that entry null.
 * Both go through DspLibrary, so a missing library shows up as an exception from the first
 * constructor or IppImage call.
 */
#include "graphics/NativeRasterizer.h"

#include <dlfcn.h>

#include "graphics/NativeServices.h"
#include "graphics/NativeServices_p.h"
#include "platform/toolkit/Exceptions.h"

namespace {

void* DspLibrary() {
  // A null handle is cached too, so every later call throws again without retrying the load.
  static void* const handle = LoadNativeLibrary("dsp_ippv2", true, "");
  if (handle == nullptr) throw Exception("dsp_ippv2 library not found");
  return handle;
}

template <class TProc>
void Bind(TProc& Proc, const char* Name) {
  Proc = reinterpret_cast<TProc>(ResolveIppExport(DspLibrary(), Name));
}

TAggCreateInstance CreateInstance() {
  // If the lookup throws, the static stays uninitialised and the next call tries again.
  static const TAggCreateInstance create = [] {
    auto address = reinterpret_cast<TAggCreateInstance>(dlsym(DspLibrary(), "AggCreateInstance"));
    if (address == nullptr) throw Exception("AggCreateInstance not found");
    return address;
  }();
  return create;
}

TIppImageProcs BindImageProcs() {
  TIppImageProcs p{};
// Stringizes the field name, so each pointer is bound to the export of the same name.
#define STERVANE_BIND(Name) Bind(p.Name, #Name)
  STERVANE_BIND(ippiCopy_8u_C4R);
  STERVANE_BIND(ippiCopy_8u_C3R);
  STERVANE_BIND(ippiCopy_8u_C3AC4R);
  STERVANE_BIND(ippiCopy_8u_AC4C3R);
  STERVANE_BIND(ippiCopy_8u_C1C4R);
  STERVANE_BIND(ippiCopyManaged_8u_C1R);
  STERVANE_BIND(ippiCopyConstBorder_8u_C3R);
  STERVANE_BIND(ippiCopyConstBorder_8u_C4R);
  STERVANE_BIND(ippiCopyReplicateBorder_8u_C3R);
  STERVANE_BIND(ippiCopyReplicateBorder_8u_C4R);
  STERVANE_BIND(ippiAlphaCompC_8u_C3R);
  STERVANE_BIND(ippiAlphaCompC_8u_C4R);
  STERVANE_BIND(ippiAlphaPremul_8u_AC4IR);
  STERVANE_BIND(ippiMulC_8u_C3IRSfs);
  STERVANE_BIND(ippiFilterBox_8u_C3IR);
  STERVANE_BIND(ippiFilterBox_8u_C4IR);
  STERVANE_BIND(ippiResizeSqrPixel_8u_C1R);
  STERVANE_BIND(ippiResizeSqrPixel_8u_C3R);
  STERVANE_BIND(ippiResizeSqrPixel_8u_C4R);
  STERVANE_BIND(ippiResizeGetBufSize);
  STERVANE_BIND(ippsSqrt_32f_A11);
  STERVANE_BIND(ippsSqr_32f);
  STERVANE_BIND(ippsExp_32f_A11);
  STERVANE_BIND(ippsMulC_32f);
  STERVANE_BIND(ippsAddC_32f);
  STERVANE_BIND(ippsSubCRev_32f);
  STERVANE_BIND(ippsVectorSlope_32f);
  STERVANE_BIND(ippsThreshold_GT_32f_I);
  STERVANE_BIND(ippsConvert_32f32s_Sfs);
  STERVANE_BIND(ippsSet_32s);
  STERVANE_BIND(ippsCopy_32s);
  STERVANE_BIND(ippsMove_8u);
#undef STERVANE_BIND
  return p;
}

}  // namespace

TRasterizer::TRasterizer() : Object(CreateInstance()()) {
  // A null result from the factory becomes an exception, so the destructor and every forwarding
  // method can assume a live object.
  if (Object == nullptr) throw Exception("Rasterizer cannot be made");
}

void TRasterizer::RestoreDefaults() {
  constexpr uint32_t Black = 0xFF000000u;
  constexpr int32_t Round = 2;
  SetBlendMode(AggBlendNormal);
  SetFillColor(Black);
  SetLineColor(Black);
  SetLineWidth(1);
  SetLineCap(Round);
  SetLineJoin(Round);
  ResetTransform();
  ResetPath();
  SetRadialRange(0, 0);
  SetDensity(2);
  for (int32_t target : {AggTargetLine, AggTargetFill}) {
    TAggRampEntry* ramp = GradientRamp(target);
    // Each of the 256 entries is the grey i*128 with alpha 255*128: entry 0 is opaque black, and
    // entry 255 holds 32640 in every channel, which still fits int16_t.
    for (int16_t i = 0; i < 256; ++i) {
      ramp[i][0] = ramp[i][1] = ramp[i][2] = static_cast<int16_t>(i * 128);
      ramp[i][3] = 255 * 128;
    }
  }
}

const TIppImageProcs& IppImage() {
  static const TIppImageProcs procs = BindImageProcs();
  return procs;
}
