#pragma once
// What the workbench's dump reports of a scroller besides its properties.

#include <string>

class TQuickScroller;

// The state's JSON members (no braces): the value model, the drag, the smoothed and displayed
// positions and the layout along the axis in client pixels.
std::string ScrollerStateJson(const TQuickScroller& Scroller);
