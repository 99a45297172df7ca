#pragma once
// One cell of the editor's lamp selectors: a round lamp at the cell's left, grey when off and
// orange with a pale core when lit, and the cell's word to its right. All sizes are float32, so
// the lamp is the same on every platform: 12 pixels at 96 PPI, 24 at 192.

#include <cstdint>
#include <string>

#include "platform/toolkit/Rect.h"

class TDIB;
class TDispMetrics;
class TQuickFont;

// The lamp diameter at display scale Scale: Round(12 × Scale − 0.49999997) in float32.
int32_t LampDiameter(float Scale);

// Paints the cell R (control coordinates) into Surface. Level 0 … 256 lights the lamp; the word is
// set in Font and its colour. Metrics (the panel's) give the scale and the rim's limit.
void PaintSelectorLamp(TDIB& Surface, const TDispMetrics& Metrics, int32_t Level, const TRect& R, TQuickFont& Font,
                       const std::u16string& Word);
