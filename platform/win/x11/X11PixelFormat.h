#pragma once
// The pixels of an X visual, and the copy-out of our 32-bit premultiplied store into them. True
// and direct colour put each channel into its mask; an indexed visual (pseudo or static colour)
// shows a fixed colour cube and a grey one a ramp of greys, through the pixel values the
// colormap gave for each cell. Plain logic: X11Visual.cpp reads the facts off the server.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace winsys {

struct TVisualFacts {
  enum class TKind { Masks, Cube, Grey };
  TKind Kind = TKind::Masks;
  uint8_t Depth = 24;
  uint8_t BitsPerPixel = 32;  // from the server's pixmap format of the depth
  uint8_t ScanlinePad = 32;   // bits a row is padded to
  bool MostSignificantFirst = false;  // the server's image byte order
  uint32_t RedMask = 0xFF0000, GreenMask = 0xFF00, BlueMask = 0xFF;  // Masks only
};

// Channels of at most 8 bits (red, green, blue): each one's largest value and its place.
struct TNarrowChannels {
  uint16_t Tops[3] = {};
  uint32_t Shifts[3] = {};
};

class TPixelFormat {
 public:
  // Channels into the masks, each rounded to its width (24-bit colour: a plain copy).
  explicit TPixelFormat(const TVisualFacts& facts = {});
  // An indexed visual: a cube of `levels` per channel, or `levels` greys for a grey visual,
  // whose colours are CellColour(cell); the colormap's pixel for each cell comes later.
  static TPixelFormat Indexed(const TVisualFacts& facts, uint32_t levels);
  // The number of cells an indexed format needs (0 for masks), and the 8-bit RGB (0x00RRGGBB)
  // each shows.
  uint32_t Cells() const;
  uint32_t CellColour(uint32_t cell) const;
  // The colormap's pixel for each cell, in cell order.
  void SetCellPixels(std::vector<uint32_t> pixels);

  const TVisualFacts& Facts() const { return Visual; }
  // 32 bits per pixel with 8-bit channels at 16, 8 and 0 in the machine's byte order.
  bool PlainCopy() const { return Plain; }
  // Bytes of one row of a put image, padded to the scanline pad.
  size_t RowBytes(int32_t width) const;
  // The pixel value of one premultiplied ARGB colour (its alpha is not shown).
  uint32_t PixelOf(uint32_t argb) const;
  // Converts width x height pixels, sourceStride pixels apart, into rows RowBytes(width) apart.
  void Convert(const uint32_t* source, size_t sourceStride, int32_t width, int32_t height, uint8_t* out) const;

  // The most levels an indexed visual of a depth is given: per channel of a colour cube, 6 (216
  // cells) at 8 bits; of grey, 64 at 6 bits and more.
  static uint32_t MostLevels(const TVisualFacts& facts);

 private:
  template <int Bytes, bool Swap, bool Lookup>
  void ConvertRows(const uint32_t* source, size_t sourceStride, int32_t width, int32_t height, uint8_t* out) const;
  // 16-bit pixels of channels no wider than 8 bits, worked out without tables so the rows go
  // through the vector unit.
  void ConvertNarrowRows16(const uint32_t* source, size_t sourceStride, int32_t width, int32_t height,
                           uint8_t* out) const;
  TVisualFacts Visual;
  bool Plain = false;
  uint32_t Levels = 0;  // per channel for a cube, of grey for a grey visual; 0 for masks
  // A pixel is Red[r] + Green[g] + Blue[b]; an indexed format then reads Lookup[that >> Shift].
  uint32_t Red[256] = {}, Green[256] = {}, Blue[256] = {};
  // For ConvertNarrowRows16, when every channel fits 8 bits.
  bool Narrow16 = false;
  TNarrowChannels Narrow;
  uint32_t Shift = 0;
  std::vector<uint32_t> LookupTable;
  std::vector<uint32_t> CellPixels;
};

}  // namespace winsys
