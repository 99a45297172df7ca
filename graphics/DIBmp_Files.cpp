// Loading and saving surfaces: the BMP stream form (with run-length data), TGA, and the choice of
// reader by file name. Every read is checked against what the stream still holds, so a hostile
// file raises "DIB is invalid" instead of reading past its end or allocating what it claims.

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "graphics/DIBmp.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/ImageCodecs.h"

namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic("DIB is invalid"); }

// A Count of 0 or below reads nothing; a short read raises the invalid-graphic error.
void ReadExactly(std::istream& Stream, void* Buffer, std::streamsize Count) {
  if (Count <= 0) return;
  if (!Stream.read(static_cast<char*>(Buffer), Count) || Stream.gcount() != Count) Invalid();
}

// Bytes left in the stream, or −1 when it cannot tell.
int64_t Remaining(std::istream& Stream) {
  // The position is restored after measuring, and a stream that cannot report positions gives −1.
  const std::streampos here = Stream.tellg();
  if (here < 0) return -1;
  Stream.seekg(0, std::ios::end);
  const std::streampos end = Stream.tellg();
  Stream.seekg(here);
  return end < 0 ? -1 : static_cast<int64_t>(end - here);
}

void NeedBytes(std::istream& Stream, int64_t Count) {
  const int64_t left = Remaining(Stream);
  // When the size is unknown nothing is checked here, and ReadExactly still catches a stream that
  // ends early.
  if (left >= 0 && Count > left) Invalid();
}

// Both helpers read little-endian values.
uint16_t U16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
uint32_t U32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24); }

// One run-length packet of a TGA file stands for at most this many pixels.
constexpr int64_t MaxTgaRunPixels = 128;

int32_t MaskBits(uint32_t Mask) { return std::popcount(Mask); }

// Returns the last extension with its dot, upper-cased, or empty when the last dot lies in a
// directory name: "a/pic.Bmp" gives ".BMP" and "dir.v2/file" gives "".
std::string UpperExtension(const std::string& FileName) {
  const size_t dot = FileName.find_last_of('.');
  const size_t slash = FileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = FileName.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

void TDIB::ReadBMP(std::istream& Stream) {
  uint8_t file[14];
  // 19778 is the little-endian value of the bytes 'B', 'M' that SaveToStream writes. The other
  // twelve header bytes are ignored.
  if (!Stream.read(reinterpret_cast<char*>(file), 14) || U16(file) != 19778) Invalid();
  uint8_t info[40] = {};
  ReadExactly(Stream, info, 4);
  const uint32_t infoSize = U32(info);
  int32_t width, height, bits;
  uint32_t compression = 0, imageSize = 0, colourCount = 0;
  // A 12-byte header holds 16-bit signed sizes. A 40-byte header holds 32-bit sizes plus
  // compression, data size and colour count. Any other header size is refused.
  const bool core = infoSize == 12;
  if (core) {
    ReadExactly(Stream, info + 4, 8);
    width = static_cast<int16_t>(U16(info + 4));
    height = static_cast<int16_t>(U16(info + 6));
    bits = U16(info + 10);
  } else if (infoSize == 40) {
    ReadExactly(Stream, info + 4, 36);
    width = static_cast<int32_t>(U32(info + 4));
    height = static_cast<int32_t>(U32(info + 8));
    bits = U16(info + 14);
    compression = U32(info + 16);
    imageSize = U32(info + 20);
    colourCount = U32(info + 32);
  } else {
    Invalid();
  }
  const bool topDown = height < 0;
  // INT32_MIN is refused because std::abs could not negate it.
  if (width < 1 || height == 0 || height == INT32_MIN) Invalid();
  height = std::abs(height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Invalid();
  // Run-length data is accepted only as 8-bit with compression 1 or 4-bit with compression 2.
  // Compression 3 requires three channel masks.
  const bool runLength = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
  if (compression > 3 || (compression == 3 && bits != 16 && bits != 32) ||
      ((compression == 1 || compression == 2) && !runLength))
    Invalid();
  TChannelMasks masks = TChannelMasks::FromCounts(8, 8, 8);
  if (bits == 16) masks = TChannelMasks::FromCounts(5, 5, 5);
  if (compression == 3) {
    uint8_t raw[12];
    ReadExactly(Stream, raw, 12);
    const int32_t r = MaskBits(U32(raw)), g = MaskBits(U32(raw + 4)), b = MaskBits(U32(raw + 8));
    // Only the set-bit count of each mask is kept, each between 1 and 8, and FromCounts rebuilds
    // the masks from those counts.
    if (r < 1 || g < 1 || b < 1 || r > 8 || g > 8 || b > 8) Invalid();
    masks = TChannelMasks::FromCounts(r, g, b);
  }
  // Paletted files with count 0 get the full 1 << bits entries, while deeper files with count 0
  // read no table. Counts above 256 are cut to 256.
  if (colourCount == 0 && bits <= 8) colourCount = 1u << bits;
  colourCount = std::min<uint32_t>(colourCount, 256);
  uint32_t palette[256] = {};
  const int entry = core ? 3 : 4;
  std::vector<uint8_t> table(static_cast<size_t>(colourCount) * entry);
  ReadExactly(Stream, table.data(), static_cast<std::streamsize>(table.size()));
  for (uint32_t i = 0; i < colourCount; ++i) {
    const uint8_t* p = &table[static_cast<size_t>(i) * entry];
    // File entries are ordered blue, green, red; this packs them as 0x00RRGGBB.
    palette[i] = p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
  }
  const int64_t stride = DIBStride(width, bits);
  const int64_t bytes = DIBImageBytes(width, height, bits);
  if (bytes < 0) Invalid();
  // This is checked before Make, so the allocation never exceeds what a stream of known size can
  // supply.
  NeedBytes(Stream, runLength ? imageSize : bytes);
  TDIBSharedImage* image = TDIBSharedImage::Make(width, height, bits, masks, true);
  // The guard releases the image if any later read throws; release() hands it on to AttachImage.
  std::unique_ptr<TDIBSharedImage, void (*)(TDIBSharedImage*)> guard(image, [](TDIBSharedImage* I) { I->Release(); });
  std::memcpy(image->Palette, palette, sizeof palette);
  if (runLength) {
    image->CompressedData.resize(imageSize);
    ReadExactly(Stream, image->CompressedData.data(), imageSize);
    image->Compression = static_cast<int32_t>(compression);
    // The decoded pixels are kept beside the run-length data: drawing reads them, saving writes
    // the data as read, and MakeUnique drops the data.
    std::vector<uint8_t> data = image->CompressedData;
    // The flags are set before Decompress and again after it. Whatever Decompress leaves in them,
    // the image ends up marked compressed and holding the data as read.
    image->Compressed = true;
    image->Decompress();
    image->CompressedData = std::move(data);
    image->Compression = static_cast<int32_t>(compression);
    image->Compressed = true;
  } else if (topDown) {
    ReadExactly(Stream, image->Bits, bytes);
  } else {
    // Bottom-up files store the lowest row first, so rows are filled from the last one to keep row
    // 0 at the top.
    for (int32_t y = height - 1; y >= 0; --y) ReadExactly(Stream, image->Bits + y * stride, stride);
  }
  image->WriteInfoBlock();
  AttachImage(guard.release());
}

void TDIB::LoadFromStream(std::istream& Stream) { ReadBMP(Stream); }

void TDIB::SaveToStream(std::ostream& Stream) const {
  FImage->WriteInfoBlock();
  const std::vector<uint8_t>& info = FImage->InfoBlock;
  const int64_t rowBytes = DIBStride(FWidth, FBitsPerPixel);
  // A compressed image writes its stored run-length data unchanged.
  const int64_t imageSize =
      FImage->Compressed ? static_cast<int64_t>(FImage->CompressedData.size()) : (GetEmpty() ? 0 : rowBytes * FHeight);
  // Bytes 2–5 hold the total size and bytes 10–13 the pixel offset; bytes 6–9 stay zero.
  uint8_t file[14] = {'B', 'M'};
  const uint32_t total = static_cast<uint32_t>(14 + info.size() + imageSize);
  const uint32_t offset = static_cast<uint32_t>(14 + info.size());
  std::memcpy(file + 2, &total, 4);
  std::memcpy(file + 10, &offset, 4);
  Stream.write(reinterpret_cast<const char*>(file), 14);
  Stream.write(reinterpret_cast<const char*>(info.data()), static_cast<std::streamsize>(info.size()));
  if (FImage->Compressed) {
    Stream.write(reinterpret_cast<const char*>(FImage->CompressedData.data()), imageSize);
  } else if (!GetEmpty()) {
    for (int32_t y = 0; y < FHeight; ++y)
      Stream.write(reinterpret_cast<const char*>(FImage->Bits + y * FStride64), rowBytes);
  }
}

void TDIB::LoadFromClipboardFormat(const std::vector<uint8_t>& Data) {
  // Clipboard data lacks the 14-byte file header, so a dummy one with the signature is prepended.
  // That is enough because ReadBMP checks only the signature.
  std::string file = "BM" + std::string(12, '\0');
  file.append(Data.begin(), Data.end());
  std::istringstream stream(file);
  ReadBMP(stream);
}

std::vector<uint8_t> TDIB::SaveToClipboardFormat() const {
  std::ostringstream stream;
  SaveToStream(stream);
  const std::string file = stream.str();
  // Drops the 14-byte file header, the inverse of LoadFromClipboardFormat.
  return std::vector<uint8_t>(file.begin() + 14, file.end());
}

void TDIB::LoadTGA(std::istream& Stream) {
  uint8_t header[18];
  ReadExactly(Stream, header, 18);
  const int type = header[2];
  // Type, 16-bit width and height, and bit depth sit at offsets 2, 12, 14 and 16 of the 18-byte
  // header.
  const int32_t width = U16(header + 12), height = U16(header + 14), bits = header[16];
  if (width < 1 || height < 1) Invalid();
  // 15- and 16-bit pixels take 2 bytes, 24-bit take 3, 32-bit take 4 and anything else 1. 15-bit
  // pixels get a 16-bit surface.
  const int bytes = bits == 15 || bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 1;
  const int32_t surfaceBits = bits == 15 ? 16 : bytes * 8;
  // The image identification field and any colour map precede the pixels.
  const int64_t skip = header[0] + int64_t(U16(header + 5)) * ((header[7] + 7) / 8) * (header[1] != 0);
  // Uncompressed pixels must all be there; the other types are held to what a run-length packet
  // of the rest could stand for, so a bare header cannot claim a huge surface.
  const int64_t pixels = int64_t(width) * height;
  // Example: identification length 0 and a map of 256 24-bit entries skip 768 bytes. A 1000×1000
  // image of a type other than 2 then needs at least 7813 more bytes.
  NeedBytes(Stream, skip + (type == 2 ? pixels * bytes : (pixels + MaxTgaRunPixels - 1) / MaxTgaRunPixels));
  std::vector<uint8_t> ignored(static_cast<size_t>(skip));
  ReadExactly(Stream, ignored.data(), skip);
  TDIBSharedImage* image = TDIBSharedImage::Make(width, height, surfaceBits, TChannelMasks::FromCounts(8, 8, 8), true);
  std::unique_ptr<TDIBSharedImage, void (*)(TDIBSharedImage*)> guard(image, [](TDIBSharedImage* I) { I->Release(); });
  // Rows are stored bottom-up, so the first row read fills the last surface row.
  if (type == 2)
    for (int32_t y = height - 1; y >= 0; --y)
      ReadExactly(Stream, image->Bits + y * image->Stride, int64_t(width) * bytes);
  AttachImage(guard.release());
}

void TDIB::LoadFromFile(const std::string& FileName) {
  const std::string extension = UpperExtension(FileName);
  // WebP is chosen by name and loaded before any file is opened here.
  if (extension == ".WEBP") {
    LoadWebP(*this, FileName);
    return;
  }
  std::ifstream file(FileName, std::ios::binary);
  if (!file) throw Exception("Cannot open file \"" + FileName + "\"");
  if (extension == ".PNG")
    LoadPNG(file);
  else if (extension == ".TGA")
    LoadTGA(file);
  else
    ReadBMP(file);  // ".BMP", and any other picture is tried as the stream form
}

void TDIB::SaveToFile(const std::string& FileName, bool Uncompressed) {
  std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
  if (!file) throw Exception("Cannot create file \"" + FileName + "\"");
  // PNG is chosen by extension; every other name is written in the BMP stream form.
  if (UpperExtension(FileName) == ".PNG")
    SavePNG(file, Uncompressed);
  else
    SaveToStream(file);
  // Flushing here makes write errors raise an exception instead of going unnoticed when the stream
  // closes.
  if (!file.flush()) throw Exception("Cannot write file \"" + FileName + "\"");
}
