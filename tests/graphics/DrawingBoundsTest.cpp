// Every drawing operation with shapes running over the clip's edges, in every pixel mode and on
// every depth: nothing outside the clip changes and nothing past the pixels is touched.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "graphics/NativeRasterizer.h"

namespace {

// Grey has alpha 0x80, so the blending paths are exercised as well as opaque drawing.
constexpr uint32_t Colour = 0xFF80C040, Grey = 0x80808080;

struct TOperation {
  const char* Name;
  // Draws a shape of about 12 pixels across centred on (X, Y).
  std::function<void(TDIB&, double X, double Y, uint32_t Colour)> Draw;
};

// The casts truncate toward zero. With Half 6, a point (0, 0) gives {−6, −6, 6, 6}, a rectangle
// that runs over the top-left corner.
TRect Around(double X, double Y, int32_t Half) {
  const auto x = static_cast<int32_t>(X), y = static_cast<int32_t>(Y);
  return {x - Half, y - Half, x + Half, y + Half};
}

// The list is built once, on first use, and shared by every test. Each entry draws around the
// given point, so a point on an edge of the surface or clip puts the shape across that edge.
const std::vector<TOperation>& Operations() {
  static const std::vector<TOperation> operations = {
      {"FillRect", [](TDIB& S, double X, double Y, uint32_t C) { S.FillRect(Around(X, Y, 6), C, 200); }},
      {"FrameRect", [](TDIB& S, double X, double Y, uint32_t C) { S.FrameRect(Around(X, Y, 6), C, 256, 2); }},
      {"BevelFrame", [](TDIB& S, double X, double Y, uint32_t C) { S.BevelFrame(Around(X, Y, 6), C, ~C, 256, 2); }},
      {"FrameAndFill", [](TDIB& S, double X, double Y, uint32_t C) { S.FrameAndFill(Around(X, Y, 6), C, ~C, 256, 2); }},
      {"FillGradientV",
       [](TDIB& S, double X, double Y, uint32_t C) { S.FillGradientV(Around(X, Y, 6), C, 0xFF000000, 256, 1); }},
      {"FillPattern", [](TDIB& S, double X, double Y, uint32_t C) { S.FillPattern(Around(X, Y, 6), C, ~C, 0, 3); }},
      {"FillRectF",
       [](TDIB& S, double X, double Y, uint32_t C) { S.FillRectF(X - 5.3, Y - 5.6, X + 5.7, Y + 5.2, C, 256, 2); }},
      {"FillRoundRect",
       [](TDIB& S, double X, double Y, uint32_t C) {
         S.FillRoundRect(Around(X, Y, 6), 4, C, 256, true, true, true, false);
       }},
      {"FillRoundRectV",
       [](TDIB& S, double X, double Y, uint32_t C) {
         S.FillRoundRectV(Around(X, Y, 6), 4, C, 0xFF000000, 256, true, false, true, true);
       }},
      {"FrameRoundRect",
       [](TDIB& S, double X, double Y, uint32_t C) {
         S.FrameRoundRect(Around(X, Y, 6), 2, 3, C, 180, true, true, false, true);
       }},
      {"DrawLineAA",
       [](TDIB& S, double X, double Y, uint32_t C) { S.DrawLineAA(X - 8, Y - 3, X + 8, Y + 3, 2, C, 0, 1.0); }},
      {"DrawLineAA vertical",
       [](TDIB& S, double X, double Y, uint32_t C) { S.DrawLineAA(X, Y - 8, X + 0.3, Y + 8, 1.5, C, 0, 0.7); }},
      {"DrawDisc", [](TDIB& S, double X, double Y, uint32_t C) { S.DrawDisc(X + 0.3, Y + 0.4, 0, 6, C, 1.0); }},
      {"DrawDisc thin ring", [](TDIB& S, double X, double Y, uint32_t C) { S.DrawDisc(X, Y, 5, 6, C, 0.8); }},
      {"DrawDisc wide ring", [](TDIB& S, double X, double Y, uint32_t C) { S.DrawDisc(X, Y, 2, 7, C, 1.0); }},
      {"DrawGlowRing", [](TDIB& S, double X, double Y, uint32_t C) { S.DrawGlowRing(X, Y, 2, 7, C, 1.0, 2); }},
      {"DrawRadialFade", [](TDIB& S, double X, double Y, uint32_t C) { S.DrawRadialFade(X, Y, 1, 7, C, 1.0, true); }},
      {"DrawEllipseLight",
       [](TDIB& S, double X, double Y, uint32_t C) { S.DrawEllipseLight(X, Y, 6, 1.3, C, 1.0, 0); }},
      {"DrawEllipseLight falloff",
       [](TDIB& S, double X, double Y, uint32_t C) { S.DrawEllipseLight(X, Y, 6, 0.7, C, 2.0, 3); }},
      {"DrawAngularPattern",
       [](TDIB& S, double X, double Y, uint32_t C) {
         S.DrawAngularPattern(X, Y, 2, 7, C, 1.0, 3, 31, 0.5, 0.5, 0.5, 0.1);
       }},
      {"ShadeVignette",
       [](TDIB& S, double X, double Y, uint32_t C) { S.ShadeVignette(Around(X, Y, 6), X, Y, 6, 1, C, 0.5); }},
      {"PlotPixel and BlendPixel",
       [](TDIB& S, double X, double Y, uint32_t C) {
         for (int32_t d = -1; d <= 1; ++d) {
           S.PlotPixel(static_cast<int32_t>(X) + d, static_cast<int32_t>(Y) - d, C);
           S.BlendPixel(static_cast<int32_t>(X) - d, static_cast<int32_t>(Y) + d, C, 128);
         }
       }},
      {"pixel edits",
       [](TDIB& S, double X, double Y, uint32_t) {
         S.SetOpaque(Around(X, Y, 6));
         S.Premultiply(Around(X, Y, 5));
         S.Unpremultiply(Around(X, Y, 4));
         S.ScaleColours(Around(X, Y, 6), 0.5);
         S.BoxBlur(Around(X, Y, 6), 3, 1);
       }},
      {"rasterizer shapes",
       [](TDIB& S, double X, double Y, uint32_t C) {
         // Both a fill and a line colour are set, so these shapes are filled and stroked, and the
         // stroke reaches past their outlines.
         TRasterizer& r = S.Rasterizer();
         r.SetFillColor(C);
         r.SetLineColor(~C);
         r.SetLineWidth(2);
         r.Rectangle(X - 6, Y - 6, X + 6, Y + 6);
         r.Ellipse(X, Y, 7, 5);
         r.Line(X - 9, Y + 9, X + 9, Y - 9);
       }},
      {"DrawBevelRing", [](TDIB& S, double X, double Y, uint32_t) { S.DrawBevelRing(X, Y, 5, 2); }},
      {"DrawChevron",
       [](TDIB& S, double X, double Y, uint32_t C) { S.DrawChevron(X, Y, 12, 1, 0.5, 1.2, C, 0); }},
      {"corner path",
       [](TDIB& S, double X, double Y, uint32_t C) {
         // BuildCornerPath leaves the path in the surface's rasterizer, and DrawPath(0) then fills
         // it with the colour given.
         TCornerShape shape;
         shape.Left = X - 6;
         shape.Top = Y - 6;
         shape.Right = X + 6;
         shape.Bottom = Y + 6;
         for (auto& corner : shape.Corners) corner = {4, 4, 1, 1};
         S.BuildCornerPath(shape);
         S.Rasterizer().SetFillColor(C);
         S.Rasterizer().DrawPath(0);
       }},
  };
  return operations;
}

// The corners and the middle of the bottom edge of a rectangle: shapes centred there run over it.
std::vector<std::pair<double, double>> EdgePoints(const TRect& R) {
  return {{R.Left, R.Top},          {R.Right, R.Top},           {R.Left, R.Bottom},
          {R.Right, R.Bottom},      {R.Right - 1, R.Bottom - 1}, {(R.Left + R.Right) / 2.0, R.Bottom},
          {(R.Left + R.Right) / 2.0, R.Bottom - 0.5}};
}

// A surface on a caller's buffer with guard bytes before and after its pixels.
class TGuardedBuffer {
 public:
  // 512 bytes of 0x5A sit on each side of the pixels, and the pixels start as 0x33. Any write past
  // either end changes a guard byte.
  static constexpr size_t Guard = 512;
  static constexpr uint8_t GuardByte = 0x5A;
  // Stride is declared before Bytes, so it is already set when Bytes uses it for its size.
  // Reordering the two members would size the vector from an uninitialised value.
  TGuardedBuffer(int32_t Width, int32_t Height, int32_t Bits)
      : Stride(DIBStride(Width, Bits)), Bytes(Guard + static_cast<size_t>(Stride * Height) + Guard, GuardByte) {
    std::fill(Bytes.begin() + Guard, Bytes.end() - Guard, 0x33);
    // The surface draws into the inner part of Bytes. Surface is declared last, so it is destroyed
    // before the memory it points into.
    Surface = std::make_unique<TDIB>(Bytes.data() + Guard, Width, Height, static_cast<int32_t>(Stride), Bits);
  }
  bool GuardIntact() const {
    for (size_t i = 0; i < Guard; ++i)
      if (Bytes[i] != GuardByte || Bytes[Bytes.size() - 1 - i] != GuardByte) return false;
    return true;
  }
  const int64_t Stride;
  std::vector<uint8_t> Bytes;
  std::unique_ptr<TDIB> Surface;
};

// Every depth, pixel mode and operation gets a new odd-sized buffer, 17 by 13. Each operation is
// drawn at every edge point in both colours, and then both guards are checked.
TEST(DrawingBounds, NoDepthOrPixelModeTouchesMemoryOutsideThePixels) {
  for (int32_t bits : {1, 4, 8, 16, 24, 32}) {
    for (uint8_t mode : {pmReplace, pmAdd, pmSubtract, pmChannel, pmGradient}) {
      for (const TOperation& operation : Operations()) {
        SCOPED_TRACE(std::to_string(bits) + " bits, mode " + std::to_string(mode) + ", " + operation.Name);
        TGuardedBuffer buffer(17, 13, bits);
        TDIB& surface = *buffer.Surface;
        surface.SetPixelMode(mode, 3);
        for (uint32_t colour : {Colour, Grey})
          for (auto [x, y] : EdgePoints(surface.BoundsRect())) operation.Draw(surface, x, y, colour);
        ASSERT_TRUE(buffer.GuardIntact());
      }
    }
  }
}

// Only the clip, which excludes its right and bottom edges, may change. A 24-bit surface keeps no
// fourth byte, so the expected background is masked to 0xFFFFFF.
TEST(DrawingBounds, ThePixelsOutsideTheClipStayAsTheyWere) {
  constexpr uint32_t Background = 0xFF102030;
  const TRect clip = {6, 5, 25, 19};
  for (int32_t bits : {24, 32}) {
    for (uint8_t mode : {pmReplace, pmAdd, pmGradient}) {
      for (const TOperation& operation : Operations()) {
        SCOPED_TRACE(std::to_string(bits) + " bits, mode " + std::to_string(mode) + ", " + operation.Name);
        TDIB surface(31, 24, bits);
        surface.FillRect(surface.BoundsRect(), Background);
        surface.SetPixelMode(mode, 1);
        surface.SetClip(clip, 1);
        for (uint32_t colour : {Colour, Grey})
          for (auto [x, y] : EdgePoints(clip)) operation.Draw(surface, x, y, colour);
        const uint32_t background = Background & (bits == 24 ? 0xFFFFFF : 0xFFFFFFFF);
        for (int32_t y = 0; y < surface.Height(); ++y) {
          for (int32_t x = 0; x < surface.Width(); ++x) {
            const bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            if (inside) continue;
            ASSERT_EQ(PixelAt(surface, x, y), background) << x << "," << y;
          }
        }
      }
    }
  }
}

// On 8- and 24-bit surfaces the rectangle leaves every pixel reading 0xFF000000. After
// SetDimensions gives a 32-bit image, the same rasterizer reference draws the rectangle.
TEST(DrawingBounds, TheRasterizerDrawsNothingOnSurfacesOtherThan32Bit) {
  for (int32_t bits : {8, 24}) {
    SCOPED_TRACE(bits);
    TDIB surface(16, 16, bits);
    TRasterizer& r = surface.Rasterizer();
    r.NoLine();
    r.SetFillColor(0xFFFFFFFF);
    r.Rectangle(0, 0, 16, 16);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(surface.ColourAt(x, y), 0xFF000000u) << x << "," << y;
    surface.SetDimensions(16, 16, 32);  // a new image of 32 bits is drawn on
    r.Rectangle(0, 0, 16, 16);
    EXPECT_EQ(PixelAt(surface, 15, 15), 0xFFFFFFFFu);
  }
}

}  // namespace
