#include "plugin/DSP_Delay.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "graphics/NativeServices.h"
#include "platform/toolkit/Exceptions.h"

TBaseDelayLine::~TBaseDelayLine() { std::free(Buffer); }

void TBaseDelayLine::Clear() {
  if (ByteLength > 0) IppAudio().ippsZero_8u(Buffer, ByteLength);
}

void TBaseDelayLine::SetLength(int32_t Cells) {
  const int64_t bytes = Cells > 0 ? int64_t{Cells} * ElementSize : 0;
  if (bytes > std::numeric_limits<int32_t>::max())
    throw Exception("Delay line too long: " + std::to_string(Cells) + " cells");
  void* memory = bytes > 0 ? std::realloc(Buffer, static_cast<size_t>(bytes)) : nullptr;
  if (!memory) std::free(Buffer);
  Buffer = static_cast<uint8_t*>(memory);
  ByteLength = Buffer ? static_cast<int32_t>(bytes) : 0;
  Clear();
  Position = Buffer;
  NextCell = Buffer ? Buffer + ElementSize : nullptr;
  BufferEnd = Buffer ? Buffer + ByteLength : nullptr;
  if (bytes > 0 && !Buffer)
    throw Exception("Out of memory for a delay of " + std::to_string(Cells) + " cells");
}

void TBaseDelayLine::SwapChannel(float* Block, int32_t Frames, int32_t Channel) {
  if (ByteLength <= 0) return;
  float* sample = Block + (Channel ? 1 : 0);
  for (int32_t frame = 0; frame < Frames; ++frame, sample += 2) {
    uint32_t incoming, stored;
    std::memcpy(&incoming, sample, 4);
    std::memcpy(&stored, Position, 4);
    std::memcpy(sample, &stored, 4);
    std::memcpy(Position, &incoming, 4);
    Position += 4;
    if (Position >= BufferEnd) Position = Buffer;
  }
}
