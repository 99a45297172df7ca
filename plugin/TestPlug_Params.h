#pragma once
// The six parameters of the effect. Their ranges, defaults and names belong to the editor
// controls that show them.

#include <cstdint>

inline constexpr int32_t ParamCount = 6;

enum : int32_t {
  ParamPan = 0,
  ParamVolume = 1,
  ParamSeparation = 2,
  ParamPhase = 3,
  ParamPosition = 4,
  ParamInversion = 5,
};

// What request 52 answers for each parameter: how a host shows and edits it.
inline constexpr int32_t ParamKind[ParamCount] = {3, 5, 3, 4, 9, 9};
