#pragma once
// The ring buffer that delays one channel of a stereo block by a whole number of samples.

#include <cstdint>

class TBaseDelayLine {
 public:
  TBaseDelayLine() = default;
  TBaseDelayLine(const TBaseDelayLine&) = delete;
  TBaseDelayLine& operator=(const TBaseDelayLine&) = delete;
  virtual ~TBaseDelayLine();

  // Zero-fills the whole ring.
  virtual void Clear();
  // Resizes the ring to Cells cells (empty when Cells ≤ 0), clears it and restarts at its
  // start. Raises Exception when the memory cannot be had; the ring is then empty.
  void SetLength(int32_t Cells);
  // For each frame, the 32-bit sample of Channel (0 left, 1 right) and the cell at Position
  // trade places, so a sample comes back ByteLength / 4 frames later. Bit patterns only.
  void SwapChannel(float* Block, int32_t Frames, int32_t Channel);

  uint8_t* Buffer = nullptr;
  uint8_t* Position = nullptr;
  uint8_t* NextCell = nullptr;
  uint8_t* BufferEnd = nullptr;
  int32_t ByteLength = 0;
  int32_t ElementSize = 0;
};
