/*
 * Holds the pixels per inch; zero or negative input falls back to 96.
 */
#include "graphics/ScreenMetrics.h"

namespace {
int32_t CurrentPPI = 96;
}

int32_t ScreenPPI() { return CurrentPPI; }
void SetScreenPPI(int32_t Ppi) { CurrentPPI = Ppi > 0 ? Ppi : 96; }
