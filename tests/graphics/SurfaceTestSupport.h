#pragma once
// Small helpers of the surface tests: pixels by bitmap position, filled surfaces.

#include <cstdint>
#include <cstring>

#include "graphics/DIBmp.h"

// The 32-bit pixel at bitmap position (X, Y), whatever the origin.
uint32_t PixelAt(const TDIB& Surface, int32_t X, int32_t Y);
// The alpha, red, green or blue byte (Channel 3, 2, 1, 0) of a pixel.
inline int32_t Channel(uint32_t Pixel, int K) { return static_cast<int32_t>((Pixel >> (8 * K)) & 0xFF); }
// A 32-bit surface filled with Colour.
void Fill(TDIB& Surface, uint32_t Colour);
// The number of pixels that differ from Colour.
int32_t CountNot(const TDIB& Surface, uint32_t Colour);
