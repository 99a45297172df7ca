#pragma once
// The screen resolution the surfaces draw for. The display metrics set it at start-up; 96 until
// then. New rasterizers take their density from it.

#include <cstdint>

int32_t ScreenPPI();
void SetScreenPPI(int32_t Ppi);
