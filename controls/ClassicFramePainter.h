#pragma once
// The classic frame painter: the border styles of bordered controls and the classic button
// styles, drawn with rectangles and bevels. Light falls from the top left: a raised edge is
// light on its top and left sides, a sunken one dark there.

#include <cstdint>

#include "controls/FrameStyles.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"

// An opaque pixel W/256 of the way from B to A, channel by channel (both painters blend so).
uint32_t MixPixel(uint32_t A, uint32_t B, int32_t W);

// Surface colours (0xAARRGGBB, opaque).
struct TFrameColours {
  uint32_t Face, Light, Dark, Outline;
};
// Face with its contrast pair; the outline is the dark colour taken halfway to black.
TFrameColours FrameColours(TColor Face, const TContrastPair& Pair);

// The border of Style along the inside of R, BorderWidth(Style) pixels wide; the inside is left.
void DrawClassicBorder(TDIB& Surface, const TRect& R, TQuickBorderStyle Style, const TFrameColours& Colours);

// A classic button face over all of R, its lines Unit pixels wide. Highlight (0 … 256) lightens
// the face; Down shows it pressed.
void DrawClassicButton(TDIB& Surface, const TRect& R, TBtnFrameStyle Style, const TFrameColours& Colours, bool Down,
                       int32_t Highlight, int32_t Unit);
