#include "plugin/DSP_Delay.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "graphics/NativeServices.h"
#include "platform/toolkit/Exceptions.h"

TBaseDelayLine::~TBaseDelayLine() { std::free(Storage); }

void TBaseDelayLine::Clear() {
  if (ByteLength > 0) IppAudio().ippsZero_8u(Buffer, ByteLength);
}

int32_t TBaseDelayLine::BytesFor(int32_t Cells) const {
  const int64_t bytes = Cells > 0 ? int64_t{Cells} * ElementSize : 0;
  if (bytes > std::numeric_limits<int32_t>::max())
    throw Exception("Delay line too long: " + std::to_string(Cells) + " cells");
  return static_cast<int32_t>(bytes);
}

void TBaseDelayLine::Reserve(int32_t Cells) {
  const int32_t bytes = BytesFor(Cells);
  if (bytes <= Capacity) return;
  // The ring moves with its memory: the same cells at the same offsets.
  const ptrdiff_t offset = Position ? Position - Buffer : 0;
  void* memory = std::realloc(Storage, static_cast<size_t>(bytes));
  if (!memory) throw Exception("Out of memory for a delay of " + std::to_string(Cells) + " cells");
  Storage = static_cast<uint8_t*>(memory);
  Capacity = bytes;
  if (ByteLength > 0) {
    Buffer = Storage;
    Position = Buffer + offset;
    NextCell = Buffer + ElementSize;
    BufferEnd = Buffer + ByteLength;
  }
}

void TBaseDelayLine::SetLength(int32_t Cells) {
  const int32_t bytes = BytesFor(Cells);
  ByteLength = 0;
  Buffer = Position = NextCell = BufferEnd = nullptr;
  if (bytes == 0) return;
  Reserve(Cells);
  Buffer = Storage;
  ByteLength = bytes;
  Clear();
  Position = Buffer;
  NextCell = Buffer + ElementSize;
  BufferEnd = Buffer + ByteLength;
}

namespace {

// Trades Frames samples of one channel with Frames consecutive cells at Cells, which do not wrap:
// frames are read from Source and written to Dest (the same block, or a copy made on the way).
// Shuffles and permutes move bits only, so every path gives the bits of the plain swap.
template <int Channel>
void SwapTail(const float* Source, float* Dest, uint8_t* Cells, int32_t Frames) {
  for (int32_t frame = 0; frame < Frames; ++frame) {
    uint32_t incoming, stored;
    std::memcpy(&incoming, Source + 2 * frame + Channel, 4);
    std::memcpy(&stored, Cells + 4 * frame, 4);
    std::memcpy(Dest + 2 * frame + 1 - Channel, Source + 2 * frame + 1 - Channel, 4);
    std::memcpy(Dest + 2 * frame + Channel, &stored, 4);
    std::memcpy(Cells + 4 * frame, &incoming, 4);
  }
}

// Four frames per turn with SSE2: the two vectors are split into their channels, the kept
// channel is woven back with the stored cells.
template <int Channel>
void SwapRunSse2(const float* Source, float* Dest, uint8_t* Cells, int32_t Frames) {
  int32_t frame = 0;
  for (; frame + 4 <= Frames; frame += 4) {
    float* cells = reinterpret_cast<float*>(Cells) + frame;
    const __m128 first = _mm_loadu_ps(Source + 2 * frame);
    const __m128 second = _mm_loadu_ps(Source + 2 * frame + 4);
    const __m128 left = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 right = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 stored = _mm_loadu_ps(cells);
    _mm_storeu_ps(cells, Channel ? right : left);
    const __m128 newLeft = Channel ? left : stored;
    const __m128 newRight = Channel ? stored : right;
    _mm_storeu_ps(Dest + 2 * frame, _mm_unpacklo_ps(newLeft, newRight));
    _mm_storeu_ps(Dest + 2 * frame + 4, _mm_unpackhi_ps(newLeft, newRight));
  }
  SwapTail<Channel>(Source + 2 * frame, Dest + 2 * frame, Cells + 4 * frame, Frames - frame);
}

// Exchanges the middle two 64-bit pairs: 0 1 4 5 | 2 3 6 7 and 0 1 2 3 | 4 5 6 7 turn into
// each other.
[[gnu::target("avx2")]] __m256 ExchangeMiddlePairs(__m256 Values) {
  return _mm256_castpd_ps(
      _mm256_permute4x64_pd(_mm256_castps_pd(Values), _MM_SHUFFLE(3, 1, 2, 0)));
}

// Eight frames per turn with AVX2. Within each 128-bit half the channels split as with SSE2,
// which leaves them in the order 0 1 4 5 | 2 3 6 7: the exchange gives the cells' order, and
// (its own inverse) brings stored cells back.
template <int Channel>
[[gnu::target("avx2")]] void SwapRunAvx2(const float* Source, float* Dest, uint8_t* Cells,
                                         int32_t Frames) {
  int32_t frame = 0;
  for (; frame + 8 <= Frames; frame += 8) {
    float* cells = reinterpret_cast<float*>(Cells) + frame;
    const __m256 first = _mm256_loadu_ps(Source + 2 * frame);
    const __m256 second = _mm256_loadu_ps(Source + 2 * frame + 8);
    const __m256 left = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 right = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    const __m256 stored = ExchangeMiddlePairs(_mm256_loadu_ps(cells));
    _mm256_storeu_ps(cells, ExchangeMiddlePairs(Channel ? right : left));
    const __m256 newLeft = Channel ? left : stored;
    const __m256 newRight = Channel ? stored : right;
    _mm256_storeu_ps(Dest + 2 * frame, _mm256_unpacklo_ps(newLeft, newRight));
    _mm256_storeu_ps(Dest + 2 * frame + 8, _mm256_unpackhi_ps(newLeft, newRight));
  }
  // The compiler leaves this out before a tail call: without it, the SSE code after pays for
  // the upper halves on every instruction.
  _mm256_zeroupper();
  SwapRunSse2<Channel>(Source + 2 * frame, Dest + 2 * frame, Cells + 4 * frame, Frames - frame);
}

using TSwapRun = void (*)(const float*, float*, uint8_t*, int32_t);

// Looked up on every call: a load and a branch, and no start-up order to get wrong.
TSwapRun SwapRunFor(int32_t Channel) {
  if (__builtin_cpu_supports("avx2")) return Channel ? SwapRunAvx2<1> : SwapRunAvx2<0>;
  return Channel ? SwapRunSse2<1> : SwapRunSse2<0>;
}

}  // namespace

void TBaseDelayLine::SwapChannel(float* Block, int32_t Frames, int32_t Channel) {
  CopySwapChannel(Block, Block, Frames, Channel);
}

void TBaseDelayLine::CopySwapChannel(const float* Source, float* Dest, int32_t Frames,
                                     int32_t Channel) {
  if (ByteLength <= 0) return;
  const TSwapRun swapRun = SwapRunFor(Channel);
  // In runs up to the end of the ring, so the loops inside need no wrap test.
  while (Frames > 0) {
    const auto run = std::min<int32_t>(Frames, static_cast<int32_t>((BufferEnd - Position) / 4));
    swapRun(Source, Dest, Position, run);
    Source += 2 * run;
    Dest += 2 * run;
    Frames -= run;
    Position += 4 * run;
    if (Position >= BufferEnd) Position = Buffer;
  }
}
