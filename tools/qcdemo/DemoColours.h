#pragma once
// The colours the demo pages and sheets share: the editor panel's grey behind the controls, and
// the face of buttons and scrollers.

#include <cstdint>

#include "graphics/Colors.h"

constexpr uint32_t DemoPanel = 0xFF7B8489;        // as a pixel
constexpr TColor DemoPanelColour = 0x0089847B;    // the same grey as a colour
constexpr TColor DemoFace = 0x00A89E94;
