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
  // start. Within the reserved capacity nothing is allocated. Raises Exception when the memory
  // cannot be had; the ring is then empty.
  void SetLength(int32_t Cells);
  // Sets aside memory for rings of up to Cells cells, so that later lengths up to that many
  // allocate nothing (a length change on the audio thread then costs only the zero fill). The
  // ring keeps its length and contents. Raises Exception when the memory cannot be had.
  void Reserve(int32_t Cells);
  // For each frame, the 32-bit sample of Channel (0 left, 1 right) and the cell at Position
  // trade places, so a sample comes back ByteLength / 4 frames later. Bit patterns only.
  void SwapChannel(float* Block, int32_t Frames, int32_t Channel);
  // SwapChannel on a copy: Dest receives Source with the channel swapped, in one pass. Source and
  // Dest are the same block or do not overlap; Source is not written unless it is Dest.
  void CopySwapChannel(const float* Source, float* Dest, int32_t Frames, int32_t Channel);

  uint8_t* Buffer = nullptr;
  uint8_t* Position = nullptr;
  uint8_t* NextCell = nullptr;
  uint8_t* BufferEnd = nullptr;
  int32_t ByteLength = 0;
  int32_t ElementSize = 0;

 private:
  // Bytes of Cells cells (0 for Cells ≤ 0), or Exception when they do not fit the int32 byte length.
  int32_t BytesFor(int32_t Cells) const;
  // The memory behind the ring: Buffer points into it while the ring is not empty.
  uint8_t* Storage = nullptr;
  int32_t Capacity = 0;
};
