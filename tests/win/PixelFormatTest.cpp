// The copy-out into X visuals without a server: known colours become the pixel values each visual
// expects, in its bits per pixel, byte order and row padding.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/x11/X11PixelFormat.h"

namespace {

using winsys::TPixelFormat;
using winsys::TVisualFacts;
using TKind = TVisualFacts::TKind;

// The pixel values of a converted row of `width`, read back in the visual's byte order; of a
// mask visual only the bits of its depth (the server ignores the rest).
std::vector<uint32_t> Pixels(const TPixelFormat& format, const std::vector<uint8_t>& bytes, int32_t width) {
  const int bytesPerPixel = format.Facts().BitsPerPixel / 8;
  std::vector<uint32_t> pixels;
  for (int32_t x = 0; x < width; ++x) {
    uint32_t value = 0;
    for (int byte = 0; byte < bytesPerPixel; ++byte) {
      const uint32_t part = bytes[size_t(x) * bytesPerPixel + byte];
      value |= format.Facts().MostSignificantFirst ? part << (8 * (bytesPerPixel - 1 - byte)) : part << (8 * byte);
    }
    const TVisualFacts& facts = format.Facts();
    if (facts.Kind == TKind::Masks) value &= facts.RedMask | facts.GreenMask | facts.BlueMask;
    pixels.push_back(value);
  }
  return pixels;
}

TEST(PixelFormat, MaskVisualsTakeEachChannelRoundedToItsWidth) {
  // Opaque white, black, pure red, green and blue, a mid grey, and an orange whose channels
  // round differently at 5, 6 and 10 bits; the alpha byte is never shown.
  const std::vector<uint32_t> colours = {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080, 0xFFF08419};
  struct TCase {
    const char* Name;
    TVisualFacts Facts;
    std::vector<uint32_t> Expected;
  };
  const TCase cases[] = {
      {"24-bit colour, LSB first",
       {TKind::Masks, 24, 32, 32, false, 0xFF0000, 0xFF00, 0xFF},
       {0xFFFFFF, 0, 0xFF0000, 0xFF00, 0xFF, 0x808080, 0xF08419}},
      {"24-bit colour, MSB first",
       {TKind::Masks, 24, 32, 32, true, 0xFF0000, 0xFF00, 0xFF},
       {0xFFFFFF, 0, 0xFF0000, 0xFF00, 0xFF, 0x808080, 0xF08419}},
      {"24-bit colour packed in three bytes",
       {TKind::Masks, 24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF},
       {0xFFFFFF, 0, 0xFF0000, 0xFF00, 0xFF, 0x808080, 0xF08419}},
      {"blue first",
       {TKind::Masks, 24, 32, 32, false, 0xFF, 0xFF00, 0xFF0000},
       {0xFFFFFF, 0, 0xFF, 0xFF00, 0xFF0000, 0x808080, 0x1984F0}},
      // 0xF0 -> 29, 0x84 -> 16 (5 bits) or 33 (6 bits), 0x19 -> 3.
      {"16-bit 5-6-5", {TKind::Masks, 16, 16, 32, false, 0xF800, 0x7E0, 0x1F},
       {0xFFFF, 0, 0xF800, 0x7E0, 0x1F, 16u << 11 | 32u << 5 | 16u, 29u << 11 | 33u << 5 | 3u}},
      {"16-bit 5-6-5, MSB first", {TKind::Masks, 16, 16, 32, true, 0xF800, 0x7E0, 0x1F},
       {0xFFFF, 0, 0xF800, 0x7E0, 0x1F, 16u << 11 | 32u << 5 | 16u, 29u << 11 | 33u << 5 | 3u}},
      {"15-bit 5-5-5", {TKind::Masks, 15, 16, 32, false, 0x7C00, 0x3E0, 0x1F},
       {0x7FFF, 0, 0x7C00, 0x3E0, 0x1F, 16u << 10 | 16u << 5 | 16u, 29u << 10 | 16u << 5 | 3u}},
      // 0x80 -> 514, 0xF0 -> 963, 0x84 -> 530, 0x19 -> 100.
      {"30-bit 10-10-10", {TKind::Masks, 30, 32, 32, false, 0x3FF00000, 0xFFC00, 0x3FF},
       {0x3FFFFFFF, 0, 0x3FF00000, 0xFFC00, 0x3FF, 514u << 20 | 514u << 10 | 514u, 963u << 20 | 530u << 10 | 100u}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const TPixelFormat format(test.Facts);
    std::vector<uint8_t> bytes(format.RowBytes(int32_t(colours.size())));
    format.Convert(colours.data(), colours.size(), int32_t(colours.size()), 1, bytes.data());
    EXPECT_EQ(Pixels(format, bytes, int32_t(colours.size())), test.Expected);
    const uint32_t depthBits = test.Facts.RedMask | test.Facts.GreenMask | test.Facts.BlueMask;
    for (size_t index = 0; index < colours.size(); ++index)
      EXPECT_EQ(format.PixelOf(colours[index]) & depthBits, test.Expected[index]);
  }
}

TEST(PixelFormat, LongSixteenBitRowsGiveEachPixelItsOwnValue) {
  // Every value of every channel, in a row long enough for the blocks the rows go through and a
  // tail after them.
  std::vector<uint32_t> colours;
  for (uint32_t i = 0; i < 261; ++i) colours.push_back(0xFF000000 | (i % 256) << 16 | (i * 7 % 256) << 8 | (i * 13 + 5) % 256);
  const TVisualFacts cases[] = {{TKind::Masks, 16, 16, 32, false, 0xF800, 0x7E0, 0x1F},
                                {TKind::Masks, 16, 16, 32, true, 0xF800, 0x7E0, 0x1F},
                                {TKind::Masks, 15, 16, 32, false, 0x7C00, 0x3E0, 0x1F},
                                {TKind::Masks, 16, 16, 32, false, 0x1F, 0x7E0, 0xF800}};
  for (const TVisualFacts& facts : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << int(facts.Depth) << ", red mask " << facts.RedMask
                                    << (facts.MostSignificantFirst ? ", MSB first" : ""));
    const TPixelFormat format(facts);
    const auto width = int32_t(colours.size());
    std::vector<uint8_t> bytes(format.RowBytes(width));
    format.Convert(colours.data(), colours.size(), width, 1, bytes.data());
    const std::vector<uint32_t> pixels = Pixels(format, bytes, width);
    for (size_t x = 0; x < colours.size(); ++x)
      ASSERT_EQ(pixels[x], format.PixelOf(colours[x]) & 0xFFFF) << "pixel " << x;
  }
}

TEST(PixelFormat, TenBitChannelsReadBackAsTheEightBitOnes) {
  const TPixelFormat format(TVisualFacts{TKind::Masks, 30, 32, 32, false, 0x3FF00000, 0xFFC00, 0x3FF});
  for (uint32_t value = 0; value < 256; ++value) {
    const uint32_t wide = format.PixelOf(0xFF000000 | value << 16) >> 20;
    EXPECT_EQ((wide * 255 + 511) / 1023, value);
  }
}

TEST(PixelFormat, RowsArePaddedToTheScanlinePadAndRowsFollowTheSourceStride) {
  // Three pixels of 16 bits pad to 8 bytes; the source rows are 5 pixels apart.
  const TPixelFormat format(TVisualFacts{TKind::Masks, 16, 16, 32, false, 0xF800, 0x7E0, 0x1F});
  EXPECT_EQ(format.RowBytes(3), 8u);
  EXPECT_EQ(format.RowBytes(4), 8u);
  EXPECT_EQ(TPixelFormat(TVisualFacts{TKind::Masks, 24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF}).RowBytes(3), 12u);
  EXPECT_EQ(TPixelFormat(TVisualFacts{TKind::Masks, 24, 24, 32, false, 0xFF0000, 0xFF00, 0xFF}).RowBytes(5), 16u);
  const std::vector<uint32_t> source = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xDEADBEEF, 0xDEADBEEF,
                                        0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xDEADBEEF, 0xDEADBEEF};
  std::vector<uint8_t> bytes(16, 0xAA);
  format.Convert(source.data(), 5, 3, 2, bytes.data());
  EXPECT_EQ(Pixels(format, bytes, 3), (std::vector<uint32_t>{0xF800, 0x7E0, 0x1F}));
  EXPECT_EQ(Pixels(format, std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), 3),
            (std::vector<uint32_t>{0xFFFF, 0, 0xF800}));
}

TEST(PixelFormat, PseudoColourShowsTheNearestCellOfASixLevelCube) {
  const TVisualFacts facts{TKind::Cube, 8, 8, 32, false, 0, 0, 0};
  EXPECT_EQ(TPixelFormat::MostLevels(facts), 6u);
  TPixelFormat format = TPixelFormat::Indexed(facts, 6);
  ASSERT_EQ(format.Cells(), 216u);
  EXPECT_EQ(format.CellColour(0), 0x000000u);
  EXPECT_EQ(format.CellColour(215), 0xFFFFFFu);
  EXPECT_EQ(format.CellColour(5 * 36 + 3 * 6 + 1), 0xFF9933u);
  // The colormap hands out pixels of its own choosing: cell c has pixel 255 - c.
  std::vector<uint32_t> pixels(216);
  for (uint32_t cell = 0; cell < 216; ++cell) pixels[cell] = 255 - cell;
  format.SetCellPixels(pixels);
  struct TCase {
    uint32_t Colour;
    uint32_t Cell;
  };
  // 0x19 (25) is nearer level 0 (0), 0x1A (26) nearer level 1 (51); 0x84 (132) nearer 153.
  const TCase cases[] = {{0xFF000000, 0}, {0xFFFFFFFF, 215}, {0xFFFF9933, 5 * 36 + 3 * 6 + 1},
                         {0xFF191919, 0}, {0xFF1A1A1A, 36 + 6 + 1}, {0xFFF08419, 5 * 36 + 3 * 6 + 0}};
  std::vector<uint32_t> colours;
  for (const TCase& test : cases) colours.push_back(test.Colour);
  std::vector<uint8_t> bytes(format.RowBytes(int32_t(colours.size())));
  format.Convert(colours.data(), colours.size(), int32_t(colours.size()), 1, bytes.data());
  for (size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(bytes[index], 255 - cases[index].Cell);
    EXPECT_EQ(format.PixelOf(cases[index].Colour), 255 - cases[index].Cell);
  }
}

TEST(PixelFormat, GreyVisualsShowTheLuminanceOnARamp) {
  const TVisualFacts facts{TKind::Grey, 8, 8, 32, false, 0, 0, 0};
  EXPECT_EQ(TPixelFormat::MostLevels(facts), 64u);
  TPixelFormat format = TPixelFormat::Indexed(facts, 64);
  ASSERT_EQ(format.Cells(), 64u);
  std::vector<uint32_t> pixels(64);
  for (uint32_t cell = 0; cell < 64; ++cell) pixels[cell] = cell * 4;  // a ramp of pixel values
  format.SetCellPixels(pixels);
  EXPECT_EQ(format.PixelOf(0xFF000000), 0u);
  EXPECT_EQ(format.PixelOf(0xFFFFFFFF), 63u * 4);
  // Green weighs most, blue least: pure green is brighter than pure red, red than blue.
  const uint32_t red = format.PixelOf(0xFFFF0000), green = format.PixelOf(0xFF00FF00), blue = format.PixelOf(0xFF0000FF);
  EXPECT_GT(green, red);
  EXPECT_GT(red, blue);
  // A grey shows its nearest level: 0x80 is cell 32 of 64, which shows 32 * 255 / 63 = 130.
  EXPECT_EQ(format.PixelOf(0xFF808080), 32u * 4);
  EXPECT_EQ(format.CellColour(32), 0x828282u);
}

}  // namespace
