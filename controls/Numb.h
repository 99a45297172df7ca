/*
 * Gives each floating-point range property of the scroller an int32_t getter and setter for form
 * text and code. Getters round the stored double; setters pass the integer unchanged to the base
 * setters. The options override keeps every position integral through the base Clamp.
 */
#pragma once
// TNumBar: the scroller with whole-number properties. Reading rounds the floating-point value;
// its options always include nbInteger and never nbCanSelect.

#include <cmath>

#include "controls/QuickScroller.h"

class TNumBar : public TQuickScroller {
 public:
  // The base constructor cannot reach the override below, so this constructor passes the current
  // options through it once more.
  explicit TNumBar(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Passes the value to the base with nbInteger added and nbCanSelect removed, whatever the caller
  // asks.
  void SetOptions(TNumBarOptions Value) override;

  int32_t IntMin() const { return Rounded(Min()); }
  void SetIntMin(int32_t Value) { SetMin(Value); }
  int32_t IntMax() const { return Rounded(Max()); }
  void SetIntMax(int32_t Value) { SetMax(Value); }
  int32_t IntMoveMin() const { return Rounded(MoveMin()); }
  void SetIntMoveMin(int32_t Value) { SetMoveMin(Value); }
  int32_t IntMoveMax() const { return Rounded(MoveMax()); }
  void SetIntMoveMax(int32_t Value) { SetMoveMax(Value); }
  int32_t IntPosition() const { return Rounded(Position()); }
  void SetIntPosition(int32_t Value) { SetPosition(Value); }
  int32_t IntLineSize() const { return Rounded(LineSize()); }
  void SetIntLineSize(int32_t Value) { SetLineSize(Value); }
  int32_t IntPageSize() const { return Rounded(PageSize()); }
  void SetIntPageSize(int32_t Value) { SetPageSize(Value); }

 private:
  // std::nearbyint uses the current rounding mode, by default halves to even: 2.5 gives 2, 3.5
  // gives 4.
  static int32_t Rounded(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }
};
