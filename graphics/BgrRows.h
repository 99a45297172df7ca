#pragma once
// Packs rows of 32-bit blue-green-red-alpha pixels into 24-bit blue-green-red, alpha dropped:
// the picture a host reads back from an editor. Runs with 16-byte shuffles where the processor
// has them.

#include <cstdint>

// Count pixels of Source (4 bytes each) into Dest (3 bytes each); the two must not overlap.
void PackBgr24(const uint8_t* Source, uint8_t* Dest, int32_t Count);
