/*
 * Packs 32-bit pixels into 24-bit ones by dropping each fourth byte. PackBgr24 picks a routine on
 * its first call and keeps it in a static; the SSSE3 routine does blocks of 16 pixels and hands
 * the rest to the scalar one, which does blocks of four and then single pixels.
 */
#include "graphics/BgrRows.h"

#include <tmmintrin.h>

#include <cstring>

namespace {

void PackScalar(const uint8_t* Source, uint8_t* Dest, int32_t Count) {
  // Four pixels become one 8-byte and one 4-byte store.
  for (; Count >= 4; Count -= 4, Source += 16, Dest += 12) {
    uint32_t p[4];
    std::memcpy(p, Source, 16);
    // Pixel 0 fills bits 0–23 and pixel 1 bits 24–47; the shift by 48 keeps only pixel 2's first
    // two bytes, and high takes its third byte plus pixel 3, whose alpha the shift by 8 pushes
    // out.
    const uint64_t low = uint64_t(p[0] & 0xFFFFFF) | uint64_t(p[1] & 0xFFFFFF) << 24 | uint64_t(p[2]) << 48;
    const uint32_t high = (p[2] >> 16 & 0xFF) | p[3] << 8;
    std::memcpy(Dest, &low, 8);
    std::memcpy(Dest + 8, &high, 4);
  }
  for (; Count > 0; --Count, Source += 4, Dest += 3) std::memcpy(Dest, Source, 3);
}

[[gnu::target("ssse3")]] void PackSsse3(const uint8_t* Source, uint8_t* Dest, int32_t Count) {
  // Each 16-byte load of four pixels shuffles its 12 colour bytes to the bottom; four such
  // loads are stitched into three 16-byte stores.
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  for (; Count >= 16; Count -= 16, Source += 64, Dest += 48) {
    const auto* in = reinterpret_cast<const __m128i*>(Source);
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), pack);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), pack);
    const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), pack);
    const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), pack);
    auto* out = reinterpret_cast<__m128i*>(Dest);
    // The stores hold a's 12 bytes and b's first 4, then b's other 8 and c's first 8, then c's
    // last 4 and d's 12: 48 bytes from 64.
    _mm_storeu_si128(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
    _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  PackScalar(Source, Dest, Count);
}

using TPack = void (*)(const uint8_t*, uint8_t*, int32_t);

TPack Choose() { return __builtin_cpu_supports("ssse3") ? PackSsse3 : PackScalar; }

}  // namespace

void PackBgr24(const uint8_t* Source, uint8_t* Dest, int32_t Count) {
  static const TPack pack = Choose();
  pack(Source, Dest, Count);
}
