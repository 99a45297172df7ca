#pragma once
// What a control asks of touch: the interactive gestures it takes, how they pass to its parent,
// and its tablet options; and the gesture event it hears.
#include <cstdint>

#include "platform/toolkit/Types.h"

enum TInteractiveGesture : uint32_t {
  igZoom = 1, igPan = 2, igRotate = 4, igTwoFingerTap = 8, igPressAndTap = 16,
};
enum TInteractiveGestureOption : uint32_t {
  igoPanSingleFingerHorizontal = 1, igoPanSingleFingerVertical = 2, igoPanInertia = 4,
  igoParentPassthrough = 8,
};
enum TTabletOption : uint32_t { toPressAndHold = 1, toFlickFallbackKeys = 2 };

struct TTouchManager {
  uint32_t InteractiveGestures = 0;
  uint32_t InteractiveGestureOptions = 0;
  uint32_t TabletOptions = toPressAndHold;
  bool ParentTabletOptions = true;
};

// The gesture ids, as the window system numbers them.
enum TGestureID : int32_t { igiZoom = 259, igiPan = 260, igiRotate = 261, igiTwoFingerTap = 262, igiPressAndTap = 263 };
enum TGestureFlag : uint32_t { gfBegin = 1, gfEnd = 4 };

struct TGestureEventInfo {
  int32_t GestureID = 0;
  uint32_t Flags = 0;
  TPoint Location;       // in the receiving control's coordinates
  int32_t Distance = 0;  // zoom and two-finger tap: between the fingers; press-and-tap: to the tap
  double Angle = 0;      // rotate: radians since the beginning, counter-clockwise positive
};

// The interactive gesture that lets a control take a gesture id (0 for none).
uint32_t InteractiveGestureOf(int32_t GestureID);
