/*
 * Free rectangle helpers, with Right and Bottom exclusive, and integer and float clamps.
 * RectsIntersect compares strictly, so rectangles sharing only an edge do not intersect.
 */
#include "graphics/Geometry.h"

#include <algorithm>

bool RectsIntersect(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

void OffsetRect(TRect& R, int32_t Dx, int32_t Dy) {
  R.Left += Dx;
  R.Right += Dx;
  R.Top += Dy;
  R.Bottom += Dy;
}

void InflateRect(TRect& R, int32_t Dx, int32_t Dy) {
  R.Left -= Dx;
  R.Top -= Dy;
  R.Right += Dx;
  R.Bottom += Dy;
}

bool IntersectRect(TRect& Result, const TRect& A, const TRect& B) {
  Result = {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
  if (Result.IsEmpty()) {
    Result = {};
    return false;
  }
  return true;
}

int64_t Clamp(int64_t Value, int64_t Low, int64_t High) { return std::min(std::max(Value, Low), High); }

int64_t MulDiv64(int64_t A, int64_t B, int64_t C) {
  // The 128-bit product cannot overflow for any int64 inputs; the division truncates, so
  // MulDiv64(−7, 1, 2) is −3.
  return static_cast<int64_t>(static_cast<__int128>(A) * B / C);
}

float Min3(float A, float B, float C) { return std::min(std::min(A, B), C); }
float Max3(float A, float B, float C) { return std::max(std::max(A, B), C); }
