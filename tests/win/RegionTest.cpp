// Regions against a slow bitmap reference on seeded random rectangles, across every combine mode.
#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "platform/win/WinSys.h"

namespace {

// The reference bitmap keeps one bit per pixel of a Side by Side square, row-major at y * Side +
// x.
constexpr int Side = 48;
using TBitmap = std::bitset<Side * Side>;

struct TShape {
  std::vector<WsRECT> Rects;
  TBitmap Bits;
};

// Builds 0 to 8 rectangles with coordinates from -4 to Side + 4, so some rectangles are cut off by
// the square or lie outside it, and a shape may be empty. The bitmap is the union of the
// rectangles.
TShape RandomShape(std::mt19937& random) {
  std::uniform_int_distribution<int> count(0, 8), coordinate(-4, Side + 4);
  TShape shape;
  for (int i = count(random); i > 0; --i) {
    // Corners in any order: regions normalise them.
    const WsRECT rect{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    shape.Rects.push_back(rect);
    // Corners are put in order and clamped to the square. For example {50, 3, -2, 7} sets x from 0
    // to 47 and y from 3 to 6.
    for (int y = std::max(0, std::min(rect.top, rect.bottom)); y < std::min(Side, std::max(rect.top, rect.bottom)); ++y)
      for (int x = std::max(0, std::min(rect.left, rect.right)); x < std::min(Side, std::max(rect.left, rect.right)); ++x)
        shape.Bits.set(size_t(y * Side + x));
  }
  return shape;
}

TBitmap Combine(const TBitmap& a, const TBitmap& b, int32_t mode) {
  switch (mode) {
    case WsRGN_AND: return a & b;
    case WsRGN_OR: return a | b;
    case WsRGN_XOR: return a ^ b;
    case WsRGN_DIFF: return a & ~b;
    // Any other mode, here WsRGN_COPY, gives the first operand unchanged.
    default: return a;
  }
}

// A shape is simple when its set pixels fill their bounding box exactly. A full 3 by 2 block has 6
// pixels = 3 * 2, so it is simple. An L of 5 pixels in the same box is complex.
int32_t ReferenceComplexity(const TBitmap& bits) {
  if (bits.none()) return WsNULLREGION;
  int left = Side, top = Side, right = 0, bottom = 0;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x)
      if (bits[size_t(y * Side + x)]) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
  return int(bits.count()) == (right - left) * (bottom - top) ? WsSIMPLEREGION : WsCOMPLEXREGION;
}

// The region's pixels: by point tests, and again by its rectangle list.
void ExpectSame(WsHRGN region, const TBitmap& expected, const std::string& where) {
  TBitmap byRects;
  // Called with null and 0, WsGetRegionRects returns the count it needs. The second call must fill
  // exactly that many.
  const uint32_t count = WsGetRegionRects(region, nullptr, 0);
  std::vector<WsRECT> rects(count);
  ASSERT_EQ(WsGetRegionRects(region, rects.data(), count), count) << where;
  for (const WsRECT& rect : rects) {
    // Every rectangle must be non-empty and inside the square. The overlap check below also
    // requires the rectangles to be disjoint, so together they give each pixel once.
    ASSERT_TRUE(rect.left < rect.right && rect.top < rect.bottom) << where;
    ASSERT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= Side && rect.bottom <= Side) << where;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        ASSERT_FALSE(byRects[size_t(y * Side + x)]) << where << ": rectangles overlap at " << x << "," << y;
        byRects.set(size_t(y * Side + x));
      }
  }
  EXPECT_EQ(byRects, expected) << where;
  // Point tests check every pixel of the square against the expected bitmap, in and out.
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x)
      ASSERT_EQ(WsPtInRegion(region, x, y), bool(expected[size_t(y * Side + x)])) << where << " at " << x << "," << y;
}

TEST(RegionTest, CombiningMatchesABitmapReference) {
  const int32_t modes[] = {WsRGN_AND, WsRGN_OR, WsRGN_XOR, WsRGN_DIFF, WsRGN_COPY};
  const WsHRGN bounds = WsCreateRectRgn(0, 0, Side, Side);
  // Fixed seeds make each shape pair repeatable, and where names the seed of any failure.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    const TShape first = RandomShape(random), second = RandomShape(random);
    const WsHRGN a = WsCreateRgnFromRects(first.Rects.data(), uint32_t(first.Rects.size()));
    const WsHRGN b = WsCreateRgnFromRects(second.Rects.data(), uint32_t(second.Rects.size()));
    // Keep the reference inside the bitmap.
    WsCombineRgn(a, a, bounds, WsRGN_AND);
    WsCombineRgn(b, b, bounds, WsRGN_AND);
    for (int32_t mode : modes) {
      const std::string where = "seed " + std::to_string(seed) + ", mode " + std::to_string(mode);
      const TBitmap expected = Combine(first.Bits, second.Bits, mode);
      const WsHRGN out = WsCreateRectRgn(0, 0, 0, 0);
      // Besides the pixels, the return value must be the result's complexity as the reference
      // works it out.
      EXPECT_EQ(WsCombineRgn(out, a, b, mode), ReferenceComplexity(expected)) << where;
      ExpectSame(out, expected, where);
      // The destination may be an operand.
      const WsHRGN inPlace = WsCreateRectRgn(0, 0, 0, 0);
      WsCombineRgn(inPlace, a, nullptr, WsRGN_COPY);
      // Combining into a copy of a checks that using the destination as an operand gives the same
      // region.
      WsCombineRgn(inPlace, inPlace, b, mode);
      EXPECT_TRUE(WsEqualRgn(inPlace, out)) << where;
      WsDeleteRgn(inPlace);
      WsDeleteRgn(out);
    }
    WsDeleteRgn(a);
    WsDeleteRgn(b);
  }
  WsDeleteRgn(bounds);
}

TEST(RegionTest, QueriesAndOffsets) {
  const WsRECT rects[] = {{0, 0, 10, 10}, {20, 0, 30, 10}};
  const WsHRGN region = WsCreateRgnFromRects(rects, 2);
  WsRECT box;
  // Two disjoint boxes make a complex region whose bounding box runs from x 0 to 30.
  EXPECT_EQ(WsGetRgnBox(region, &box), WsCOMPLEXREGION);
  EXPECT_EQ(box.right, 30);
  const WsRECT gap{12, 2, 18, 8}, touching{9, 9, 21, 12};
  EXPECT_FALSE(WsRectInRegion(region, &gap));
  // touching shares pixel (9, 9) with the first box, which is enough for it to count as inside.
  EXPECT_TRUE(WsRectInRegion(region, &touching));
  EXPECT_EQ(WsOffsetRgn(region, 5, -5), WsCOMPLEXREGION);
  // After the offset the first box covers x 5 to 14 and y -5 to 4. (5, -5) is its corner, and (4,
  // -5) lies just left of it.
  EXPECT_TRUE(WsPtInRegion(region, 5, -5));
  EXPECT_FALSE(WsPtInRegion(region, 4, -5));
  EXPECT_TRUE(WsSetRectRgn(region, 10, 10, 0, 0));  // corners in any order
  EXPECT_EQ(WsGetRgnBox(region, &box), WsSIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  // A zero-width rectangle is accepted but gives a null region.
  EXPECT_TRUE(WsSetRectRgn(region, 5, 5, 5, 20));
  EXPECT_EQ(WsGetRgnBox(region, &box), WsNULLREGION);
  EXPECT_TRUE(WsDeleteRgn(region));
}

TEST(RegionTest, DeadAndWrongHandlesFail) {
  const WsHRGN region = WsCreateRectRgn(0, 0, 1, 1);
  ASSERT_TRUE(WsDeleteRgn(region));
  EXPECT_FALSE(WsDeleteRgn(region));
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_INVALID_HANDLE));
  const WsHRGN live = WsCreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(WsCombineRgn(live, region, live, WsRGN_OR), WsRGN_ERROR);
  // 9 is not one of the combine modes, so the call fails.
  EXPECT_EQ(WsCombineRgn(live, live, live, 9), WsRGN_ERROR);
  // A handle of another kind is not a region.
  EXPECT_EQ(WsOffsetRgn(reinterpret_cast<WsHRGN>(WsLoadCursor(WsIDC_ARROW)), 1, 1), WsRGN_ERROR);
  WsDeleteRgn(live);
}

}  // namespace
