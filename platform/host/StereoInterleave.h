#pragma once
// Between the two channel buffers of a host (LV2, JACK) and the module's interleaved stereo blocks.
// Samples are moved as they are, bit for bit.

#include <cstdint>

// Block[2i] = Left[i], Block[2i + 1] = Right[i] for i < Frames.
void InterleaveStereo(const float* Left, const float* Right, float* Block, uint32_t Frames);
// Left[i] = Block[2i], Right[i] = Block[2i + 1] for i < Frames.
void DeinterleaveStereo(const float* Block, float* Left, float* Right, uint32_t Frames);
