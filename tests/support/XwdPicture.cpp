/*
 * Decodes an xwd window dump into a TRgbPicture. The big-endian header gives the size, byte order,
 * pixel width, visual class and colour masks. For indexed visuals the colour table maps each pixel
 * to a colour. True-colour pixels are split by the masks instead, and each channel is widened to 8
 * bits. GrabWindow runs xwd through the shell into a file under /tmp named by the process id,
 * decodes that file and removes it.
 */
#include "tests/support/XwdPicture.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

uint32_t BigEndian(const uint8_t* At) { return uint32_t(At[0]) << 24 | uint32_t(At[1]) << 16 | uint32_t(At[2]) << 8 | At[3]; }

// A channel of `bits` bits widened to 8, rounded.
uint8_t Widen(uint32_t Value, int Bits) {
  // top is the channel's largest value. With 5 bits it is 31: 31 becomes (7905 + 15) / 31 = 255,
  // and 16 becomes (4080 + 15) / 31 = 132.
  const uint32_t top = (1u << Bits) - 1;
  return uint8_t((Value * 255 + top / 2) / top);
}

}  // namespace

TRgbPicture ReadXwd(const std::string& Path) {
  std::vector<uint8_t> file;
  if (FILE* in = std::fopen(Path.c_str(), "rb")) {
    uint8_t block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) file.insert(file.end(), block, block + got);
    std::fclose(in);
  }
  // Fewer than 100 bytes cannot hold the 25 four-byte header words, so such a file reads as an
  // empty picture.
  if (file.size() < 100) return {};
  // The header: 25 big-endian words, the window name, then the colour table and the rows.
  auto word = [&](int Index) { return BigEndian(&file[size_t(Index) * 4]); };
  // Word 0 is the size of the header with the window name, so the colour table starts at that
  // offset.
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
  const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), visualClass = word(13);
  const uint32_t masks[3] = {word(14), word(15), word(16)};
  const uint32_t colours = word(19);
  std::map<uint32_t, uint32_t> table;  // pixel -> 0xRRGGBB
  // Each colour entry is 12 bytes: a 32-bit pixel value, then 16-bit red, green and blue, of which
  // only the high bytes at offsets 4, 6 and 8 are kept. Entries that would run past the end of the
  // file are skipped.
  for (uint32_t index = 0; index < colours && headerSize + (index + 1) * 12 <= file.size(); ++index) {
    const uint8_t* entry = &file[headerSize + index * 12];
    table[BigEndian(entry)] = uint32_t(entry[4]) << 16 | uint32_t(entry[6]) << 8 | entry[8];
  }
  const size_t start = headerSize + size_t(colours) * 12;
  const uint32_t bytesPerPixel = bitsPerPixel / 8;
  // Only whole-byte pixels of 1 to 4 bytes are read, and the file must hold every row at
  // bytesPerLine; anything else gives an empty picture.
  if (bitsPerPixel % 8 || bytesPerPixel == 0 || bytesPerPixel > 4 || file.size() < start + size_t(bytesPerLine) * height)
    return {};
  const bool indexed = visualClass < 4;  // static grey, grey scale, static colour, pseudo colour
  TRgbPicture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* at = &file[start + size_t(y) * bytesPerLine + size_t(x) * bytesPerPixel];
      uint32_t value = 0;
      for (uint32_t byte = 0; byte < bytesPerPixel; ++byte)
        value |= byteOrder == 0 ? uint32_t(at[byte]) << (8 * byte) : uint32_t(at[byte]) << (8 * (bytesPerPixel - 1 - byte));
      uint8_t* rgb = &picture.Rgb[(size_t(y) * width + x) * 3];
      if (indexed) {
        // A pixel missing from the colour table reads as black.
        const uint32_t colour = table.contains(value) ? table[value] : 0;
        rgb[0] = uint8_t(colour >> 16);
        rgb[1] = uint8_t(colour >> 8);
        rgb[2] = uint8_t(colour);
      } else {
        for (int channel = 0; channel < 3; ++channel) {
          const uint32_t mask = masks[channel];
          // The mask's trailing zeros give the shift and its set bits the width: mask 0xF800
          // shifts by 11 and widens 5 bits. A zero mask leaves the channel at 0.
          rgb[channel] = mask ? Widen((value & mask) >> std::countr_zero(mask), std::popcount(mask)) : 0;
        }
      }
    }
  return picture;
}

TRgbPicture GrabWindow(const std::string& Display, unsigned long Window) {
  const std::string path = "/tmp/stervane-grab-" + std::to_string(getpid()) + ".xwd";
  // The assignment goes in front of the command, so it sets DISPLAY for xwd alone; an empty
  // Display leaves the inherited one.
  const std::string display = Display.empty() ? "" : "DISPLAY=" + Display + " ";
  // A non-zero exit from the shell or from xwd gives an empty picture without reading the file.
  if (std::system((display + "xwd -silent -id " + std::to_string(Window) + " -out " + path).c_str()) != 0) return {};
  TRgbPicture picture = ReadXwd(path);
  std::remove(path.c_str());
  return picture;
}
