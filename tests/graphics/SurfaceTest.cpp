// The surface: sharing, origin and clip, pixel modes, blits and blends with their integer
// formulas, strips, pixel edits, the scratch pool and the palette manager.

#include <gtest/gtest.h>

#include <vector>

#include "SurfaceTestSupport.h"
#include "graphics/BmpLists.h"
#include "graphics/NativeRasterizer.h"
#include "graphics/PaletteManager.h"

namespace {

// Zero or negative sizes in the constructor become 1, and a 1-pixel 32-bit row is 4 bytes.
// SetDimensions with zero width leaves the surface empty instead, and so does default
// construction.
TEST(Surface, SizesBelowOneBecomeOneAndSetDimensionsBelowOneClears) {
  TDIB surface(0, -3);
  EXPECT_EQ(surface.Width(), 1);
  EXPECT_EQ(surface.Height(), 1);
  EXPECT_EQ(surface.Stride(), 4);
  surface.SetDimensions(7, 3, 24);
  EXPECT_EQ(surface.Stride(), 24);  // ((7 × 24 + 31) div 32) × 4
  surface.SetDimensions(0, 5, 32);
  EXPECT_TRUE(surface.GetEmpty());
  EXPECT_TRUE(TDIB().GetEmpty());
}

// Every drawing, blit and blend call on an empty surface must return without effect, and dest,
// which starts as zeros, must stay that way.
TEST(Surface, DrawingOnAnEmptySurfaceDoesNothing) {
  TDIB empty;
  empty.FillRect({0, 0, 10, 10}, 0xFFFFFFFF);
  empty.FillGradientV({0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF, 256, 0);
  empty.FillRoundRectV({0, 0, 10, 10}, 3, 0xFF000000, 0xFFFFFFFF, 256, true, true, true, true);
  empty.DrawDisc(5, 5, 0, 5, 0xFFFFFFFF, 1.0);
  empty.DrawLineAA(0, 0, 9, 9, 2, 0xFFFFFFFF, 0, 1.0);
  empty.DrawEllipseLight(5, 5, 5, 1, 0xFFFFFFFF, 1.0, 0);
  empty.ShadeVignette({0, 0, 10, 10}, 5, 5, 5, 1, 0, 1);
  empty.PlotPixel(0, 0, 0xFFFFFFFF);
  empty.Rasterizer().Ellipse(5, 5, 5, 5);
  TDIB dest(4, 4);
  empty.CopyTo(dest, 0, 0, {0, 0, 4, 4});
  empty.BlendTo(dest, 0, 0, {0, 0, 4, 4}, 256);
  EXPECT_TRUE(empty.GetEmpty());
  EXPECT_EQ(CountNot(dest, 0), 0);
}

TEST(Surface, AssignSharesUntilMadeUnique) {
  TDIB a(4, 4);
  Fill(a, 0xFF112233);
  TDIB b;
  b.Assign(&a);
  EXPECT_EQ(a.Image(), b.Image());
  // MakeUnique(true) gives b its own copy, pixels included, as (3, 3) shows, so the plot at (0, 0)
  // does not reach a.
  b.MakeUnique(true);
  EXPECT_NE(a.Image(), b.Image());
  b.PlotPixel(0, 0, 0xFFFFFFFF);
  EXPECT_EQ(PixelAt(a, 0, 0), 0xFF112233u);
  EXPECT_EQ(PixelAt(b, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(b, 3, 3), 0xFF112233u);
  const TDIBSharedImage* own = b.Image();
  b.MakeUnique(true);  // already unique: nothing changes
  EXPECT_EQ(b.Image(), own);
}

TEST(Surface, MoveOriginShiftsDrawingAndKeepsTheClipOnItsPixels) {
  TDIB surface(32, 32);
  surface.SetClip({0, 0, 20, 20});
  surface.MoveOrigin(10, 5);
  // The clip stays on the same bitmap pixels: {0, 0, 20, 20} minus the origin (10, 5) is {−10, −5,
  // 10, 15}. Drawing coordinate (−10, −5) is the first byte of the bitmap.
  EXPECT_EQ(surface.GetClip(), (TRect{-10, -5, 10, 15}));
  surface.PlotPixel(0, 0, 0xFFABCDEF);
  EXPECT_EQ(PixelAt(surface, 10, 5), 0xFFABCDEFu);
  surface.PlotPixel(10, 0, 0xFFFFFFFF);  // bitmap x 20: outside the clip
  EXPECT_EQ(PixelAt(surface, 20, 5), 0u);
  EXPECT_EQ(surface.PixelAddress(-10, -5), surface.Image()->Bits);
}

TEST(Surface, PixelModesPlotAndBlendByTheirFormulas) {
  struct TCase {
    const char* Name;
    uint8_t Mode;
    int32_t Weight;  // 0 plots
    uint32_t Start, Colour, Expected;
  };
  // Replace blends start + ((colour − start) × w shr 8). Half of 0x80 gives 0x10 + 0x40 = 0x50,
  // and from 1 toward 0 the product −128 shifts to −1, reaching 0. Add saturates 0xF0 + 0x20 at
  // 0xFF and subtract stops at 0. The subtract blend gives 0x40 − (0x40 × 64 shr 8) = 0x30.
  const TCase cases[] = {
      {"replace plot", pmReplace, 0, 0x10203040, 0x80706050, 0x80706050},
      {"replace blend half", pmReplace, 128, 0x10203040, 0x90A0B0C0, 0x50607080},
      {"replace blend down floors", pmReplace, 128, 0x00000001, 0x00000000, 0x00000000},
      {"add plot saturates", pmAdd, 0, 0xF0102030, 0x20F01010, 0xFFFF3040},
      {"add blend", pmAdd, 128, 0x00000010, 0x00000020, 0x00000020},
      {"subtract plot saturates", pmSubtract, 0, 0x10203040, 0x20102010, 0x00101030},
      {"subtract blend", pmSubtract, 64, 0x00000040, 0x00000040, 0x00000030},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDIB surface(2, 2);
    Fill(surface, c.Start);
    surface.SetPixelMode(c.Mode);
    if (c.Weight == 0)
      surface.PlotPixel(1, 1, c.Colour);
    else
      surface.BlendPixel(1, 1, c.Colour, c.Weight);
    EXPECT_EQ(PixelAt(surface, 1, 1), c.Expected) << std::hex << PixelAt(surface, 1, 1);
    EXPECT_EQ(PixelAt(surface, 0, 0), c.Start);
  }
}

TEST(Surface, ChannelModeTouchesOnlyTheChosenByte) {
  TDIB surface(1, 1);
  Fill(surface, 0x40404040);
  surface.SetPixelMode(pmChannel, 2);
  surface.PlotPixel(0, 0, 0x11223344);
  // Channel 2 is bits 16 to 23, so only the 0x22 of the colour is written there.
  EXPECT_EQ(PixelAt(surface, 0, 0), 0x40224040u);
  // c − ((w (c − v) + 255) shr 8): 34 − ((128 × (34 − 255) + 255) shr 8) = 34 + 110, the shift flooring.
  surface.BlendPixel(0, 0, 0xFFFFFFFF, 128);
  EXPECT_EQ(Channel(PixelAt(surface, 0, 0), 2), 144);
  EXPECT_EQ(PixelAt(surface, 0, 0) & 0xFF00FFFF, 0x40004040u);
}

TEST(Surface, BlendToUsesPremultipliedSourceOver) {
  struct TCase {
    const char* Name;
    uint32_t Source, Dest;
    int32_t Opacity;
    uint32_t Expected;
  };
  // The expected colour is s plus (d + 1) × (255 − source alpha) shifted right by 8, capped at
  // 255. For the half-transparent case this gives alpha 0x80 + 127 = 0xFF and blue 0 + 127 = 0x7F.
  auto over = [](int s, int d, int sa) { return std::min(255, s + (((d + 1) * (255 - sa)) >> 8)); };
  auto pack = [](int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  };
  // A positive opacity scales the source first: 0xFF × 128 shr 8 = 0x7F, and 0x80 becomes 0x40. A
  // negative one cross-fades by its magnitude, d + ((s − d) × w shr 8), so 0xFF halfway to 0
  // floors to 0x7F and 0x80 to 0x40.
  const TCase cases[] = {
      {"transparent source leaves the destination", 0x00000000, 0x80402010, 256, 0x80402010},
      {"opaque source replaces", 0xFF102030, 0x80402010, 256, 0xFF102030},
      {"half transparent", 0x80400000, 0xFF0000FF, 256,
       pack(over(0x80, 0xFF, 0x80), over(0x40, 0, 0x80), 0, over(0, 0xFF, 0x80))},
      {"opacity scales the source first", 0xFF800000, 0xFF000080, 128,
       pack(over(0x7F, 0xFF, 0x7F), over(0x40, 0, 0x7F), 0, over(0, 0x80, 0x7F))},
      {"opacity zero does nothing", 0xFFFFFFFF, 0x11223344, 0, 0x11223344},
      {"full cross-fade gives the source", 0x40102030, 0xFFFFFFFF, -256, 0x40102030},
      {"half cross-fade floors", 0x00000000, 0xFF804020, -128, 0x7F402010},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDIB source(3, 3), dest(3, 3);
    Fill(source, c.Source);
    Fill(dest, c.Dest);
    source.BlendTo(dest, 0, 0, source.BoundsRect(), c.Opacity);
    EXPECT_EQ(PixelAt(dest, 1, 1), c.Expected) << std::hex << PixelAt(dest, 1, 1);
  }
}

TEST(Surface, CrossFadeMatchesItsFormulaForEveryPairOfChannels) {
  // Column x holds source channel x mod 256, row y destination channel y: every pair, with a
  // row length that is no multiple of four pixels.
  const int32_t width = 259;
  TDIB source(width, 256), dest(width, 256);
  auto grey = [](uint32_t V) { return V << 24 | V << 16 | V << 8 | V; };
  for (int32_t weight : {1, 77, 128, 255, 256}) {
    SCOPED_TRACE(weight);
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < width; ++x) {
        source.FillRect({x, y, x + 1, y + 1}, grey(uint32_t(x % 256)));
        dest.FillRect({x, y, x + 1, y + 1}, grey(uint32_t(y)));
      }
    source.BlendTo(dest, 0, 0, source.BoundsRect(), -weight);
    int wrong = 0;
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const int32_t d = y, s = x % 256;
        // The right shift of a negative product floors. For s = 0, d = 1, w = 128 it gives 1 +
        // (−128 shr 8) = 0, and every pixel must match it exactly.
        wrong += PixelAt(dest, x, y) != grey(uint32_t(d + (((s - d) * weight) >> 8)));
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Surface, BlitsAreClippedByTheDestinationAndShiftTheSource) {
  TDIB source(8, 8), dest(8, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) source.PlotPixel(x, y, 0xFF000000u | uint32_t(y * 8 + x));
  dest.SetClip({2, 2, 6, 6});
  // Destination x is source x − 1, and the clip {2, 2, 6, 6} admits a 4 × 4 block, hence 16
  // non-zero pixels. dest (5, 5) holds source (6, 5), whose value is 5 × 8 + 6.
  source.CopyTo(dest, -1, 0, source.BoundsRect());  // source x 3 lands at dest x 2
  EXPECT_EQ(PixelAt(dest, 2, 2), 0xFF000000u | (2 * 8 + 3));
  EXPECT_EQ(PixelAt(dest, 5, 5), 0xFF000000u | (5 * 8 + 6));
  EXPECT_EQ(PixelAt(dest, 1, 2), 0u);
  EXPECT_EQ(PixelAt(dest, 6, 5), 0u);
  EXPECT_EQ(CountNot(dest, 0), 16);
}

TEST(Surface, CopyFrom24BitSetsAlphaOnlyInTheCopiedArea) {
  TDIB source(4, 4, 24), dest(8, 8);
  source.FillRect(source.BoundsRect(), 0x00102030);
  // Copying from 24 bits writes alpha 0xFF only inside the 4 × 4 target; pixels outside stay 0.
  source.CopyTo(dest, 2, 2, source.BoundsRect());
  EXPECT_EQ(PixelAt(dest, 2, 2), 0xFF102030u);
  EXPECT_EQ(PixelAt(dest, 5, 5), 0xFF102030u);
  EXPECT_EQ(PixelAt(dest, 6, 6), 0u);
  EXPECT_EQ(PixelAt(dest, 1, 2), 0u);
  TDIB back(4, 4, 24);
  // Copying back into 24 bits drops the alpha byte and leaves 0x102030.
  dest.CopyTo(back, 0, 0, {2, 2, 6, 6});
  EXPECT_EQ(PixelAt(back, 3, 3), 0x102030u);
}

TEST(Surface, CopyWithBorderReplicatesOrClears) {
  TDIB source(2, 2);
  Fill(source, 0xFF0000FF);
  source.PlotPixel(1, 1, 0xFF00FF00);
  for (bool replicate : {true, false}) {
    SCOPED_TRACE(replicate);
    TDIB dest(6, 6);
    Fill(dest, 0x11111111);
    // The border around the 2 × 2 copy at (2, 2) reaches (1, 1) and (5, 5), which fits one pixel
    // at left and top and two at right and bottom. When replicating, (5, 5) repeats the green
    // corner; otherwise it is cleared.
    source.CopyToWithBorder(dest, 2, 2, source.BoundsRect(), {1, 1, 2, 2}, replicate);
    EXPECT_EQ(PixelAt(dest, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(dest, 5, 5), replicate ? 0xFF00FF00u : 0u);
    EXPECT_EQ(PixelAt(dest, 1, 1), replicate ? 0xFF0000FFu : 0u);
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x11111111u);  // outside the border
  }
}

TEST(Surface, ComposeToUsesAConstantAlphaOverAnOpaqueDestination) {
  TDIB source(2, 2), dest(2, 2);
  Fill(source, 0xFFFFFFFF);
  Fill(dest, 0xFF000000);
  // Constant alpha 128 puts white over opaque black at about half intensity, and the destination
  // alpha stays 255.
  source.ComposeTo(dest, 0, 0, source.BoundsRect(), 128);
  EXPECT_NEAR(Channel(PixelAt(dest, 0, 0), 0), 128, 1);
  EXPECT_EQ(Channel(PixelAt(dest, 0, 0), 3), 255);
}

TEST(Surface, PremultiplyAndUnpremultiply) {
  TDIB surface(1, 1);
  Fill(surface, 0x80FF4000);
  // Premultiplying by alpha 0x80 gives 0xFF → 0x80 and 0x40 → 0x20. Undoing it gives 0x20 × 255
  // div 0x80 = 63 = 0x3F, not the original 0x40. Halving then gives 0x7F and 0x1F, with alpha
  // kept.
  surface.Premultiply(surface.BoundsRect());
  EXPECT_EQ(PixelAt(surface, 0, 0), 0x80802000u);
  surface.Unpremultiply(surface.BoundsRect());
  EXPECT_EQ(PixelAt(surface, 0, 0), 0x80FF3F00u);  // min(255, c × 255 div a)
  surface.ScaleColours(surface.BoundsRect(), 0.5);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0x807F1F00u);
}

TEST(Surface, BoxBlurSpreadsASpikeEvenlyAndStaysInsideTheBitmap) {
  TDIB surface(7, 7);
  surface.PlotPixel(3, 3, 0x5A5A5A5A);  // 90 in every channel
  // The spike of 90 spreads evenly over its 3 × 3 neighbourhood as 90 / 9 = 10, and no other pixel
  // becomes non-zero.
  surface.BoxBlur(surface.BoundsRect(), 3, 1);
  for (int32_t y = 2; y <= 4; ++y)
    for (int32_t x = 2; x <= 4; ++x) EXPECT_EQ(PixelAt(surface, x, y), 0x0A0A0A0Au) << x << "," << y;
  EXPECT_EQ(PixelAt(surface, 1, 3), 0u);
  EXPECT_EQ(CountNot(surface, 0), 9);
}

TEST(Surface, ExtendBordersAndTrimTransparent) {
  TDIB surface(2, 2);
  Fill(surface, 0xFF0000FF);
  // Widths of 1 at the left, 2 at the top and 3 at the right grow 2 × 2 to 6 × 4. The original
  // top-left lands at (1, 2), and the new border is transparent.
  surface.ExtendBorders(1, 2, 3, 0, 0, 0);
  ASSERT_EQ(surface.Width(), 6);
  ASSERT_EQ(surface.Height(), 4);
  EXPECT_EQ(PixelAt(surface, 1, 2), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0u);
  // Trimming removes the transparent border and records the offsets it cut, 1 and 2.
  surface.TrimTransparent();
  EXPECT_EQ(surface.Width(), 2);
  EXPECT_EQ(surface.Height(), 2);
  EXPECT_EQ(surface.TrimmedLeft(), 1);
  EXPECT_EQ(surface.TrimmedTop(), 2);
  EXPECT_EQ(CountNot(surface, 0xFF0000FF), 0);
  surface.ExtendBorders(1, 1, 1, 1, 1, 0);
  EXPECT_EQ(CountNot(surface, 0xFF0000FF), 0);  // repeated edges
}

TEST(Surface, StripFrames) {
  struct TCase {
    int32_t Width, StripCount, Frames, FrameWidth, ThirdLeft;
  };
  // With a negative strip count the value is a frame width: 64 / 16 gives 4 frames, the third at
  // 32. Three frames over 100 pixels are 34 wide, yet the third starts at 67, near 2 × 100 / 3,
  // not at 2 × 34.
  const TCase cases[] = {{64, -16, 4, 16, 32}, {100, 3, 3, 34, 67}, {64, 1, 1, 64, 128}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.StripCount);
    TDIBmp strip(c.Width, 8);
    strip.SetStripCount(c.StripCount);
    EXPECT_EQ(strip.FrameCount(), c.Frames);
    EXPECT_EQ(strip.FrameWidth(), c.FrameWidth);
    EXPECT_EQ(strip.FrameLeft(2), c.ThirdLeft);
  }
}

TEST(Surface, OnBufferDrawsIntoTheCallersPixels) {
  std::vector<uint32_t> pixels(4 * 3, 0);
  {
    // The surface wraps the vector's pixels with a 16-byte stride (4 pixels). pixels[5] is row 1,
    // column 1, inside the filled rectangle; pixels[4] at column 0 is not. The vector keeps the
    // pixels after the surface goes out of scope.
    TDIB surface(pixels.data(), 4, 3, 16, 32);
    EXPECT_TRUE(surface.External());
    surface.FillRect({1, 1, 3, 2}, 0xFF010203);
  }
  EXPECT_EQ(pixels[5], 0xFF010203u);
  EXPECT_EQ(pixels[4], 0u);
}

TEST(Surface, BitCountConversionGoesThroughThePalette) {
  TDIB surface(2, 1);
  surface.PlotPixel(0, 0, 0xFFFFFFFF);
  surface.PlotPixel(1, 0, 0xFF000000);
  // Going to 1 bit maps the two colours through a palette, and back at 32 bits they come out
  // unchanged.
  surface.SetBitCount(1);
  EXPECT_EQ(surface.BitCount(), 1);
  surface.SetBitCount(32);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(surface, 1, 0), 0xFF000000u);
  surface.SetBitCount(16);
  surface.SetBitCount(24);
  EXPECT_EQ(PixelAt(surface, 0, 0), 0xFFFFFFu);  // 5-bit channels widen back to 255
}

// Records what a surface hands to the window system.
class TRecordingDC : public TDeviceContext {
 public:
  // Direct blits are recorded with alpha −1 so they can be told apart from blends.
  void SetBitsToDevice(int32_t X, int32_t Y, const TDIB&, const TRect& SourceRect) override {
    Calls.push_back({X, Y, SourceRect, -1, false});
  }
  void AlphaBlend(int32_t X, int32_t Y, const TDIB&, const TRect& SourceRect, uint8_t ConstantAlpha,
                  bool PerPixelAlpha) override {
    Calls.push_back({X, Y, SourceRect, ConstantAlpha, PerPixelAlpha});
  }
  struct TCall {
    int32_t X, Y;
    TRect Source;
    int32_t Alpha;
    bool PerPixel;
  };
  std::vector<TCall> Calls;
};

TEST(Surface, DeviceContextBlitsGetBitmapRectanglesAndTheConstantAlpha) {
  TDIB surface(10, 10);
  surface.MoveOrigin(2, 3);
  TRecordingDC dc;
  // With origin (2, 3), the rectangle {0, 0, 4, 4} is passed as bitmap rectangle {2, 3, 6, 7}.
  surface.DrawToDC(dc, 5, 6, {0, 0, 4, 4});
  // Opacity −300 is beyond full and reaches the device as constant alpha 255. In bitmap
  // coordinates its rectangle is {−3, −2, 22, 23}.
  surface.BlendToDC(dc, 0, 0, {-5, -5, 20, 20}, -300);
  surface.BlendToDC(dc, 0, 0, {0, 0, 1, 1}, 100);
  surface.BlendToDC(dc, 0, 0, {0, 0, 1, 1}, 0);  // nothing
  ASSERT_EQ(dc.Calls.size(), 3u);
  EXPECT_EQ(dc.Calls[0].Source, (TRect{2, 3, 6, 7}));
  EXPECT_EQ(dc.Calls[0].X, 5);
  EXPECT_EQ(dc.Calls[1].Source, (TRect{0, 0, 10, 10}));  // cut to the bitmap
  EXPECT_EQ(dc.Calls[1].Alpha, 255);
  EXPECT_FALSE(dc.Calls[1].PerPixel);  // a cross-fade opacity ignores per-pixel alpha
  EXPECT_EQ(dc.Calls[2].Alpha, 100);
  EXPECT_TRUE(dc.Calls[2].PerPixel);
}

TEST(Surface, StripInAlphaBlendModeBlendsOtherModesCopy) {
  TDIBmp glyph(2, 2);
  Fill(glyph, 0x80400000);
  for (TDIBmpDrawMode mode : {dmNormal, dmAlphaBlend}) {
    SCOPED_TRACE(static_cast<int>(mode));
    glyph.DrawMode = mode;
    TDIB dest(2, 2);
    Fill(dest, 0xFF0000FF);
    glyph.DrawTo(dest, 0, 0, glyph.BoundsRect());
    // Normal mode copies the pixel as is. Alpha-blend mode applies the premultiplied over of
    // BlendTo, where 0x80400000 over 0xFF0000FF gives 0xFF40007F.
    EXPECT_EQ(PixelAt(dest, 1, 1), mode == dmNormal ? 0x80400000u : 0xFF40007Fu);
  }
}

TEST(ScratchPool, LendsFreeSurfacesAndReusesThem) {
  // A height of 0 is raised to 1, and the clip covers the whole lent surface.
  TDIB* a = AcquireScratchSurface(10, 0, true);
  EXPECT_EQ(a->Height(), 1);
  EXPECT_EQ(a->GetClip(), (TRect{0, 0, 10, 1}));
  TDIB* b = AcquireScratchSurface(4, 4, true);
  EXPECT_NE(a, b);
  ReleaseScratchSurface(a);
  EXPECT_TRUE(a->IsScratchFree());
  TDIB* c = AcquireScratchSurface(20, 20, true);
  EXPECT_EQ(c, a);  // the free one, reallocated to the larger size
  EXPECT_EQ(c->Width(), 20);
  // The pool is reached through free functions, not a local object, so it is emptied here to keep
  // later tests independent of this one.
  FreeScratchSurfaces();
}

// The pool keeps a surface's rasterizer from one lending to the next (its gradient tables are worth
// keeping), but a surface lent again must draw exactly as a new one: no setting of the last
// borrower may leak into the next paint.
TEST(ScratchPool, ASurfaceLentAgainDrawsAsANewOne) {
  constexpr int32_t Size = 24;
  auto draw = [](TDIB& S) {
    Fill(S, 0xFF304050);
    TRasterizer& r = S.Rasterizer();
    r.SetLinearGradient(2, 2, 20, 20, AggTargetFill);  // the ramp as a new rasterizer has it
    r.Ellipse(12, 12, 8, 6);                            // filled, with the line on
    r.MoveTo(2, 20);
    r.LineTo(20, 22);
    r.DrawPath(AggDrawStroke);
  };
  // Every setting the rasterizer keeps is changed before release: origin, blend mode, fill colour,
  // line width, cap and join, scale, radial range, density, the fill ramp and gradient, and an
  // open path with the line off.
  TDIB* lent = AcquireScratchSurface(Size, Size, true);
  lent->MoveOrigin(-3, -5);
  TRasterizer& r = lent->Rasterizer();
  r.SetBlendMode(AggBlendOverlay);
  r.SetFillColor(0xFF00FF00);
  r.SetLineWidth(6);
  r.SetLineCap(0);
  r.SetLineJoin(0);
  r.Scale(2, 3);
  r.SetRadialRange(1, 2);
  r.SetDensity(0.5);
  for (int i = 0; i < 256; ++i) r.GradientRamp(AggTargetFill)[i][2] = 40 * 128;
  r.SetRadialGradientEx(5, 5, 9, 0, 1.5, AggTargetFill);
  r.Ellipse(5, 5, 4, 4);
  r.NoLine();
  r.MoveTo(0, 0);
  r.LineTo(23, 0);
  ReleaseScratchSurface(lent);

  TDIB* again = AcquireScratchSurface(Size, Size, true);
  // The comparison only means something if the pool hands back the same surface.
  ASSERT_EQ(again, lent);
  draw(*again);
  TDIB fresh(Size, Size, 32);
  draw(fresh);
  int32_t differing = 0;
  for (int32_t y = 0; y < Size; ++y)
    for (int32_t x = 0; x < Size; ++x) differing += PixelAt(*again, x, y) != PixelAt(fresh, x, y);
  // The reused surface must match a new 24 × 24 one pixel for pixel.
  EXPECT_EQ(differing, 0);
  ReleaseScratchSurface(again);
  FreeScratchSurfaces();
}

TEST(PaletteManager, SharesEqualPalettesAndFreesAtZero) {
  TPaletteManager manager;
  const uint32_t entries[] = {0x000000, 0xFF0000, 0x00FF00};
  // Equal entry lists give the same item with its reference count raised, while a different entry
  // count gives a new item.
  TPaletteItem* a = manager.Request(entries, 3);
  TPaletteItem* b = manager.Request(entries, 3);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount, 2);
  EXPECT_EQ(a->Checksum, 3u + 255 + 255);
  // 0xFF0000 becomes 0x0000FF in the palette: the first and third bytes trade places.
  EXPECT_EQ(a->Handle->Entries[1], 0x0000FFu);  // red and blue swapped into palette order
  EXPECT_NE(manager.Request(entries, 2), a);
  manager.Release(a);
  manager.Release(a);
  // Two releases take the shared item to zero and remove it, leaving only the two-entry item.
  EXPECT_EQ(manager.ItemCount(), 1);
}

TEST(PaletteManager, PalettisedImagesShareTheirPalette) {
  const int32_t before = PaletteManager().ItemCount();
  {
    TDIB a(4, 4, 8), b(2, 2, 8);
    // 8-bit images get a palette handle, and equal palettes share it.
    ASSERT_NE(a.Image()->PaletteHandle, nullptr);
    EXPECT_EQ(a.Image()->PaletteHandle, b.Image()->PaletteHandle);
    a.Palette()[1] = 0x00FF0000;
    a.Image()->WriteInfoBlock();
    // Changing an entry and rewriting the info block moves a to a different palette item.
    EXPECT_NE(a.Image()->PaletteHandle, b.Image()->PaletteHandle);
  }
  // Both images release their palette items when destroyed, which restores the count.
  EXPECT_EQ(PaletteManager().ItemCount(), before);
}

TEST(DIBmpList, DefaultsFollowTheGlyphsFrames) {
  TDIBmp glyph(48, 12);
  glyph.SetStripCount(3);
  TDIBmpList list;
  list.SetGlyph(glyph);
  // 48 pixels in 3 frames give a default width of 16, and the default height is the glyph's.
  EXPECT_EQ(list.DefaultWidth, 16);
  EXPECT_EQ(list.DefaultHeight, 12);
  EXPECT_NE(list.Glyph().Image(), glyph.Image());  // a copy
}

}  // namespace
