// Two slots reserved for kernels that have no implementation on this platform. They keep their
// places in the table and fail loudly if called; raising allocates, which is acceptable for a call
// that is a programming error in the first place.
#include "dsp/SoundProcs_p.h"
#include "platform/toolkit/Exceptions.h"

namespace SoundProcsKernels {

void Placeholder1(const float*, float*, uint32_t) { throw Exception("Not implemented in i64/ARM"); }

void Placeholder2(const float*, float*, uint32_t) { throw Exception("Not implemented in i64/ARM"); }

}  // namespace SoundProcsKernels
