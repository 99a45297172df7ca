// Files whose headers claim huge images they cannot back are refused before anything of that
// size is allocated: every allocation of the process is watched while they load.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "graphics/DIBmp.h"
#include "platform/toolkit/Exceptions.h"
#include "tests/support/AllocationCounter.h"

namespace {

std::string Be32(uint32_t V) {
  return {char(V >> 24), char((V >> 16) & 0xFF), char((V >> 8) & 0xFF), char(V & 0xFF)};
}

std::string PngChunk(const std::string& Type, const std::string& Data) {
  const std::string body = Type + Data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return Be32(static_cast<uint32_t>(Data.size())) + body + Be32(static_cast<uint32_t>(crc));
}

TEST(ImageAllocation, UnbackedHeadersAllocateLittle) {
  // 8192 × 8192 RGBA with an empty image data chunk; the same size as a bare TGA header of
  // run-length true colour; a BMP of 2^31 − 1 × 2^31 − 1 pixels with no pixels at all.
  const std::string png = "\x89PNG\r\n\x1a\n" +
                          PngChunk("IHDR", Be32(8192) + Be32(8192) + std::string("\x08\x06\0\0\0", 5)) +
                          PngChunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) + PngChunk("IEND", "");
  const std::string tga = std::string("\0\0\x0a\0\0\0\0\0\0\0\0\0\0\x20\0\x20\x20\0", 18);
  const std::string bmp = "BM" + std::string(12, '\0') +
                          std::string("\x28\0\0\0\xff\xff\xff\x7f\x01\0\0\x80\x01\0\x20\0", 16) + std::string(24, '\0');
  const struct {
    const char* Name;
    std::string Data;
    void (TDIB::*Load)(std::istream&);
  } cases[] = {{"png", png, &TDIB::LoadPNG}, {"tga", tga, &TDIB::LoadTGA}, {"bmp", bmp, &TDIB::LoadFromStream}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDIB surface;
    std::istringstream stream(c.Data);
    size_t largest;
    {
      TAllocationCount count;
      EXPECT_THROW((surface.*c.Load)(stream), Exception);
      largest = count.LargestSize();
    }
    EXPECT_LT(largest, size_t(1) << 20);
  }
}

}  // namespace
