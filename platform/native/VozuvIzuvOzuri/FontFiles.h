#pragma once
// Font files kept in memory, shared by every font object made from the same file, and the
// default faces that stand in for a file that is missing or unreadable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A font file's bytes, read into memory: a file changed or cut short on disk while it is in use
// leaves the copy as it was.
struct TFontFile {
  const std::string Path;
  const std::vector<uint8_t> Bytes;
};

// The file's bytes, shared with other users of the same path while any of them lives; null when
// the file cannot be read or is empty.
std::shared_ptr<const TFontFile> LoadFontFile(const std::string& Path);

// Stand-in faces in order of preference: the sans faces shipped next to this library in
// "Artwork/Fonts", then fontconfig's choice for "sans-serif".
std::vector<std::string> DefaultFaceFiles();

// The number of font files currently kept in memory.
int32_t LoadedFontFileCount();
