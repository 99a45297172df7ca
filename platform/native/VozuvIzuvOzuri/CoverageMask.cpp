/*
 * Holds the coverage image and its filters. Each filter works in place or returns a mask of the
 * same placement, so none grows the mask. Tone curves are derived from filter and sharpness and
 * kept once per pair behind a mutex, while blur, softening, shift and gain rewrite the coverage
 * bytes.
 */
#include "CoverageMask.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "FontCacheAbi.h"

void TCoverageMask::Reset(int NewLeft, int NewTop, int NewWidth, int NewHeight) {
  Left = NewLeft;
  Top = NewTop;
  // Negative sizes give an empty mask, and every value starts at 0.
  Width = std::max(NewWidth, 0);
  Height = std::max(NewHeight, 0);
  Values.assign(static_cast<size_t>(Width) * Height, 0);
}

namespace {

std::array<uint8_t, 256> ComputeToneCurve(uint16_t Filter, float Sharpness) {
  // Exponent below 1 thickens faint edges: antialiased strokes read a little firmer.
  double Gamma = 1.0;
  // A non-finite sharpness counts as 1; any other is held in 0.1 … 10 before the filter scales it.
  double Contrast = std::isfinite(Sharpness) ? std::clamp<double>(Sharpness, 0.1, 10.0) : 1.0;
  switch (Filter) {
    case QFF_Default:
      Gamma = 1 / 1.15;
      break;
    case QFF_Sharper:
      Gamma = 1 / 1.1;
      Contrast *= 1.6;
      break;
    case QFF_Smoother:
      Contrast *= 0.8;
      break;
    default:
      break;
  }
  std::array<uint8_t, 256> Curve{};
  for (int Index = 0; Index < 256; ++Index) {
    const double Linear = std::pow(Index / 255.0, Gamma);
    const double Rise = std::pow(Linear, Contrast);
    const double Fall = std::pow(1 - Linear, Contrast);
    // Example with QFF_None and sharpness 2: index 64 gives Linear 0.251, Rise 0.063 and Fall
    // 0.561, so the value is 0.101 and the entry is 26.
    const double Value = Rise + Fall > 0 ? Rise / (Rise + Fall) : Linear;
    Curve[Index] = static_cast<uint8_t>(std::lround(std::clamp(Value, 0.0, 1.0) * 255));
  }
  return Curve;
}

}  // namespace

std::array<uint8_t, 256> MakeToneCurve(uint16_t Filter, float Sharpness) {
  // A handful of filter and sharpness pairs are in use; each curve is worked out once.
  static std::mutex Lock;
  // Never destroyed, as the cache whose glyphs use them.
  static auto& Curves = *new std::map<std::pair<uint16_t, float>, std::array<uint8_t, 256>>;
  std::lock_guard Guard(Lock);
  const auto Key = std::make_pair(Filter, Sharpness);
  auto Found = Curves.find(Key);
  // Lookup and insertion both run under Lock, and the caller receives its own copy of the curve.
  if (Found == Curves.end()) Found = Curves.emplace(Key, ComputeToneCurve(Filter, Sharpness)).first;
  return Found->second;
}

namespace {

// One box pass along a line of Count values spaced Step apart.
void BoxLine(uint8_t* Line, int Count, ptrdiff_t Step, int Radius, std::vector<int>& Scratch) {
  // The line is copied first because it is overwritten while the running sum still needs its old
  // values.
  Scratch.assign(Count, 0);
  for (int Index = 0; Index < Count; ++Index) Scratch[Index] = Line[Index * Step];
  const int Window = 2 * Radius + 1;
  int Sum = 0;
  for (int Index = -Radius; Index <= Radius; ++Index)
    if (Index >= 0 && Index < Count) Sum += Scratch[Index];
  for (int Index = 0; Index < Count; ++Index) {
    // The sum is always divided by the full window, so samples past the ends count as 0 and edges
    // fade: radius 1 over 0, 255, 0 gives 85, 85, 85.
    Line[Index * Step] = static_cast<uint8_t>((Sum + Window / 2) / Window);
    const int Leaving = Index - Radius;
    const int Entering = Index + Radius + 1;
    if (Leaving >= 0) Sum -= Scratch[Leaving];
    if (Entering < Count) Sum += Scratch[Entering];
  }
}

}  // namespace

void BlurMask(TCoverageMask& Mask, int Radius) {
  if (Radius < 1 || Mask.Values.empty()) return;
  std::vector<int> Scratch;
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (int Y = 0; Y < Mask.Height; ++Y) BoxLine(Mask.Row(Y), Mask.Width, 1, Radius, Scratch);
    for (int X = 0; X < Mask.Width; ++X)
      BoxLine(Mask.Values.data() + X, Mask.Height, Mask.Width, Radius, Scratch);
  }
}

void SoftenMask(TCoverageMask& Mask) {
  if (Mask.Values.empty()) return;
  // Neighbours are read from this unchanged copy, not from pixels already rewritten.
  const TCoverageMask Source = Mask;
  auto At = [&](int X, int Y) -> int {
    X = std::clamp(X, 0, Mask.Width - 1);
    Y = std::clamp(Y, 0, Mask.Height - 1);
    return Source.Row(Y)[X];
  };
  for (int Y = 0; Y < Mask.Height; ++Y) {
    uint8_t* Row = Mask.Row(Y);
    for (int X = 0; X < Mask.Width; ++X) {
      int Sum = 0;
      for (int Dy = -1; Dy <= 1; ++Dy)
        for (int Dx = -1; Dx <= 1; ++Dx) Sum += At(X + Dx, Y + Dy) * (2 - std::abs(Dx)) * (2 - std::abs(Dy));
      Row[X] = static_cast<uint8_t>((Source.Row(Y)[X] * 16 + Sum + 16) / 32);
    }
  }
}

TCoverageMask ShiftedMask(const TCoverageMask& Source, int Dx, int Dy) {
  TCoverageMask Result;
  Result.Reset(Source.Left, Source.Top, Source.Width, Source.Height);
  for (int Y = 0; Y < Source.Height; ++Y) {
    const int FromY = Y - Dy;
    if (FromY < 0 || FromY >= Source.Height) continue;
    const int FromX = std::max(0, -Dx);
    // X runs only where X + Dx stays inside the row: with width 5 and Dx 2, sources 0 … 2 land on
    // 2 … 4, and pixels left uncovered stay 0.
    const int ToX = std::min(Source.Width, Source.Width - Dx);
    for (int X = FromX; X < ToX; ++X) Result.Row(Y)[X + Dx] = Source.Row(FromY)[X];
  }
  return Result;
}

void AmplifyMask(TCoverageMask& Mask, int Gain) {
  // Gain 256 keeps the mask as it is, while 512 turns 200 into 400, which is held at 255.
  for (uint8_t& Value : Mask.Values) Value = static_cast<uint8_t>(std::min(255, Value * Gain / 256));
}
