#pragma once
// Running qcdemo and reading the pictures it and the X tools write.

#include <cstdint>
#include <string>
#include <vector>

// A picture as 0x00RRGGBB, top row first; empty when it could not be read.
struct TPicture {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int32_t X, int32_t Y) const { return Pixels.at(static_cast<size_t>(Y) * Width + X); }
};

TPicture ReadPng(const std::string& Path);
// A binary portable pixmap (P6, maxval 255), as xwdtopnm writes.
TPicture ReadPpm(const std::string& Path);
// The largest difference of the red, green and blue channels of two 0x00RRGGBB pixels.
int32_t ChannelDistance(uint32_t A, uint32_t B);

// "qcdemo ARGUMENTS": the exit code and stdout with stderr.
struct TQcDemoRun {
  int ExitCode = -1;
  std::string Output;
};
TQcDemoRun RunQcDemo(const std::string& Arguments);
std::string QcDemoPath();

// A fresh folder under the test temporary folder, named for the running test.
std::string TestFolder();
