#pragma once
// The ports of the bundle, in the order of stervane.ttl: four audio ports, then one control
// port per parameter of the module, in the module's parameter order. The effect and its editor
// both speak in these indices.

#include <cstdint>

enum : uint32_t {
  PortInLeft = 0,
  PortInRight = 1,
  PortOutLeft = 2,
  PortOutRight = 3,
  PortFirstParam = 4,
};
inline constexpr int32_t Lv2ParamCount = 6;
inline constexpr uint32_t PortCount = PortFirstParam + Lv2ParamCount;
