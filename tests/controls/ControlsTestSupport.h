#pragma once
// The framework runs headless for the whole test program (display metrics, font presets, the
// font cache library); controls are painted into surfaces of their own.

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/DIBmp.h"

void FillSurface(TDIB& Surface, uint32_t Colour);
inline uint32_t Pixel(const TDIB& Surface, int32_t X, int32_t Y) { return Surface.ReadPixel(X, Y); }
// The blue, green, red or alpha byte (K = 0 … 3) of a pixel.
inline int32_t ChannelOf(uint32_t Pixel, int K) { return static_cast<int32_t>((Pixel >> (8 * K)) & 0xFF); }
// Whether two 32-bit surfaces of the same size hold the same bytes.
bool SamePixels(const TDIB& A, const TDIB& B);
