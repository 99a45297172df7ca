// The IPP-named kernels of the shared DSP library, with their published meanings.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/NativeRasterizer.h"

namespace {

// Each test reaches the kernels through this reference to the procedure table that IppImage
// returns.
const TIppImageProcs& Ipp() { return IppImage(); }

TEST(IppKernels, EveryKernelIsExported) {
  const TIppImageProcs& p = Ipp();
  // The table is read as consecutive pointer-sized slots, sizeof p / sizeof(void*) of them, so
  // each field is checked for null in turn.
  const auto* slots = reinterpret_cast<void* const*>(&p);
  for (size_t i = 0; i < sizeof p / sizeof(void*); ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;
}

TEST(IppKernels, ChannelCopiesLeaveTheOtherBytes) {
  const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  uint8_t rgba[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // Strides are in bytes: 6 for two 3-channel pixels, 8 for two 4-channel ones. The copy fills
  // three bytes per pixel and skips the fourth, so the 9s at indices 3 and 7 survive.
  EXPECT_EQ(Ipp().ippiCopy_8u_C3AC4R(rgb, 6, rgba, 8, {2, 1}), ippStsNoErr);
  EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8), (std::vector<uint8_t>{1, 2, 3, 9, 4, 5, 6, 9}));
  uint8_t back[6] = {};
  // The reverse copy drops every fourth byte and gives the original six bytes back.
  Ipp().ippiCopy_8u_AC4C3R(rgba, 8, back, 6, {2, 1});
  EXPECT_EQ(std::vector<uint8_t>(back, back + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  const uint8_t plane[2] = {7, 8};
  // Starting the destination at rgba + 3 puts the single plane in the fourth byte of each pixel,
  // at indices 3 and 7, while index 2 keeps its 3.
  Ipp().ippiCopy_8u_C1C4R(plane, 2, rgba + 3, 8, {2, 1});
  EXPECT_EQ(rgba[3], 7);
  EXPECT_EQ(rgba[7], 8);
  EXPECT_EQ(rgba[2], 3);
  // Bad arguments return a status code instead of writing: a null pointer here, a zero width in
  // the next call.
  EXPECT_EQ(Ipp().ippiCopy_8u_C4R(nullptr, 4, rgba, 8, {1, 1}), ippStsNullPtrErr);
  EXPECT_EQ(Ipp().ippiCopy_8u_C4R(rgba, 8, rgba, 8, {0, 1}), ippStsSizeErr);
}

TEST(IppKernels, BordersReplicateOrTakeTheConstant) {
  const uint8_t source[3] = {10, 20, 30};  // one 3-channel pixel
  uint8_t framed[3 * 9];
  const uint8_t value[3] = {1, 2, 3};
  // The 1 × 1 pixel gets a one-pixel frame in a 3 × 3 destination with a 9-byte stride. framed[0]
  // is a corner of the border and takes value[0], and framed[9 + 3] is row 1, pixel 1, the copied
  // source.
  EXPECT_EQ(Ipp().ippiCopyConstBorder_8u_C3R(source, 3, {1, 1}, framed, 9, {3, 3}, 1, 1, value), ippStsNoErr);
  EXPECT_EQ(framed[0], 1);
  EXPECT_EQ(framed[9 + 3], 10);
  EXPECT_EQ(Ipp().ippiCopyReplicateBorder_8u_C3R(source, 3, {1, 1}, framed, 9, {3, 3}, 1, 1), ippStsNoErr);
  // There is only one source pixel, so replication makes all nine pixels equal to it and every
  // third byte is 30.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(framed[i * 3 + 2], 30);
  // A 1 × 2 destination cannot hold the source plus a one-pixel border on each side.
  EXPECT_EQ(Ipp().ippiCopyReplicateBorder_8u_C3R(source, 3, {1, 1}, framed, 9, {1, 2}, 1, 1), ippStsSizeErr);
}

TEST(IppKernels, AlphaAndMultiplyRounding) {
  uint8_t pixel[4] = {255, 128, 1, 128};
  // Colour bytes are scaled by alpha / 255 and rounded: 255 × 128 / 255 = 128, 128 × 128 / 255 ≈
  // 64.25 gives 64, and 1 × 128 / 255 ≈ 0.50 gives 1. The alpha byte is left alone.
  Ipp().ippiAlphaPremul_8u_AC4IR(pixel, 4, {1, 1});
  EXPECT_EQ(pixel[0], 128);
  EXPECT_EQ(pixel[1], 64);
  EXPECT_EQ(pixel[2], 1);
  EXPECT_EQ(pixel[3], 128);
  const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 255};
  uint8_t out[4];
  // White at constant alpha 128 over opaque black gives 128 in the colour channels and full alpha.
  Ipp().ippiAlphaCompC_8u_C4R(white, 4, 128, black, 4, 255, out, 4, {1, 1}, ippAlphaOver);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[3], 255);
  uint8_t rgb[3] = {3, 5, 200};
  const uint8_t factors[3] = {1, 1, 2};
  // 3 × 1 / 2 = 1.5 and 5 × 1 / 2 = 2.5 both round to the even 2, while 200 × 2 / 2 stays exact.
  Ipp().ippiMulC_8u_C3IRSfs(factors, rgb, 3, {1, 1}, 1);  // × value / 2, ties to even
  EXPECT_EQ(rgb[0], 2);
  EXPECT_EQ(rgb[1], 2);
  EXPECT_EQ(rgb[2], 200);
}

TEST(IppKernels, BoxFilterAveragesInPlace) {
  // A 5 × 5 single-pixel spike in the middle of a 4-channel image, 3 × 3 mask centred.
  std::vector<uint8_t> image(5 * 5 * 4, 0);
  image[(2 * 5 + 2) * 4] = 90;
  // The pointer starts at pixel (1, 1) with a 20-byte stride (5 pixels × 4). The centred 3 × 3
  // mask over the 3 × 3 region also reads the ring around it, so the spike of 90 reaches each of
  // the nine pixels as 90 / 9 = 10. image[0] is outside the region and stays 0.
  EXPECT_EQ(Ipp().ippiFilterBox_8u_C4IR(&image[(1 * 5 + 1) * 4], 20, {3, 3}, {3, 3}, {1, 1}), ippStsNoErr);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(image[(y * 5 + x) * 4], 10) << x << "," << y;
  EXPECT_EQ(image[0], 0);
}

TEST(IppKernels, ResizeNearestAndLinear) {
  const uint8_t source[2] = {0, 200};
  uint8_t nearest[4], linear[4];
  int32_t size = 0;
  EXPECT_EQ(Ipp().ippiResizeGetBufSize({0, 0, 2, 1}, {0, 0, 4, 1}, 1, IPPI_INTER_LINEAR, &size), ippStsNoErr);
  // The factor is 2 in x and 1 in y with no shift, so nearest neighbour repeats each source pixel
  // twice.
  EXPECT_EQ(Ipp().ippiResizeSqrPixel_8u_C1R(source, {2, 1}, 2, {0, 0, 2, 1}, nearest, 4, {0, 0, 4, 1}, 2, 1, 0, 0,
                                             IPPI_INTER_NN, nullptr),
            ippStsNoErr);
  EXPECT_EQ(std::vector<uint8_t>(nearest, nearest + 4), (std::vector<uint8_t>{0, 0, 200, 200}));
  Ipp().ippiResizeSqrPixel_8u_C1R(source, {2, 1}, 2, {0, 0, 2, 1}, linear, 4, {0, 0, 4, 1}, 2, 1, 0, 0,
                                   IPPI_INTER_LINEAR, nullptr);
  // With destination centres mapped back as (x + 0.5) / 2 − 0.5, x = 1 lands at 0.25 and x = 2 at
  // 0.75 of the way from 0 to 200, giving 50 and 150. The outer pixels fall beyond the source and
  // take its edge values.
  EXPECT_EQ(std::vector<uint8_t>(linear, linear + 4), (std::vector<uint8_t>{0, 50, 150, 200}));
  EXPECT_EQ(Ipp().ippiResizeSqrPixel_8u_C1R(source, {2, 1}, 2, {0, 0, 2, 1}, linear, 4, {0, 0, 4, 1}, 0, 1, 0, 0,
                                             IPPI_INTER_LINEAR, nullptr),
            ippStsResizeFactorErr);
}

TEST(IppKernels, FloatRows) {
  const TIppImageProcs& p = Ipp();
  float row[4];
  // Offset 1 and slope 0.5 give row[i] = 1 + 0.5 i.
  p.ippsVectorSlope_32f(row, 4, 1.0, 0.5);
  EXPECT_EQ(std::vector<float>(row, row + 4), (std::vector<float>{1, 1.5, 2, 2.5}));
  // The reverse subtraction computes 3 − row[i] in place.
  p.ippsSubCRev_32f(row, 3, row, 4);
  EXPECT_EQ(std::vector<float>(row, row + 4), (std::vector<float>{2, 1.5, 1, 0.5}));
  // Entries above 1.25 are clamped to it and the rest are kept.
  p.ippsThreshold_GT_32f_I(row, 4, 1.25f);
  EXPECT_EQ(std::vector<float>(row, row + 4), (std::vector<float>{1.25, 1.25, 1, 0.5}));
  // Squaring, multiplying by 4 and subtracting 1 take row[3] from 0.5 to 0.25, then 1, then 0. The
  // square root keeps it at 0, and exp(0) gives exactly 1.
  p.ippsSqr_32f(row, row, 4);
  p.ippsMulC_32f(row, 4, row, 4);
  p.ippsAddC_32f(row, -1, row, 4);
  EXPECT_EQ(row[3], 0.0f);
  p.ippsSqrt_32f_A11(row, row, 4);
  p.ippsExp_32f_A11(row + 3, row + 3, 1);
  EXPECT_EQ(row[3], 1.0f);
  const float halves[3] = {2.5f, -2.5f, 3.5f};
  int32_t rounded[3];
  // Round-to-nearest sends ties to the even integer: 2.5 → 2, −2.5 → −2, 3.5 → 4.
  p.ippsConvert_32f32s_Sfs(halves, rounded, 3, ippRndNear, 0);
  EXPECT_EQ(std::vector<int32_t>(rounded, rounded + 3), (std::vector<int32_t>{2, -2, 4}));
  // Financial rounding sends ties away from zero.
  p.ippsConvert_32f32s_Sfs(halves, rounded, 3, ippRndFinancial, 0);
  EXPECT_EQ(std::vector<int32_t>(rounded, rounded + 3), (std::vector<int32_t>{3, -3, 4}));
  // Truncation toward zero comes after the doubling, which here already gives exact integers.
  p.ippsConvert_32f32s_Sfs(halves, rounded, 3, ippRndZero, -1);  // × 2
  EXPECT_EQ(std::vector<int32_t>(rounded, rounded + 3), (std::vector<int32_t>{5, -5, 7}));
  int32_t words[3];
  p.ippsSet_32s(7, words, 3);
  int32_t copy[3];
  p.ippsCopy_32s(words, copy, 3);
  EXPECT_EQ(copy[2], 7);
  uint8_t bytes[5] = {1, 2, 3, 4, 5};
  // Overlapping ranges are copied as if through a buffer, which shifts the bytes right by one.
  p.ippsMove_8u(bytes, bytes + 1, 4);  // overlapping
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{1, 1, 2, 3, 4}));
  EXPECT_EQ(p.ippsSet_32s(7, words, 0), ippStsSizeErr);
}

}  // namespace
