#pragma once
// Rectangles and small integer helpers shared by the drawing code, controls and menus.

#include <cstdint>

#include "platform/toolkit/Rect.h"

bool RectsIntersect(const TRect& A, const TRect& B);
void OffsetRect(TRect& R, int32_t Dx, int32_t Dy);
void InflateRect(TRect& R, int32_t Dx, int32_t Dy);
// The common part of A and B; false (and an empty Result) when they do not overlap.
bool IntersectRect(TRect& Result, const TRect& A, const TRect& B);
int64_t Clamp(int64_t Value, int64_t Low, int64_t High);
// A × B / C with a 128-bit intermediate, truncated toward zero.
int64_t MulDiv64(int64_t A, int64_t B, int64_t C);
float Min3(float A, float B, float C);
float Max3(float A, float B, float C);
