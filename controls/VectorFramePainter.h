#pragma once
// The vector frame painter: the button styles from FS_VectorTransparent on, as an outline built
// from four corner styles, filled and stroked through the surface's rasterizer.

#include <cstdint>

#include "controls/ClassicFramePainter.h"
#include "controls/FrameStyles.h"
#include "graphics/CornerStyles.h"
#include "graphics/DIBmp.h"

struct TVectorFrame {
  TBtnFrameStyle Style = FS_Sober;
  TRect Bounds;  // the pixels the frame covers
  TBtnCornerStyle Corners[4] = {BC_Square, BC_Square, BC_Square, BC_Square};
  double Scale = 1;        // the display scale corner sizes follow
  double LineWidth = 1;    // whole pixels, so that straight edges stay sharp
  TFrameColours Colours{};
  uint32_t Accent = 0;     // surface colour of the styles that show a colour of their own
  bool Down = false;
  int32_t Highlight = 0;   // 0 … 256
};

// The outline the frame fills: the bounds less half a line on every side.
TCornerShape VectorFrameShape(const TVectorFrame& Frame);
// Draws the frame; answers the colour under its middle, which the caption has to stand out from.
uint32_t DrawVectorFrame(TDIB& Surface, const TVectorFrame& Frame);
