// BMP (with run-length data), PNG and TGA: round trips, the PNG alpha and resolution rules, and
// hostile files that must raise "DIB is invalid" without reading or writing out of bounds (this
// suite also runs under AddressSanitizer).

#include <gtest/gtest.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/RgbaPng.h"
#include "platform/toolkit/Exceptions.h"

namespace {

// Builds a string of raw bytes from a list of values, for use as file headers and pixel data.
std::string Bytes(std::initializer_list<int> Values) {
  std::string out;
  for (int v : Values) out.push_back(static_cast<char>(v));
  return out;
}
// Le16 and Le32 write little-endian fields, as BMP and TGA headers store them.
std::string Le16(int V) { return Bytes({V & 0xFF, (V >> 8) & 0xFF}); }
std::string Le32(int64_t V) {
  return Bytes({int(V & 0xFF), int((V >> 8) & 0xFF), int((V >> 16) & 0xFF), int((V >> 24) & 0xFF)});
}

// A BMP with a 40-byte header, Palette entries and Pixels as given.
std::string Bmp(int32_t Width, int32_t Height, int Bits, int Compression, const std::string& Palette,
                const std::string& Pixels, int ColourCount = 0) {
  // The 14-byte file header has its size, reserved and pixel-offset fields all 0. The 40-byte
  // information header that follows has one plane, the given bit count and compression, the pixel
  // byte count as its image size, and ColourCount as the number of palette colours. So byte 14 is
  // the header size and bytes 34 to 37 are the image size, which the hostile cases below rely on.
  return "BM" + Le32(0) + Le32(0) + Le32(0) + Le32(40) + Le32(Width) + Le32(Height) + Le16(1) + Le16(Bits) +
         Le32(Compression) + Le32(static_cast<int64_t>(Pixels.size())) + Le32(0) + Le32(0) + Le32(ColourCount) +
         Le32(0) + Palette + Pixels;
}

std::string TempFile(const std::string& Name) { return testing::TempDir() + "/stervane_graphics_" + Name; }

void Load(TDIB& Surface, const std::string& Data) {
  std::istringstream stream(Data);
  Surface.LoadFromStream(stream);
}

// Each pixel gets a value from its position (x × 40 in bits 8–15, y × 70 in the low byte), so a
// swapped or flipped row would show. The bit count must also survive the round trip.
TEST(BmpFiles, RoundTripKeepsPixelsOfEveryDirectDepth) {
  for (int bits : {32, 24}) {
    SCOPED_TRACE(bits);
    TDIB surface(5, 3, bits);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) surface.PlotPixel(x, y, 0xFF000000u | uint32_t(x * 40) << 8 | uint32_t(y * 70));
    std::stringstream stream;
    surface.SaveToStream(stream);
    TDIB loaded;
    loaded.LoadFromStream(stream);
    ASSERT_EQ(loaded.Width(), 5);
    ASSERT_EQ(loaded.BitCount(), bits);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(loaded, x, y), PixelAt(surface, x, y));
  }
}

// Each 8-bit row of two pixels is padded to four bytes, hence eight pixel bytes for two rows;
// ColourAt returns the palette colour with alpha 0xFF.
TEST(BmpFiles, BottomUpRowsAreFlippedAndPalettesApply) {
  // 2 × 2, 8 bits, bottom row first: indices (1, 0) then (0, 1).
  const std::string palette = Bytes({0, 0, 0, 0, 0xFF, 0x80, 0x10, 0});
  const std::string pixels = Bytes({1, 0, 0, 0, 0, 1, 0, 0});
  TDIB surface;
  Load(surface, Bmp(2, 2, 8, 0, palette, pixels, 2));
  ASSERT_EQ(surface.BitCount(), 8);
  EXPECT_EQ(surface.ColourAt(1, 0), 0xFF1080FFu);  // top row comes from the last file row
  EXPECT_EQ(surface.ColourAt(0, 1), 0xFF1080FFu);
  EXPECT_EQ(surface.ColourAt(0, 0), 0xFF000000u);
}

// In the BMP header, compression 1 is run-length data for 8-bit pixels and 2 is run-length data
// for 4-bit pixels. The three palette entries map to the colours listed below.
TEST(BmpFiles, RunLengthDataDecodes) {
  const std::string palette = Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0});
  struct TCase {
    const char* Name;
    int Bits, Compression;
    std::string Data;
    std::vector<int> TopRow, BottomRow;  // palette indices of the decoded 4 × 2 image
  };
  const TCase cases[] = {
      {"8-bit runs and end of line", 8, 1, Bytes({3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1}), {2, 1, 2, 0}, {1, 1, 1, 0}},
      {"8-bit skip", 8, 1, Bytes({0, 2, 1, 1, 1, 2, 0, 1}), {0, 2, 0, 0}, {0, 0, 0, 0}},
      {"4-bit alternating nibbles", 4, 2, Bytes({4, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}), {2, 1, 2, 0}, {1, 2, 1, 2}},
  };
  const uint32_t colours[3] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDIB surface;
    Load(surface, Bmp(4, 2, c.Bits, c.Compression, palette, c.Data, 3));
    ASSERT_EQ(surface.Width(), 4);
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(surface.ColourAt(x, 0), colours[c.TopRow[x]]) << x;
      EXPECT_EQ(surface.ColourAt(x, 1), colours[c.BottomRow[x]]) << x;
    }
    std::stringstream saved;
    surface.SaveToStream(saved);  // the run-length data is written back as read
    // find searches the whole saved stream, so the run-length bytes only need to appear somewhere
    // in it, not at a given offset.
    EXPECT_NE(saved.str().find(c.Data), std::string::npos);
  }
}

// Each case must throw EInvalidGraphic with the text "DIB is invalid"; any other exception type
// escapes the catch and fails the test.
TEST(BmpFiles, HostileFilesRaiseDIBIsInvalid) {
  const std::string full = Bmp(4, 4, 32, 0, "", std::string(64, '\x7F'));
  struct TCase {
    const char* Name;
    std::string Data;
  };
  std::string badHeaderSize = full;
  badHeaderSize[14] = 41;
  // This is 8-bit run-length data with 1024 palette bytes and no pixel bytes; the image size field
  // at offset 34 then claims 0x7FFFFFFF bytes that the file does not hold.
  std::string hugeRunLength = Bmp(4, 4, 8, 1, std::string(1024, '\0'), "");
  hugeRunLength.replace(34, 4, Le32(0x7FFFFFFF));
  // The short palette declares 256 colours, which need 1024 bytes at four per entry, but supplies
  // only 100. Huge dimensions give 16 pixel bytes for a 2^20 × 2^20 image.
  const TCase cases[] = {
      {"empty", ""},
      {"not BM", "BX" + full.substr(2)},
      {"truncated file header", full.substr(0, 10)},
      {"header size 41", badHeaderSize},
      {"truncated information header", full.substr(0, 30)},
      {"short pixel data", full.substr(0, full.size() - 1)},
      {"huge dimensions", Bmp(1 << 20, 1 << 20, 32, 0, "", std::string(16, '\0'))},
      {"sides whose byte count overflows 64 bits", Bmp(0x7FFFFFFF, -0x7FFFFFFF, 32, 0, "", "")},
      {"negative width", Bmp(-4, 4, 32, 0, "", std::string(64, '\0'))},
      {"zero height", Bmp(4, 0, 32, 0, "", "")},
      {"bit count 7", Bmp(4, 4, 7, 0, "", std::string(64, '\0'))},
      {"run length on 24 bits", Bmp(4, 4, 24, 1, "", std::string(64, '\0'))},
      {"run-length size beyond the file", hugeRunLength},
      {"short palette", Bmp(4, 4, 8, 0, std::string(100, '\0'), "", 256)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starting from a non-empty 2 × 2 surface gives the later width check a size that a failed
    // load could lose.
    TDIB surface(2, 2);
    try {
      Load(surface, c.Data);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& error) {
      EXPECT_STREQ(error.what(), "DIB is invalid");
    }
    EXPECT_EQ(surface.Width(), 2);  // a failed load leaves the surface as it was
  }
}

TEST(BmpFiles, RunLengthRunsPastTheImageStayInside) {
  // Runs and skips that point far outside a 2 × 2 image.
  const std::string data = Bytes({255, 1, 0, 2, 200, 200, 255, 1, 0, 0, 255, 1, 0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 1});
  TDIB surface;
  Load(surface, Bmp(2, 2, 8, 1, Bytes({0, 0, 0, 0, 9, 9, 9, 0}), data, 2));
  // Only (0, 1) is checked against palette index 1; any write outside the four pixels would show
  // under AddressSanitizer, where the suite runs.
  EXPECT_EQ(surface.ColourAt(0, 1), 0xFF090909u);
}

TEST(BmpFiles, RunLengthCountsPastTwoGigapixelsStayInTheRow) {
  // Runs of 255 pixels on a one-pixel row add up to more than 2^31 − 1.
  const size_t runs = INT32_MAX / 255 + 1;
  std::string data(2 * runs, '\xFF');
  // Each byte pair is a count of 255 (0xFF) followed by palette index 1, whose colour is 0x090909.
  for (size_t i = 1; i < data.size(); i += 2) data[i] = 1;
  TDIB surface;
  Load(surface, Bmp(1, 1, 8, 1, Bytes({0, 0, 0, 0, 9, 9, 9, 0}), data, 2));
  EXPECT_EQ(surface.ColourAt(0, 0), 0xFF090909u);
}

// An 8-bit RGBA PNG of the given straight-alpha pixels (R, G, B, A bytes).
std::string RgbaPng(uint32_t Width, uint32_t Height, const std::vector<uint8_t>& Pixels) {
  // Uses libpng's simplified write API twice. With a null buffer the first call only reports the
  // size needed; the second writes into a string of that size. The string is then cut to the size
  // the second call leaves.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = Width;
  image.height = Height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, Pixels.data(), 0, nullptr));
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, Pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

std::string Be32(uint32_t V) {
  return Bytes({int(V >> 24), int((V >> 16) & 0xFF), int((V >> 8) & 0xFF), int(V & 0xFF)});
}

std::string PngChunk(const std::string& Type, const std::string& Data) {
  const std::string body = Type + Data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return Be32(static_cast<uint32_t>(Data.size())) + body + Be32(static_cast<uint32_t>(crc));
}

// The signature and the header chunk of an 8-bit RGBA image.
std::string PngHeader(uint32_t Width, uint32_t Height) {
  // The header data holds bit depth 8 and colour type 6 (RGBA), followed by default compression,
  // default filtering and no interlace.
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", Be32(Width) + Be32(Height) + Bytes({8, 6, 0, 0, 0}));
}

std::string Deflated(const std::string& Data) {
  // compressBound gives a buffer large enough for any input, and compress then sets size to the
  // bytes it used.
  uLongf size = compressBound(static_cast<uLong>(Data.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Data.data()),
                     static_cast<uLong>(Data.size())),
            Z_OK);
  out.resize(size);
  return out;
}

TEST(PngFiles, RgbaLoadsAs32BitPremultipliedUnlessAskedNot) {
  const std::string png = RgbaPng(2, 1, {0xFF, 0x80, 0x00, 0x80, 0x10, 0x20, 0x30, 0xFF});
  for (bool premultiplied : {true, false}) {
    SCOPED_TRACE(premultiplied);
    TDIB surface;
    surface.SetPremultiplied(premultiplied);
    std::istringstream stream(png);
    surface.LoadPNG(stream);
    ASSERT_EQ(surface.BitCount(), 32);
    // The first pixel has straight alpha 0x80. Premultiplied, red becomes 255 × 128 / 255 = 0x80
    // and green 0x80 × 128 / 255 ≈ 0x40, giving 0x80804000; without premultiplying it stays
    // 0x80FF8000. The opaque second pixel is the same either way.
    EXPECT_EQ(PixelAt(surface, 0, 0), premultiplied ? 0x80804000u : 0x80FF8000u);
    EXPECT_EQ(PixelAt(surface, 1, 0), 0xFF102030u);
    EXPECT_EQ(surface.PPI(), 96);  // no resolution chunk
  }
}

TEST(PngFiles, SavedAsRgbWithResolutionNeverBelow96) {
  TDIB surface(3, 2);
  Fill(surface, 0xFF204080);
  // A surface with alpha saved by SaveToFile comes back as 24-bit with its 144 PPI kept, while a
  // file written at 72 PPI reads back as 96.
  surface.SetPPI(144);
  const std::string file = TempFile("rgb.png");
  surface.SaveToFile(file);
  TDIB loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.BitCount(), 24);  // alpha dropped
  EXPECT_EQ(loaded.PPI(), 144);
  EXPECT_EQ(PixelAt(loaded, 2, 1), 0x204080u);
  TDIB low(1, 1);
  low.SetPPI(72);
  low.SaveToFile(file, true);
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.PPI(), 96);
}

TEST(PngFiles, RgbaFilesKeepAlphaThroughARoundTrip) {
  // Opaque, half, faint and clear pixels, premultiplied as surfaces hold them.
  const uint32_t pixels[] = {0xFF204080, 0x80402010, 0x10080402, 0x00000000};
  TDIB surface(4, 1);
  for (int32_t x = 0; x < 4; ++x) surface.PlotPixel(x, 0, pixels[x]);
  const std::string file = TempFile("rgba.png");
  SaveRgbaPng(surface, file);
  TDIB loaded;
  loaded.LoadFromFile(file);
  ASSERT_EQ(loaded.BitCount(), 32);
  for (int32_t x = 0; x < 4; ++x) {
    SCOPED_TRACE(x);
    // PNG stores straight alpha, so premultiplied values are divided out when saved and multiplied
    // back when loaded, and each channel may drift by 1 through rounding.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(Channel(PixelAt(loaded, x, 0), k), Channel(pixels[x], k), 1);
  }
  // SaveRgbaPng refuses a 24-bit surface by throwing.
  EXPECT_THROW(SaveRgbaPng(TDIB(2, 2, 24), file), Exception);
}

TEST(PngFiles, HostilePngsRaiseDIBIsInvalid) {
  TDIB surface(4, 4);
  const std::string file = TempFile("good.png");
  surface.SaveToFile(file);
  std::ifstream in(file, std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string hugeWidth = good;
  // Byte 16 is the IHDR width: it comes after 8 signature bytes and the chunk's 4-byte length and
  // 4-byte type.
  hugeWidth.replace(16, 4, Bytes({0x00, 0x10, 0x00, 0x00}));  // IHDR width 1048576 (CRC now wrong too)
  // A header asking for 8192 × 8192 RGBA with almost no data behind it: refused before allocating.
  const std::string unbacked = PngHeader(8192, 8192) + PngChunk("IDAT", Deflated(std::string(100, '\0'))) +
                               PngChunk("IEND", "");
  // The inputs are an empty string, a file cut to 40 bytes, a file missing its last 20 bytes, the
  // too-wide header, a signature followed by junk, and the unbacked header. After each one the
  // surface must keep width 4.
  for (const std::string& data : {std::string(), good.substr(0, 40), good.substr(0, good.size() - 20), hugeWidth,
                                  std::string("\x89PNG\r\n\x1a\n") + std::string(30, 'x'), unbacked}) {
    SCOPED_TRACE(data.size());
    std::istringstream stream(data);
    EXPECT_THROW(surface.LoadPNG(stream), EInvalidGraphic);
    EXPECT_EQ(surface.Width(), 4);
  }
}

TEST(TgaFiles, TrueColourRowsLoadBottomFirst) {
  // The 18-byte TGA header gives image type 2 (uncompressed true colour), a 2 × 2 size, 32 bits
  // and descriptor 0, so rows run bottom first. Le32 writes each pixel as B, G, R, A bytes.
  const std::string header = Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + Le16(2) + Le16(2) + Bytes({32, 0});
  const std::string rows = Le32(0xFF0000FF) + Le32(0xFF00FF00) + Le32(0xFFFF0000) + Le32(0xFFFFFFFF);
  std::istringstream stream(header + rows);
  TDIB surface;
  surface.LoadTGA(stream);
  ASSERT_EQ(surface.BitCount(), 32);
  EXPECT_EQ(PixelAt(surface, 0, 1), 0xFF0000FFu);  // the first file row is the bottom row
  EXPECT_EQ(PixelAt(surface, 1, 0), 0xFFFFFFFFu);
  // Ten of the sixteen pixel bytes are not enough, and the load must raise EInvalidGraphic.
  std::istringstream shortData(header + rows.substr(0, 10));
  EXPECT_THROW(surface.LoadTGA(shortData), EInvalidGraphic);
}

TEST(TgaFiles, DeclaredSizesTheFileCannotBackAreRefused) {
  // A bare header of any type: uncompressed, no image data, run-length true colour.
  for (int type : {2, 0, 10}) {
    for (int side : {8192, 65535}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(side));
      std::istringstream header(Bytes({0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + Le16(side) + Le16(side) +
                                Bytes({32, 0}));
      TDIB surface(3, 3);
      EXPECT_THROW(surface.LoadTGA(header), EInvalidGraphic);
      EXPECT_EQ(surface.Width(), 3);
    }
  }
  // Run-length data of two bytes can stand for the 16 pixels of a 4 × 4 image; they stay unset.
  std::istringstream small(Bytes({0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + Le16(4) + Le16(4) + Bytes({32, 0, 0x8F, 0}));
  TDIB surface;
  surface.LoadTGA(small);
  // Unlike the bare headers above, this one has data behind it, so it loads and takes the declared
  // width of 4.
  EXPECT_EQ(surface.Width(), 4);
}

TEST(ImageFiles, ClipboardFormatIsTheStreamFormWithoutItsFileHeader) {
  TDIB surface(3, 2);
  Fill(surface, 0xFF405060);
  // The clipboard form is a packed DIB. Its first byte is the low byte of the 40-byte information
  // header's size field, and a copy cut to 20 bytes is too short to load.
  const std::vector<uint8_t> packed = surface.SaveToClipboardFormat();
  ASSERT_GE(packed.size(), 40u);
  EXPECT_EQ(packed[0], 40);  // starts with the information header
  TDIB loaded;
  loaded.LoadFromClipboardFormat(packed);
  EXPECT_EQ(PixelAt(loaded, 2, 1), 0xFF405060u);
  EXPECT_THROW(loaded.LoadFromClipboardFormat(std::vector<uint8_t>(packed.begin(), packed.begin() + 20)),
               EInvalidGraphic);
}

TEST(WebPFiles, LoadAs32BitPremultipliedUnlessAskedNot) {
  // Lossless, so the pixels come back exactly: B, G, R, A bytes.
  const uint8_t pixels[] = {0x00, 0x80, 0xFF, 0x80, 0x30, 0x20, 0x10, 0xFF};
  uint8_t* encoded = nullptr;
  // The stride is 8 bytes, two pixels of four bytes each; the encoded buffer is written to a file
  // and then released with WebPFree.
  const size_t size = WebPEncodeLosslessBGRA(pixels, 2, 1, 8, &encoded);
  ASSERT_GT(size, 0u);
  const std::string file = TempFile("picture.webp");
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
  WebPFree(encoded);
  for (bool premultiplied : {true, false}) {
    SCOPED_TRACE(premultiplied);
    // Starting from a 5 × 5 24-bit surface shows that loading replaces both the size and the bit
    // count. The pixels match those of the PNG test, so the expected values are the same.
    TDIB surface(5, 5, 24);
    surface.SetPremultiplied(premultiplied);
    surface.LoadFromFile(file);
    ASSERT_EQ(surface.BitCount(), 32);
    ASSERT_EQ(surface.Width(), 2);
    EXPECT_EQ(PixelAt(surface, 0, 0), premultiplied ? 0x80804000u : 0x80FF8000u);
    EXPECT_EQ(PixelAt(surface, 1, 0), 0xFF102030u);
  }
}

TEST(WebPFiles, MissingOrDamagedFilesReportCouldNotOpen) {
  const std::string damaged = TempFile("damaged.webp");
  // A lossless header claiming a 16384 × 16384 image, then nothing.
  std::ofstream(damaged, std::ios::binary) << std::string("RIFF\x1a\0\0\0WEBPVP8L\x0d\0\0\0\x2f\xff\xff\xff\x0f", 25);
  // The missing path and the damaged file must both give the message "Could not open: " followed
  // by the path, caught as Exception, and both must leave the 3 × 3 surface unchanged.
  for (const std::string& file : {std::string("/nowhere/picture.webp"), damaged}) {
    SCOPED_TRACE(file);
    TDIB surface(3, 3);
    try {
      surface.LoadFromFile(file);
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.what(), "Could not open: " + file);
    }
    EXPECT_EQ(surface.Width(), 3);
  }
}

}  // namespace
