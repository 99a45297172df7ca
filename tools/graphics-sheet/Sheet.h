#pragma once
// The test sheet: every surface primitive, gradient, ring and corner style, laid out at a scale.

class TDIB;

constexpr int SheetWidth = 960;
constexpr int SheetHeight = 720;

// Draws the sheet into a 32-bit surface of SheetWidth × SheetHeight times Scale.
void DrawSheet(TDIB& Surface, double Scale);
