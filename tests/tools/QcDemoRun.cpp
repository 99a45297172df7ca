/*
 * Helpers for tests that run the qcdemo binary as a child process and read what it writes.
 * RunQcDemo builds a shell command from QcDemoPath, merges stderr into stdout, and collects the
 * output with the exit code. TestFolder gives each test an emptied output folder. ReadPng and
 * ReadPpm load the pictures as 0x00RRGGBB, returning an empty picture on any failure, and
 * ChannelDistance compares two such pixels.
 */
#include "tests/tools/QcDemoRun.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

TPicture ReadPng(const std::string& Path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TPicture picture;
  if (!png_image_begin_read_from_file(&image, Path.c_str())) return picture;
  // Bytes B,G,R,A read as a little-endian word give 0xAARRGGBB.
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  // A row stride of 0 lets libpng pack rows with no padding.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
  // Drops alpha so pixels compare as 0x00RRGGBB.
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  picture.Width = static_cast<int32_t>(image.width);
  picture.Height = static_cast<int32_t>(image.height);
  picture.Pixels = std::move(pixels);
  return picture;
}

TPicture ReadPpm(const std::string& Path) {
  TPicture picture;
  std::ifstream in(Path, std::ios::binary);
  std::string magic;
  int32_t maximum = 0;
  in >> magic >> picture.Width >> picture.Height >> maximum;
  in.get();  // the one whitespace before the samples
  if (!in || magic != "P6" || maximum != 255 || picture.Width <= 0 || picture.Height <= 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(picture.Width) * picture.Height * 3);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  picture.Pixels.resize(bytes.size() / 3);
  // Bytes 0x12,0x34,0x56 become 0x123456.
  for (size_t i = 0; i < picture.Pixels.size(); ++i)
    picture.Pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return picture;
}

std::string QcDemoPath() { return std::string(STERVANE_DIST_DIR) + "/bin/qcdemo"; }

TQcDemoRun RunQcDemo(const std::string& Arguments) {
  FILE* pipe = popen((QcDemoPath() + " " + Arguments + " 2>&1").c_str(), "r");
  TQcDemoRun run;
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.Output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A child killed by a signal reports -1, the same as a failed popen.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string TestFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  // Parameterized test names contain '/', which would otherwise make nested folders.
  for (char& c : name)
    if (c == '/') c = '-';
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("qcdemo-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

int32_t ChannelDistance(uint32_t A, uint32_t B) {
  int32_t most = 0;
  // A=0x102030 and B=0x1A2010 differ by 32 in blue, 0 in green and 10 in red, so the result is 32.
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int32_t((A >> shift) & 255) - int32_t((B >> shift) & 255)));
  return most;
}
