#pragma once
// The text sheet: every font preset, every glyph filter and the placement flags, drawn into one
// surface for a person to look at and for the golden-image test to guard.

#include <cstdint>

class TDIB;

// The sheet's size in pixels at Scale (1 or 2).
int32_t TextSheetWidth(int32_t Scale);
int32_t TextSheetHeight(int32_t Scale);
// Draws the sheet into Surface, which must be at least the sheet's size; the presets must be
// built (InitFontPresets).
void DrawTextSheet(TDIB& Surface, int32_t Scale);
