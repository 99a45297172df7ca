#pragma once
// TVectorBevel: a filled or framed panel shape behind other controls; the editor's darker
// centre panel is one. It takes no mouse hits and is opaque only as a plain fill.

#include <cstdint>

#include "framework/QuickControls.h"

enum TVectorBevelStyle : uint8_t {
  VB_Single,
  VB_OpaqueSingle,
  VB_Plain,
  VB_ShadowSplit_Up,
  VB_ShadowSplit_Down,
  VB_PlainRounded,
  VB_OpaqueDouble,
  VB_OpaqueDoubleRounded,
  VB_OpaqueSingleRounded,
  VB_PlainRoundedTop,
  VB_PlainRoundedBottom,
  VB_PlainRoundedGradient,
};

class TVectorBevel : public TQuickGraphicControl {
 public:
  explicit TVectorBevel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TVectorBevelStyle Style() const { return FStyle; }
  // Opaque for VB_Plain, transparent for every other style.
  void SetStyle(TVectorBevelStyle Value);
  void Paint() override;

 private:
  TVectorBevelStyle FStyle = VB_OpaqueSingle;
};
