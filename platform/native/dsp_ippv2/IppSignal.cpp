// The two signal primitives of the audio path: stereo frames are copied as 64-bit words and
// delay memory is cleared byte-wise.

#include <cstdint>
#include <cstring>

#include "platform/native/dsp_ippv2/IppExport_p.h"
#include "platform/native/dsp_ippv2/IppKernelsAbi.h"

// Overlapping ranges are outside the published contract; memmove keeps them from corrupting
// memory at no measurable cost.
IPP_EXPORT IppStatus ippsCopy_64s(const int64_t* pSrc, int64_t* pDst, int32_t len) {
  if (!pSrc || !pDst) return ippStsNullPtrErr;
  if (len < 1) return ippStsSizeErr;
  std::memmove(pDst, pSrc, static_cast<size_t>(len) * sizeof(int64_t));
  return ippStsNoErr;
}

IPP_EXPORT IppStatus ippsZero_8u(uint8_t* pDst, int32_t len) {
  if (!pDst) return ippStsNullPtrErr;
  if (len < 1) return ippStsSizeErr;
  std::memset(pDst, 0, static_cast<size_t>(len));
  return ippStsNoErr;
}
