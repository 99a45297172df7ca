#include "controls/ClassicFramePainter.h"

#include <algorithm>

namespace {

TRect Inset(const TRect& R, int32_t D) { return {R.Left + D, R.Top + D, R.Right - D, R.Bottom - D}; }

// A band W wide along the inside of R: Near on the top and left sides, Far on the bottom and
// right. Mitred, the top-right and bottom-left corners split along their diagonal (the diagonal
// itself halfway); otherwise the far sides own those corners.
void Edge(TDIB& S, const TRect& R, uint32_t Near, uint32_t Far, int32_t W, bool Mitred) {
  if (R.Width() < 2 * W || R.Height() < 2 * W) {
    S.FillRect(R, Far);
    return;
  }
  S.BevelFrame(R, Near, Far, 256, W);
  if (!Mitred) return;
  const uint32_t middle = MixPixel(Near, Far, 128);
  // In both corner squares (a across from the left, b down from the top) the near side lies
  // before the diagonal a + b = W − 1.
  for (int32_t b = 0; b < W; ++b)
    for (int32_t a = 0; a < W; ++a) {
      const uint32_t colour = a + b < W - 1 ? Near : a + b == W - 1 ? middle : Far;
      S.FillRect({R.Right - W + a, R.Top + b, R.Right - W + a + 1, R.Top + b + 1}, colour);
      S.FillRect({R.Left + a, R.Bottom - W + b, R.Left + a + 1, R.Bottom - W + b + 1}, colour);
    }
}

void Frame(TDIB& S, const TRect& R, uint32_t Colour, int32_t W) { S.FrameRect(R, Colour, 256, W); }

// Leaves the four corner pixels of a one-pixel frame in the face colour: a softly rounded box.
void RoundCorners(TDIB& S, const TRect& R, uint32_t Face) {
  for (const int32_t x : {R.Left, R.Right - 1})
    for (const int32_t y : {R.Top, R.Bottom - 1}) S.FillRect({x, y, x + 1, y + 1}, Face);
}

}  // namespace

uint32_t MixPixel(uint32_t A, uint32_t B, int32_t W) {
  auto channel = [W](uint32_t a, uint32_t b, int shift) {
    const int32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    return static_cast<uint32_t>(y + (x - y) * W / 256) << shift;
  };
  return 0xFF000000u | channel(A, B, 16) | channel(A, B, 8) | channel(A, B, 0);
}

TFrameColours FrameColours(TColor Face, const TContrastPair& Pair) {
  const uint32_t dark = SwapRB(Pair.Dark) | 0xFF000000u;
  return {SwapRB(Face) | 0xFF000000u, SwapRB(Pair.Light) | 0xFF000000u, dark, MixPixel(dark, 0xFF000000u, 128)};
}

void DrawClassicBorder(TDIB& S, const TRect& R, TQuickBorderStyle Style, const TFrameColours& C) {
  switch (Style) {
    case TQuickBorderStyle::bsNone:
    case TQuickBorderStyle::bsUnknown:
    case TQuickBorderStyle::bsRaised: return;
    case TQuickBorderStyle::bsRounded: Frame(S, R, C.Dark, 1); RoundCorners(S, R, C.Face); return;
    case TQuickBorderStyle::bsBlack: Frame(S, R, 0xFF000000u, 1); return;
    case TQuickBorderStyle::bsSingle: Edge(S, R, C.Dark, C.Light, 1, false); return;
    case TQuickBorderStyle::bsFlatSingle: Frame(S, R, C.Dark, 1); return;
    case TQuickBorderStyle::bsOpaqueSingle: Frame(S, R, C.Outline, 1); return;
    case TQuickBorderStyle::bsMiterSingle: Edge(S, R, C.Dark, C.Light, 1, true); return;
    case TQuickBorderStyle::bsOpaqueMiterSingle: Edge(S, R, C.Outline, C.Dark, 1, true); return;
    case TQuickBorderStyle::bsColorSingle: Edge(S, R, C.Light, C.Dark, 1, false); return;
    case TQuickBorderStyle::bsColorMiterSingle: Edge(S, R, C.Light, C.Dark, 1, true); return;
    case TQuickBorderStyle::bsRoomSingle: Frame(S, R, C.Light, 1); return;
    case TQuickBorderStyle::bsDouble:
      Edge(S, R, C.Dark, C.Light, 1, false);
      Edge(S, Inset(R, 1), C.Outline, C.Face, 1, false);
      return;
    case TQuickBorderStyle::bsFlatDouble: Frame(S, R, C.Dark, 2); return;
    case TQuickBorderStyle::bsOpaqueDouble:
      Frame(S, R, C.Outline, 1);
      Frame(S, Inset(R, 1), C.Dark, 1);
      return;
    case TQuickBorderStyle::bsMiterDouble: Edge(S, R, C.Dark, C.Light, 2, true); return;
    case TQuickBorderStyle::bsColorDouble:
      Edge(S, R, C.Light, C.Outline, 1, false);
      Edge(S, Inset(R, 1), MixPixel(C.Light, C.Face, 128), C.Dark, 1, false);
      return;
    case TQuickBorderStyle::bsOutlineDouble:
      Frame(S, R, C.Outline, 1);
      Frame(S, Inset(R, 1), C.Light, 1);
      return;
    case TQuickBorderStyle::bsOpaqueDoubleAlt:
      Frame(S, R, C.Dark, 1);
      Frame(S, Inset(R, 1), C.Outline, 1);
      return;
  }
}

void DrawClassicButton(TDIB& S, const TRect& R, TBtnFrameStyle Style, const TFrameColours& C, bool Down,
                       int32_t Highlight, int32_t Unit) {
  const int32_t u = std::max(1, Unit);
  const int32_t lift = std::clamp(Highlight, 0, 256) / 2;
  // Lit, the face goes up to three eighths of the way to white.
  const uint32_t face = MixPixel(0xFFFFFFFFu, C.Face, lift * 3 / 4);
  const uint32_t pressed = MixPixel(C.Dark, face, 96);
  const uint32_t fill = Down ? pressed : face;
  const uint32_t nearEdge = Down ? C.Dark : C.Light, farEdge = Down ? C.Light : C.Dark;
  switch (Style) {
    case FS_Bitmap:
      // A classic push button: an outlined raised bevel two pixels deep.
      S.FillRect(R, fill);
      Edge(S, R, Down ? C.Outline : C.Light, Down ? C.Light : C.Outline, u, false);
      Edge(S, Inset(R, u), Down ? C.Dark : MixPixel(C.Light, fill, 128), Down ? fill : C.Dark, u, false);
      return;
    case FS_Transparent:
      // Only a frame, once lit or pressed.
      if (Down)
        Edge(S, R, C.Dark, C.Light, u, false);
      else if (lift > 0)
        S.FrameRect(R, C.Light, lift * 2, u);
      return;
    case FS_Gol3D:
    case FS_Gol3D2: {
      const int32_t depth = (Style == FS_Gol3D ? 1 : 2) * u;
      S.FillGradientV(R, Down ? pressed : MixPixel(C.Light, face, 160), Down ? face : MixPixel(C.Dark, face, 64), 256, 0);
      Frame(S, R, C.Outline, u);
      Edge(S, Inset(R, u), nearEdge, farEdge, depth, false);
      return;
    }
    case FS_GolFlat:
      S.FillRect(R, fill);
      Frame(S, R, C.Outline, u);
      return;
    case FS_GolFlat2:
      S.FillRect(R, fill);
      Frame(S, R, C.Dark, 2 * u);
      return;
    case FS_GolGradient:
      S.FillGradientV(R, Down ? C.Dark : C.Light, Down ? C.Light : C.Dark, 256, 0);
      S.FillRect(Inset(R, 2 * u), MixPixel(fill, Down ? C.Dark : C.Light, 160));
      Frame(S, R, C.Outline, u);
      return;
    case FS_Raised:
      S.FillRect(R, fill);
      Edge(S, R, nearEdge, farEdge, u, false);
      return;
    case FS_Engraved:
      // A groove: a dark line with a light one a pixel below and right of it (a ridge when down).
      S.FillRect(R, fill);
      Frame(S, {R.Left + u, R.Top + u, R.Right, R.Bottom}, Down ? C.Dark : C.Light, u);
      Frame(S, {R.Left, R.Top, R.Right - u, R.Bottom - u}, Down ? C.Light : C.Dark, u);
      return;
    case FS_Plain: S.FillRect(R, fill); return;
    case FS_FlatBorder:
      S.FillRect(R, fill);
      Frame(S, R, Down ? C.Outline : C.Dark, (Down ? 2 : 1) * u);
      return;
    case FS_Glass:
    case FS_Glass2: {
      // A shine over the upper half; the second kind adds a darkening lower half and a light rim.
      const TRect upper{R.Left, R.Top, R.Right, R.Top + R.Height() / 2};
      const TRect lower{R.Left, upper.Bottom, R.Right, R.Bottom};
      if (Style == FS_Glass) {
        S.FillRect(lower, fill);
      } else {
        S.FillGradientV(lower, fill, MixPixel(C.Dark, fill, 160), 256, 0);
      }
      S.FillGradientV(upper, MixPixel(0xFFFFFFFFu, fill, Down ? 48 : 112), MixPixel(0xFFFFFFFFu, fill, Down ? 16 : 48), 256, 0);
      Frame(S, R, C.Outline, u);
      if (Style == FS_Glass2) Frame(S, Inset(R, u), MixPixel(0xFFFFFFFFu, fill, 64), u);
      return;
    }
    case FS_GolFlatOld:
      S.FillRect(R, fill);
      Frame(S, R, C.Outline, u);
      S.FillRect({R.Left + u, R.Top + u, R.Right - u, R.Top + 2 * u}, Down ? C.Dark : C.Light);
      return;
    default: return;
  }
}
