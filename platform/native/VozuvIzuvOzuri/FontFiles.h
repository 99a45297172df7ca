#pragma once
// Font files kept in memory, shared by every font object made from the same file, and the
// default faces that stand in for a file that is missing or unreadable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A font file mapped read-only into memory.
class TFontFile {
 public:
  TFontFile(std::string Path, const uint8_t* Data, size_t Size) : Path(std::move(Path)), Data(Data), Size(Size) {}
  ~TFontFile();
  TFontFile(const TFontFile&) = delete;
  TFontFile& operator=(const TFontFile&) = delete;

  const std::string Path;
  const uint8_t* const Data;
  const size_t Size;
};

// The file's bytes, shared with other users of the same path while any of them lives; null when
// the file cannot be read or is empty.
std::shared_ptr<const TFontFile> LoadFontFile(const std::string& Path);

// Stand-in faces in order of preference: the sans faces shipped next to this library in
// "Artwork/Fonts", then fontconfig's choice for "sans-serif".
std::vector<std::string> DefaultFaceFiles();

// The number of font files currently kept in memory.
int32_t LoadedFontFileCount();
