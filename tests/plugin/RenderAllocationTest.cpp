// Rendering allocates nothing: every allocation of the process is counted while blocks render.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/plugin/EffectFixture.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};
void Count() {
  if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// The executable's definitions take the place of the C library's for the whole process.
extern "C" void* malloc(size_t Size) {
  Count();
  return __libc_malloc(Size);
}
extern "C" void* calloc(size_t Count_, size_t Size) {
  Count();
  return __libc_calloc(Count_, Size);
}
extern "C" void* realloc(void* Memory, size_t Size) {
  Count();
  return __libc_realloc(Memory, Size);
}
extern "C" void free(void* Memory) { __libc_free(Memory); }

namespace {

TEST_F(EffectTest, RenderAllocatesNothing) {
  struct Setting { int32_t Phase, Position, Sep; };
  const Setting settings[] = {{0, 1, 0}, {300, 0, -40}, {-300, 1, 90}};
  std::vector<float> source = StereoNoise(4096);
  std::vector<float> dest(source.size());
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.Phase);
    Set(ParamPhase, s.Phase);
    Set(ParamPosition, s.Position);
    Set(ParamSeparation, s.Sep);
    Allocations = 0;
    Counting = true;
    for (int block = 0; block < 200; ++block) {
      Plug->Render(source.data(), dest.data(), 1 + block * 13 % 4096);
      Plug->Render(dest.data(), dest.data(), 512);
    }
    Counting = false;
    EXPECT_EQ(Allocations.load(), 0);
  }
}

TEST(AllocationCounter, SeesAllocations) {
  Allocations = 0;
  Counting = true;
  auto* memory = new std::vector<int>(100);
  Counting = false;
  delete memory;
  EXPECT_GE(Allocations.load(), 1) << "the counter must see what it is meant to catch";
}

}  // namespace
