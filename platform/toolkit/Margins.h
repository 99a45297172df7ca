#pragma once
// TMargins: the space a control keeps around itself when aligned with margins (and, for quick
// controls, the reach of hot margins). TPadding: the space a windowed control keeps inside its
// client area for aligned children. Both report every change.

#include <cstdint>

#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Events.h"
#include "platform/toolkit/Types.h"

class TMargins : public TPersistent {
 public:
  // Margins start at 3 on every side, padding at 0.
  explicit TMargins(int32_t Default = 3);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Right() const { return FRight; }
  int32_t Bottom() const { return FBottom; }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FRight, FBottom); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FRight, FBottom); }
  void SetRight(int32_t Value) { SetBounds(FLeft, FTop, Value, FBottom); }
  void SetBottom(int32_t Value) { SetBounds(FLeft, FTop, FRight, Value); }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  // Each side × M / D, rounded half away from zero.
  void ChangeScale(int32_t M, int32_t D);

  TNotifyEvent OnChange;

 private:
  int32_t FLeft, FTop, FRight, FBottom;
};

class TPadding : public TMargins {
 public:
  TPadding() : TMargins(0) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
