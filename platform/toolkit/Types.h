#pragma once
// Small value types of the control layer.

#include <cstdint>
#include <limits>

#include "platform/toolkit/Rect.h"

struct TPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TPoint&) const = default;
};

inline bool PtInRect(const TRect& R, TPoint P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// 0x00BBGGRR.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clWindowText = 0x000000;

constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();

// Value × M / D, rounded half away from zero, as scaling rounds.
int32_t MulDivRound(int32_t Value, int32_t M, int32_t D);
