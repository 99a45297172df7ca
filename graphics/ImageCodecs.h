#pragma once
// Outside decoders behind the surface's file loading.

#include <cstddef>
#include <cstdint>
#include <string>

class TDIB;

// WebP through libwebp: the surface becomes 32-bit with the image's pixels (premultiplied when
// the surface is). A file that cannot be read or decoded raises Exception("Could not open: " +
// FileName) and leaves the surface as it was.
void LoadWebP(TDIB& Surface, const std::string& FileName);
// The same from bytes in memory; false when they do not decode.
bool DecodeWebP(TDIB& Surface, const uint8_t* Data, size_t Size);
