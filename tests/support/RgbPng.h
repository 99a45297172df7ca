// Pictures as 8-bit red-green-blue rows, top row first, read from and written to PNG files:
// what the tests compare the programs' pictures in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRgbPicture {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;  // top row first
};

// An empty picture when the file cannot be read.
TRgbPicture ReadRgbPng(const std::string& Path);
void WriteRgbPng(const std::string& Path, const TRgbPicture& Picture);
