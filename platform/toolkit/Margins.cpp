/*
 * Stores four side sizes and fires OnChange only when a SetBounds call really changes one of them.
 * Every single-side setter and ChangeScale go through SetBounds, so one scaling fires at most one
 * notification. The class info lists the four sides with a default of 3 for margins and 0 for
 * padding.
 */
#include "platform/toolkit/Margins.h"

TMargins::TMargins(int32_t Default)
    : FLeft(Default), FTop(Default), FRight(Default), FBottom(Default) {}

void TMargins::SetBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  OnChange(this);
}

void TMargins::ChangeScale(int32_t M, int32_t D) {
  // Example: a side of 3 scaled by 144/96 gives 4.5, which MulDivRound rounds to 5.
  SetBounds(MulDivRound(FLeft, M, D), MulDivRound(FTop, M, D), MulDivRound(FRight, M, D),
            MulDivRound(FBottom, M, D));
}

namespace {

std::vector<TPropertyInfo> SideProperties(int64_t Default) {
  using M = TMargins;
  return {ValueProperty<int32_t, M>("Left", &M::Left, &M::SetLeft, Default),
          ValueProperty<int32_t, M>("Top", &M::Top, &M::SetTop, Default),
          ValueProperty<int32_t, M>("Right", &M::Right, &M::SetRight, Default),
          ValueProperty<int32_t, M>("Bottom", &M::Bottom, &M::SetBottom, Default)};
}

}  // namespace

const TClassInfo& TMargins::StaticClassInfo() {
  static const TClassInfo info("TMargins", nullptr, nullptr, SideProperties(3));
  return info;
}

const TClassInfo& TMargins::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TPadding::StaticClassInfo() {
  static const TClassInfo info("TPadding", nullptr, nullptr, SideProperties(0));
  return info;
}
