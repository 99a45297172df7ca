// The 2×2 stereo mix against a plain scalar reference written from its formula, bit for bit, over
// every path, a table of block lengths and in-place / out-of-place / unaligned blocks. Every test
// runs once through the kernel table and once for each instruction-set variant of the paths; a
// variant this processor cannot run is reported as skipped.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <iomanip>
#include <limits>
#include <new>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/SoundProcs.h"
#include "dsp/SoundProcs_p.h"

namespace {

namespace K = SoundProcsKernels;

enum class TPath { Ramp, FullMix, PlainGain, Unity };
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

const char* NameOf(TKernel Kernel) {
  return Kernel == TKernel::Mix ? "MixStereo2x2" : "MixStereo2x2Add";
}

constexpr TPath AllPaths[] = {TPath::Ramp, TPath::FullMix, TPath::PlainGain, TPath::Unity};
constexpr TKernel AllKernels[] = {TKernel::Mix, TKernel::MixAdd};

// One way to reach the mix: through the kernel table (Paths null), or one variant's paths.
struct TVariant {
  const char* Name;
  const K::TMixPaths* Paths;
  bool (*Runs)();
};

// Names the variant in test listings (the default prints its bytes).
void PrintTo(const TVariant& Variant, std::ostream* Out) { *Out << Variant.Name; }

bool AlwaysRuns() { return true; }

const TVariant Variants[] = {
    {"Table", nullptr, &AlwaysRuns},
    {"SSE2", &K::MixPathsSse2, &AlwaysRuns},
    {"AVX2", &K::MixPathsAvx2, &K::CpuRunsAvx2},
};

uint32_t Bits(float Value) { return std::bit_cast<uint32_t>(Value); }

// Straight from the formula: ai = ci + k × si, left = a0 L + a2 R, right = a1 R + a3 L. The plain
// gain path has no cross terms; the added form always uses the full formula.
int32_t ReferenceMix(const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients& Coef, TKernel Kernel) {
  const bool ramp = (Bits(Coef.S[0]) | Bits(Coef.S[1]) | Bits(Coef.S[2]) | Bits(Coef.S[3])) != 0;
  const bool cross = (Bits(Coef.C[2]) | Bits(Coef.C[3])) != 0;
  for (uint32_t k = 0; k < Length; ++k) {
    float a[4];
    for (int i = 0; i < 4; ++i)
      a[i] = ramp ? Coef.C[i] + static_cast<float>(k) * Coef.S[i] : Coef.C[i];
    const float left = Source[2 * k];
    const float right = Source[2 * k + 1];
    if (Kernel == TKernel::MixAdd) {
      Dest[2 * k] = Dest[2 * k] + (a[0] * left + a[2] * right);
      Dest[2 * k + 1] = Dest[2 * k + 1] + (a[1] * right + a[3] * left);
    } else if (ramp || cross) {
      Dest[2 * k] = a[0] * left + a[2] * right;
      Dest[2 * k + 1] = a[1] * right + a[3] * left;
    } else {
      Dest[2 * k] = a[0] * left;
      Dest[2 * k + 1] = a[1] * right;
    }
  }
  return ramp ? 1 : 0;
}

TMixCoefficients CoefficientsFor(TPath Path, std::mt19937& Random) {
  std::uniform_real_distribution<float> coefficient(-1.5f, 1.5f);
  std::uniform_real_distribution<float> increment(-0.002f, 0.002f);
  TMixCoefficients coef{};
  for (float& c : coef.C) c = coefficient(Random);
  switch (Path) {
    case TPath::Ramp:
      for (float& s : coef.S) s = increment(Random);
      break;
    case TPath::FullMix:
      break;
    case TPath::PlainGain:
      coef.C[2] = coef.C[3] = 0.0f;
      break;
    case TPath::Unity:
      coef = {{1.0f, 1.0f, 0.0f, 0.0f}, {}};
      break;
  }
  return coef;
}

// Where the blocks lie: Dest (and Source, when in place) starts Shift values past a 64-byte
// boundary; an out-of-place Source starts on one. The shifts give every number of frames before a
// 32-byte boundary, and a Dest that is not even 8-byte aligned.
struct TLayout {
  const char* Name;
  bool InPlace;
  uint32_t Shift;
};

const TLayout Layouts[] = {
    {"in place, aligned", true, 0},
    {"in place, 3 frames past a 32-byte boundary", true, 6},
    {"out of place, aligned", false, 0},
    {"out of place, Dest 1 frame past a 32-byte boundary", false, 2},
    {"out of place, Dest 2 frames past a 32-byte boundary", false, 4},
    {"out of place, Dest 3 frames past a 32-byte boundary", false, 6},
    {"out of place, Dest half a frame past a 32-byte boundary", false, 1},
};

template <class T>
struct TCacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t Alignment{64};
  TCacheLineAllocator() = default;
  template <class U>
  explicit TCacheLineAllocator(const TCacheLineAllocator<U>&) {}
  T* allocate(size_t Count) {
    return static_cast<T*>(::operator new(Count * sizeof(T), Alignment));
  }
  void deallocate(T* Values, size_t) { ::operator delete(Values, Alignment); }
  bool operator==(const TCacheLineAllocator&) const = default;
};

// Stereo storage with guard values around the block, filled with a NaN pattern that no
// arithmetic produces, so any write outside the block shows.
constexpr uint32_t GuardValues = 16;  // a whole cache line before the block, as much after it
constexpr uint32_t GuardBits = 0x7FA5A5A5;

struct TFrames {
  std::vector<float, TCacheLineAllocator<float>> Storage;
  uint32_t Start;  // index of the block's first value

  TFrames(uint32_t Length, uint32_t Shift)
      : Storage(GuardValues + Shift + 2 * Length + GuardValues, std::bit_cast<float>(GuardBits)),
        Start(GuardValues + Shift) {}
  float* Block() { return Storage.data() + Start; }
};

void FillRandom(float* Block, uint32_t Length, std::mt19937& Random) {
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  for (uint32_t i = 0; i < 2 * Length; ++i) Block[i] = sample(Random);
}

std::string Describe(float Value) {
  std::ostringstream text;
  text << std::setprecision(9) << Value << " (0x" << std::hex << Bits(Value) << ")";
  return text.str();
}

// Empty when equal, else where and how the two stores first differ (values before the block are
// negative, the guard after it counts on from 2 × Length).
std::string FirstDifference(const TFrames& Got, const TFrames& Want) {
  for (size_t i = 0; i < Want.Storage.size(); ++i) {
    if (Bits(Got.Storage[i]) == Bits(Want.Storage[i])) continue;
    const long value = static_cast<long>(i) - static_cast<long>(Want.Start);
    return "value " + std::to_string(value) + ": got " + Describe(Got.Storage[i]) + ", want " +
           Describe(Want.Storage[i]);
  }
  return {};
}

class MixStereo2x2 : public testing::TestWithParam<TVariant> {
 protected:
  void SetUp() override {
    if (!GetParam().Runs()) GTEST_SKIP() << GetParam().Name << " does not run on this processor";
  }

  // The kernel of the variant under test.
  static int32_t Mix(TKernel Kernel, const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients& Coef) {
    const bool add = Kernel == TKernel::MixAdd;
    const K::TMixPaths* paths = GetParam().Paths;
    if (paths == nullptr) {
      return (add ? SoundProcs.MixStereo2x2Add : SoundProcs.MixStereo2x2)(Source, Dest, Length,
                                                                          &Coef);
    }
    return add ? K::MixStereo2x2Add(*paths, Source, Dest, Length, &Coef)
               : K::MixStereo2x2(*paths, Source, Dest, Length, &Coef);
  }

  struct TFrame {
    float Left;
    float Right;
  };
  static TFrame MixOne(TFrame Input, const TMixCoefficients& Coef) {
    TFrame output{};
    Mix(TKernel::Mix, &Input.Left, &output.Left, 1, Coef);
    return output;
  }
};

// With the layouts, the lengths leave every remainder of pairs, of four-frame vectors and of
// eight-frame turns, with and without whole ones before it.
TEST_P(MixStereo2x2, MatchesScalarFormulaBitForBit) {
  const uint32_t lengths[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 512, 1023, 70001};
  for (TKernel kernel : AllKernels) {
    for (TPath path : AllPaths) {
      for (uint32_t length : lengths) {
        for (const TLayout& layout : Layouts) {
          SCOPED_TRACE(std::string(NameOf(kernel)) + ", " + NameOf(path) + " path, length " +
                       std::to_string(length) + ", " + layout.Name);
          std::mt19937 random(length * 31 + static_cast<uint32_t>(path));
          const TMixCoefficients coef = CoefficientsFor(path, random);
          TFrames input(length, layout.InPlace ? layout.Shift : 0);
          TFrames output(length, layout.Shift);
          FillRandom(input.Block(), length, random);
          if (layout.InPlace) {
            output = input;
          } else if (kernel == TKernel::MixAdd) {
            FillRandom(output.Block(), length, random);
          }
          TFrames expected = output;
          const float* source = layout.InPlace ? output.Block() : input.Block();
          const float* referenceSource = layout.InPlace ? expected.Block() : input.Block();

          const int32_t want =
              ReferenceMix(referenceSource, expected.Block(), length, coef, kernel);
          const int32_t got = Mix(kernel, source, output.Block(), length, coef);

          EXPECT_EQ(got, want);
          const std::string difference = FirstDifference(output, expected);
          EXPECT_TRUE(difference.empty()) << difference;
        }
      }
    }
  }
}

// Blocks that end where an inaccessible page begins: a kernel that reads or writes even one byte
// past the block (a whole vector for a partial one) faults and the test dies.
class TPageEndBlocks {
 public:
  TPageEndBlocks() : pageSize(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* mapped =
        mmap(nullptr, 4 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    base = static_cast<char*>(mapped);
    if (mprotect(base + pageSize, pageSize, PROT_NONE) != 0 ||
        mprotect(base + 3 * pageSize, pageSize, PROT_NONE) != 0) {
      munmap(base, 4 * pageSize);
      base = nullptr;
    }
  }
  ~TPageEndBlocks() {
    if (base != nullptr) munmap(base, 4 * pageSize);
  }
  TPageEndBlocks(const TPageEndBlocks&) = delete;
  TPageEndBlocks& operator=(const TPageEndBlocks&) = delete;

  bool Mapped() const { return base != nullptr; }
  // The last Length frames of the first (Which = 0) or second (Which = 1) accessible page.
  float* Block(int Which, uint32_t Length) const {
    return reinterpret_cast<float*>(base + (2 * Which + 1) * pageSize) - 2 * Length;
  }

 private:
  size_t pageSize;
  char* base = nullptr;
};

TEST_P(MixStereo2x2, TouchesNothingPastTheBlock) {
  TPageEndBlocks pages;
  ASSERT_TRUE(pages.Mapped());
  for (TKernel kernel : AllKernels) {
    for (TPath path : AllPaths) {
      for (uint32_t length = 1; length <= 9; ++length) {
        for (bool inPlace : {true, false}) {
          SCOPED_TRACE(std::string(NameOf(kernel)) + ", " + NameOf(path) + " path, length " +
                       std::to_string(length) + (inPlace ? ", in place" : ", out of place"));
          std::mt19937 random(length);
          const TMixCoefficients coef = CoefficientsFor(path, random);
          float* dest = pages.Block(1, length);
          const float* source = inPlace ? dest : pages.Block(0, length);
          FillRandom(pages.Block(0, length), length, random);
          FillRandom(dest, length, random);
          std::vector<float> expected(dest, dest + 2 * length);
          const int32_t want = ReferenceMix(inPlace ? expected.data() : source, expected.data(),
                                            length, coef, kernel);

          EXPECT_EQ(Mix(kernel, source, dest, length, coef), want);
          for (uint32_t i = 0; i < 2 * length; ++i) {
            ASSERT_EQ(Bits(dest[i]), Bits(expected[i])) << "value " << i;
          }
        }
      }
    }
  }
}

// The path is chosen from all four coefficients and all four steps: one cross coefficient or one
// step alone (the random cases above set them all or none) must still lead to the full formula.
TEST_P(MixStereo2x2, EachCoefficientAndStepAloneChoosesThePath) {
  constexpr uint32_t Length = 9;
  for (TKernel kernel : AllKernels) {
    for (int i = 0; i < 4; ++i) {
      for (bool step : {false, true}) {
        if (!step && i < 2) continue;  // the direct gains never change the path
        SCOPED_TRACE(std::string(NameOf(kernel)) + (step ? ", step " : ", cross coefficient ") +
                     std::to_string(i) + " alone");
        TMixCoefficients coef{{0.5f, 0.75f, 0.0f, 0.0f}, {}};
        (step ? coef.S[i] : coef.C[i]) = 0.25f;
        std::mt19937 random(static_cast<uint32_t>(i));
        std::vector<float> source(2 * Length), output(2 * Length), expected(2 * Length);
        FillRandom(source.data(), Length, random);
        FillRandom(output.data(), Length, random);
        expected = output;
        const int32_t want = ReferenceMix(source.data(), expected.data(), Length, coef, kernel);
        EXPECT_EQ(Mix(kernel, source.data(), output.data(), Length, coef), want);
        for (uint32_t v = 0; v < 2 * Length; ++v)
          ASSERT_EQ(Bits(output[v]), Bits(expected[v])) << "value " << v;
      }
    }
  }
}

TEST_P(MixStereo2x2, SingleRampedFrameUsesStartCoefficients) {
  const TMixCoefficients coef{{0.5f, 0.25f, 0.125f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  const TFrame output = MixOne({2.0f, 3.0f}, coef);
  EXPECT_EQ(output.Left, 0.5f * 2.0f + 0.125f * 3.0f);
  EXPECT_EQ(output.Right, 0.25f * 3.0f + 1.0f * 2.0f);
}

TEST_P(MixStereo2x2, UnityInPlaceLeavesBlockUntouched) {
  // Signalling NaNs come back quietened from any multiply, so a block that went through the
  // arithmetic would not keep these bit patterns.
  constexpr uint32_t SignallingNaN = 0x7F800001;
  std::vector<float> block(2 * 9, std::bit_cast<float>(SignallingNaN));
  const TMixCoefficients unity{{1.0f, 1.0f, 0.0f, 0.0f}, {}};
  EXPECT_EQ(Mix(TKernel::Mix, block.data(), block.data(), 9, unity), 0);
  for (float value : block) EXPECT_EQ(Bits(value), SignallingNaN);
}

TEST_P(MixStereo2x2, NegativeZeroCrossCoefficientTakesFullMix) {
  const TMixCoefficients coef{{1.0f, 1.0f, -0.0f, 0.0f}, {}};
  const TFrame output = MixOne({0.75f, -0.25f}, coef);
  EXPECT_EQ(output.Left, 0.75f);
  EXPECT_EQ(output.Right, -0.25f);
  // Only the full mix forms −0.0 × R, which an infinite right sample turns into NaN.
  const float infinity = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::isnan(MixOne({0.75f, infinity}, coef).Left));
  const TMixCoefficients plain{{1.0f, 1.0f, 0.0f, 0.0f}, {}};
  EXPECT_EQ(MixOne({0.75f, infinity}, plain).Left, 0.75f);
}

TEST_P(MixStereo2x2, HalfCoefficientsGiveMidSignalOnBothSides) {
  const TMixCoefficients half{{0.5f, 0.5f, 0.5f, 0.5f}, {}};
  for (TFrame input : {TFrame{0.3f, 0.7f}, TFrame{-1.0f, 0.125f}, TFrame{0.1f, 0.2f}}) {
    const TFrame output = MixOne(input, half);
    EXPECT_EQ(output.Left, (input.Left + input.Right) / 2);
    EXPECT_EQ(output.Right, (input.Left + input.Right) / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, MixStereo2x2, testing::ValuesIn(Variants),
                         [](const testing::TestParamInfo<TVariant>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
