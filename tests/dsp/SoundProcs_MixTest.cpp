// The 2×2 stereo mix against a plain scalar reference written from its formula, bit for bit, over
// every path, a table of block lengths and in-place / out-of-place / unaligned blocks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/SoundProcs.h"

namespace {

enum class TPath { Ramp, FullMix, PlainGain, Unity };
enum class TLayout { InPlace, OutOfPlace, Unaligned };
enum class TKernel { Mix, MixAdd };

const char* NameOf(TPath Path) {
  switch (Path) {
    case TPath::Ramp:
      return "ramp";
    case TPath::FullMix:
      return "full mix";
    case TPath::PlainGain:
      return "plain gain";
    case TPath::Unity:
      return "unity";
  }
  return "?";
}

const char* NameOf(TLayout Layout) {
  switch (Layout) {
    case TLayout::InPlace:
      return "in place";
    case TLayout::OutOfPlace:
      return "out of place";
    case TLayout::Unaligned:
      return "out of place, unaligned";
  }
  return "?";
}

uint32_t Bits(float Value) { return std::bit_cast<uint32_t>(Value); }

// Straight from the formula: ai = ci + k × si, left = a0 L + a2 R, right = a1 R + a3 L. The plain
// gain path has no cross terms; the added form always uses the full formula.
int32_t ReferenceMix(const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients& Coef, bool Add) {
  const bool Ramp = (Bits(Coef.S[0]) | Bits(Coef.S[1]) | Bits(Coef.S[2]) | Bits(Coef.S[3])) != 0;
  const bool Cross = (Bits(Coef.C[2]) | Bits(Coef.C[3])) != 0;
  for (uint32_t k = 0; k < Length; ++k) {
    float a[4];
    for (int i = 0; i < 4; ++i)
      a[i] = Ramp ? Coef.C[i] + static_cast<float>(k) * Coef.S[i] : Coef.C[i];
    const float L = Source[2 * k];
    const float R = Source[2 * k + 1];
    if (Add) {
      Dest[2 * k] = Dest[2 * k] + (a[0] * L + a[2] * R);
      Dest[2 * k + 1] = Dest[2 * k + 1] + (a[1] * R + a[3] * L);
    } else if (Ramp || Cross) {
      Dest[2 * k] = a[0] * L + a[2] * R;
      Dest[2 * k + 1] = a[1] * R + a[3] * L;
    } else {
      Dest[2 * k] = a[0] * L;
      Dest[2 * k + 1] = a[1] * R;
    }
  }
  return Ramp ? 1 : 0;
}

TMixCoefficients CoefficientsFor(TPath Path, std::mt19937& Random) {
  std::uniform_real_distribution<float> Coefficient(-1.5f, 1.5f);
  std::uniform_real_distribution<float> Increment(-0.002f, 0.002f);
  TMixCoefficients Coef{};
  for (float& C : Coef.C) C = Coefficient(Random);
  switch (Path) {
    case TPath::Ramp:
      for (float& S : Coef.S) S = Increment(Random);
      break;
    case TPath::FullMix:
      break;
    case TPath::PlainGain:
      Coef.C[2] = Coef.C[3] = 0.0f;
      break;
    case TPath::Unity:
      Coef = {{1.0f, 1.0f, 0.0f, 0.0f}, {}};
      break;
  }
  return Coef;
}

// Stereo storage with guard frames around the block, filled with a NaN pattern that no
// arithmetic produces, so any write outside the block shows.
constexpr uint32_t GuardFrames = 3;
constexpr uint32_t GuardBits = 0x7FA5A5A5;

struct TFrames {
  std::vector<float> Storage;
  uint32_t Offset;  // frames before the block: the guard, plus one when the block is unaligned

  TFrames(uint32_t Length, uint32_t Offset_)
      : Storage(2 * (Offset_ + Length + GuardFrames)), Offset(Offset_) {
    for (float& Value : Storage) Value = std::bit_cast<float>(GuardBits);
  }
  float* Block() { return Storage.data() + 2 * Offset; }
};

void FillRandom(float* Block, uint32_t Length, std::mt19937& Random) {
  std::uniform_real_distribution<float> Sample(-1.0f, 1.0f);
  for (uint32_t i = 0; i < 2 * Length; ++i) Block[i] = Sample(Random);
}

std::string Describe(float Value) {
  std::ostringstream Text;
  Text << std::setprecision(9) << Value << " (0x" << std::hex << Bits(Value) << ")";
  return Text.str();
}

// Empty when equal, else where and how the two stores first differ (frames before the block are
// negative, the guard after it counts on from Length).
std::string FirstDifference(const TFrames& Got, const TFrames& Want) {
  for (size_t i = 0; i < Want.Storage.size(); ++i) {
    if (Bits(Got.Storage[i]) == Bits(Want.Storage[i])) continue;
    const long Frame = static_cast<long>(i / 2) - static_cast<long>(Want.Offset);
    return "frame " + std::to_string(Frame) + (i % 2 ? " right" : " left") + ": got " +
           Describe(Got.Storage[i]) + ", want " + Describe(Want.Storage[i]);
  }
  return {};
}

TEST(MixStereo2x2, MatchesScalarFormulaBitForBit) {
  const uint32_t Lengths[] = {0, 1, 2, 3, 4, 5, 7, 512, 1023, 70001};
  for (TKernel Kernel : {TKernel::Mix, TKernel::MixAdd}) {
    for (TPath Path : {TPath::Ramp, TPath::FullMix, TPath::PlainGain, TPath::Unity}) {
      for (uint32_t Length : Lengths) {
        for (TLayout Layout : {TLayout::InPlace, TLayout::OutOfPlace, TLayout::Unaligned}) {
          SCOPED_TRACE(std::string(Kernel == TKernel::Mix ? "MixStereo2x2" : "MixStereo2x2Add") +
                       ", " + NameOf(Path) + " path, length " + std::to_string(Length) + ", " +
                       NameOf(Layout));
          std::mt19937 Random(Length * 31 + static_cast<uint32_t>(Path));
          const TMixCoefficients Coef = CoefficientsFor(Path, Random);
          const uint32_t Offset = GuardFrames + (Layout == TLayout::Unaligned ? 1 : 0);
          TFrames Input(Length, GuardFrames);
          TFrames Output(Length, Offset);
          FillRandom(Input.Block(), Length, Random);
          if (Layout == TLayout::InPlace) {
            Output = Input;
          } else if (Kernel == TKernel::MixAdd) {
            FillRandom(Output.Block(), Length, Random);
          }
          TFrames Expected = Output;
          const float* Source = Layout == TLayout::InPlace ? Output.Block() : Input.Block();
          const float* ReferenceSource =
              Layout == TLayout::InPlace ? Expected.Block() : Input.Block();

          const bool Add = Kernel == TKernel::MixAdd;
          const int32_t Want = ReferenceMix(ReferenceSource, Expected.Block(), Length, Coef, Add);
          const int32_t Got = (Add ? SoundProcs.MixStereo2x2Add : SoundProcs.MixStereo2x2)(
              Source, Output.Block(), Length, &Coef);

          EXPECT_EQ(Got, Want);
          const std::string Difference = FirstDifference(Output, Expected);
          EXPECT_TRUE(Difference.empty()) << Difference;
        }
      }
    }
  }
}

struct TFrame {
  float Left;
  float Right;
};

TFrame MixOne(TFrame Input, const TMixCoefficients& Coef) {
  TFrame Output{};
  SoundProcs.MixStereo2x2(&Input.Left, &Output.Left, 1, &Coef);
  return Output;
}

TEST(MixStereo2x2, SingleRampedFrameUsesStartCoefficients) {
  const TMixCoefficients Coef{{0.5f, 0.25f, 0.125f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  const TFrame Output = MixOne({2.0f, 3.0f}, Coef);
  EXPECT_EQ(Output.Left, 0.5f * 2.0f + 0.125f * 3.0f);
  EXPECT_EQ(Output.Right, 0.25f * 3.0f + 1.0f * 2.0f);
}

TEST(MixStereo2x2, UnityInPlaceLeavesBlockUntouched) {
  // Signalling NaNs come back quietened from any multiply, so a block that went through the
  // arithmetic would not keep these bit patterns.
  constexpr uint32_t SignallingNaN = 0x7F800001;
  std::vector<float> Block(2 * 9, std::bit_cast<float>(SignallingNaN));
  const TMixCoefficients Unity{{1.0f, 1.0f, 0.0f, 0.0f}, {}};
  EXPECT_EQ(SoundProcs.MixStereo2x2(Block.data(), Block.data(), 9, &Unity), 0);
  for (float Value : Block) EXPECT_EQ(Bits(Value), SignallingNaN);
}

TEST(MixStereo2x2, NegativeZeroCrossCoefficientTakesFullMix) {
  const TMixCoefficients Coef{{1.0f, 1.0f, -0.0f, 0.0f}, {}};
  const TFrame Output = MixOne({0.75f, -0.25f}, Coef);
  EXPECT_EQ(Output.Left, 0.75f);
  EXPECT_EQ(Output.Right, -0.25f);
  // Only the full mix forms −0.0 × R, which an infinite right sample turns into NaN.
  const float Infinity = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::isnan(MixOne({0.75f, Infinity}, Coef).Left));
  const TMixCoefficients Plain{{1.0f, 1.0f, 0.0f, 0.0f}, {}};
  EXPECT_EQ(MixOne({0.75f, Infinity}, Plain).Left, 0.75f);
}

TEST(MixStereo2x2, HalfCoefficientsGiveMidSignalOnBothSides) {
  const TMixCoefficients Half{{0.5f, 0.5f, 0.5f, 0.5f}, {}};
  for (TFrame Input : {TFrame{0.3f, 0.7f}, TFrame{-1.0f, 0.125f}, TFrame{0.1f, 0.2f}}) {
    const TFrame Output = MixOne(Input, Half);
    EXPECT_EQ(Output.Left, (Input.Left + Input.Right) / 2);
    EXPECT_EQ(Output.Right, (Input.Left + Input.Right) / 2);
  }
}

}  // namespace
