#include "plugin/DSP_Delay.h"

#include <emmintrin.h>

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

// Trades Frames samples of one channel of Block with Frames consecutive cells at Cells, which
// do not wrap. Four frames per turn with SSE2: the two vectors of a turn are split into their
// channels, the kept channel is woven back with the stored cells. Shuffles move bits only.
template <int Channel>
void SwapRun(float* Block, uint8_t* Cells, int32_t Frames) {
  int32_t frame = 0;
  for (; frame + 4 <= Frames; frame += 4) {
    float* frames = Block + 2 * frame;
    float* cells = reinterpret_cast<float*>(Cells) + frame;
    const __m128 first = _mm_loadu_ps(frames);
    const __m128 second = _mm_loadu_ps(frames + 4);
    const __m128 left = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 right = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 stored = _mm_loadu_ps(cells);
    _mm_storeu_ps(cells, Channel ? right : left);
    const __m128 newLeft = Channel ? left : stored;
    const __m128 newRight = Channel ? stored : right;
    _mm_storeu_ps(frames, _mm_unpacklo_ps(newLeft, newRight));
    _mm_storeu_ps(frames + 4, _mm_unpackhi_ps(newLeft, newRight));
  }
  for (; frame < Frames; ++frame) {
    uint32_t incoming, stored;
    std::memcpy(&incoming, Block + 2 * frame + Channel, 4);
    std::memcpy(&stored, Cells + 4 * frame, 4);
    std::memcpy(Block + 2 * frame + Channel, &stored, 4);
    std::memcpy(Cells + 4 * frame, &incoming, 4);
  }
}

}  // namespace

void TBaseDelayLine::SwapChannel(float* Block, int32_t Frames, int32_t Channel) {
  if (ByteLength <= 0) return;
  // In runs up to the end of the ring, so the loop inside needs no wrap test.
  while (Frames > 0) {
    const int32_t run = std::min<int32_t>(Frames, static_cast<int32_t>((BufferEnd - Position) / 4));
    if (Channel)
      SwapRun<1>(Block, Position, run);
    else
      SwapRun<0>(Block, Position, run);
    Block += 2 * run;
    Frames -= run;
    Position += 4 * run;
    if (Position >= BufferEnd) Position = Buffer;
  }
}
