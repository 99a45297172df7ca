#pragma once
// Pure functions on TColor values (0x00BBGGRR: red in the low byte, the fourth byte often alpha).

#include <array>
#include <cstdint>

using TColor = uint32_t;

struct TContrastPair {
  TColor Dark, Light;
  float Level;
};

struct THsl {
  float H, L, S;
};

struct TRgbF {
  float R, G, B;
};

// Entry i is i − 256 clamped to 0 … 255: a sum in −256 … 512 clamps with one look-up.
extern const std::array<uint8_t, 769> SaturationTable;

int32_t Luma(TColor C);
TColor OffsetColor(TColor C, int32_t K);
// W in 0 … 256: 256 gives A, 0 gives B; the fourth byte is B's.
TColor MixColor(TColor A, TColor B, int32_t W);
TContrastPair ContrastPair(TColor C, float Amount);
TContrastPair ContrastPair2(TColor C, float DarkAmount, float LightAmount);
TColor DarkenAgainst(TColor A, TColor X, int32_t AmountA, int32_t AmountX);
THsl ColorToHSL(TColor C);
THsl RGBToHSL(float R, float G, float B);
TRgbF HSLToRGB(float H, float L, float S);
TColor HSLToColor(float H, float L, float S);
TColor TintColor(TColor A, TColor B, float MaxSat);
// Exchanges red and blue: turns a TColor into the 0xAARRGGBB form of the surfaces and back.
TColor SwapRB(TColor C);
