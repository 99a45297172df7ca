#include "platform/host/StereoInterleave.h"

#include <emmintrin.h>

// Four frames per turn with SSE2, which every x86-64 processor has; unaligned loads and stores,
// as a host's buffers may lie anywhere. Shuffles move bits, so NaN payloads pass unchanged.
void InterleaveStereo(const float* Left, const float* Right, float* Block, uint32_t Frames) {
  uint32_t i = 0;
  for (; i + 4 <= Frames; i += 4) {
    const __m128 left = _mm_loadu_ps(Left + i);
    const __m128 right = _mm_loadu_ps(Right + i);
    _mm_storeu_ps(Block + 2 * i, _mm_unpacklo_ps(left, right));
    _mm_storeu_ps(Block + 2 * i + 4, _mm_unpackhi_ps(left, right));
  }
  for (; i < Frames; ++i) {
    Block[2 * i] = Left[i];
    Block[2 * i + 1] = Right[i];
  }
}

void DeinterleaveStereo(const float* Block, float* Left, float* Right, uint32_t Frames) {
  uint32_t i = 0;
  for (; i + 4 <= Frames; i += 4) {
    const __m128 first = _mm_loadu_ps(Block + 2 * i);
    const __m128 second = _mm_loadu_ps(Block + 2 * i + 4);
    _mm_storeu_ps(Left + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(Right + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  for (; i < Frames; ++i) {
    Left[i] = Block[2 * i];
    Right[i] = Block[2 * i + 1];
  }
}
