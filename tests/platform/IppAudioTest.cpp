#include "graphics/NativeServices.h"

#include "graphics/NativeServices_p.h"
#include "platform/toolkit/Exceptions.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

using testing::HasSubstr;

// The statuses the bound functions return, compared by value: zero on success, and these negatives
// for a bad length or a null pointer.
constexpr int StatusNoError = 0;
constexpr int StatusSizeError = -6;
constexpr int StatusNullPointer = -8;

// ctest sets the tests' settings store; a direct run of this program gets the same one.
class IppAudioTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once before the suite's tests; setenv's last argument 1 would overwrite, so the check
    // keeps a value ctest already gave.
    if (const char* path = std::getenv("STERVANE_REGISTRY"); !path || !*path)
      setenv("STERVANE_REGISTRY", STERVANE_TEST_REGISTRY_FILE, 1);
  }
};

TEST_F(IppAudioTest, BindsTheLibraryOfTheInstallTree) {
  EXPECT_EQ(SharedFolder(), STERVANE_TEST_DIST_SHARED);
  const TIppAudioProcs& procs = IppAudio();
  // Two calls giving the same address show that the table is built once and then shared.
  EXPECT_EQ(&procs, &IppAudio());
  for (void* proc : {reinterpret_cast<void*>(procs.ippsCopy_64s),
                     reinterpret_cast<void*>(procs.ippsZero_8u)}) {
    Dl_info info{};
    // dladdr maps each function pointer back to the file it was loaded from.
    ASSERT_NE(dladdr(proc, &info), 0);
    EXPECT_EQ(std::string(info.dli_fname), STERVANE_TEST_DIST_SHARED "dsp_ippv2_x64.so");
  }
}

TEST_F(IppAudioTest, CopyMovesWholeFramesAndNothingMore) {
  const auto copy = IppAudio().ippsCopy_64s;
  for (const int length : {1, 3, 64, 1000}) {
    SCOPED_TRACE(length);
    std::vector<int64_t> source(length);
    // A large starting value makes every element differ from the -1 sentinel, so a skipped frame
    // cannot pass by chance.
    std::iota(source.begin(), source.end(), INT64_C(0x0123456789AB0000));
    // One slot more than the length: with length 3, dest[0..2] take the source and dest[3] must
    // still be -1.
    std::vector<int64_t> dest(length + 1, -1);
    EXPECT_EQ(copy(source.data(), dest.data(), length), StatusNoError);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), dest.begin()));
    EXPECT_EQ(dest[length], -1);
  }
}

TEST_F(IppAudioTest, ZeroClearsTheBytesAndNothingMore) {
  const auto zero = IppAudio().ippsZero_8u;
  for (const int length : {1, 7, 4096}) {
    SCOPED_TRACE(length);
    // The extra byte at index length keeps 0xAB only if the fill stops exactly at length.
    std::vector<uint8_t> bytes(length + 1, 0xAB);
    EXPECT_EQ(zero(bytes.data(), length), StatusNoError);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end() - 1, 0), length);
    EXPECT_EQ(bytes[length], 0xAB);
  }
}

TEST_F(IppAudioTest, BadArgumentsGiveTheirStatusAndTouchNothing) {
  const TIppAudioProcs& procs = IppAudio();
  const int64_t source[2] = {1, 2};
  int64_t dest[2] = {7, 7};
  const struct {
    const char* Name;
    const int64_t* Source;
    int64_t* Dest;
    int Length;
    int Status;
  } copies[] = {
      {"null source", nullptr, dest, 2, StatusNullPointer},
      {"null dest", source, nullptr, 2, StatusNullPointer},
      {"null before length", nullptr, nullptr, 0, StatusNullPointer},
      {"zero length", source, dest, 0, StatusSizeError},
      {"negative length", source, dest, -1, StatusSizeError},
  };
  for (const auto& entry : copies) {
    SCOPED_TRACE(entry.Name);
    EXPECT_EQ(procs.ippsCopy_64s(entry.Source, entry.Dest, entry.Length), entry.Status);
    // Only dest[0] is checked; every failing call must leave it at 7.
    EXPECT_EQ(dest[0], 7);
  }

  uint8_t bytes[2] = {5, 5};
  EXPECT_EQ(procs.ippsZero_8u(nullptr, 2), StatusNullPointer);
  EXPECT_EQ(procs.ippsZero_8u(nullptr, 0), StatusNullPointer);
  EXPECT_EQ(procs.ippsZero_8u(bytes, 0), StatusSizeError);
  EXPECT_EQ(procs.ippsZero_8u(bytes, -3), StatusSizeError);
  EXPECT_EQ(bytes[0], 5);
}

TEST_F(IppAudioTest, LibrariesAreLoadedByTheirPlatformNames) {
  // A Windows-style name with the 64-bit flag is mapped to the platform file name before loading.
  void* library = LoadNativeLibrary("dsp_ippv2.dll", true, "");
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_NE(dlsym(library, "ippsZero_8u"), nullptr);
  dlclose(library);

  EXPECT_EQ(LoadNativeLibrary("no_such_library", true, ""), nullptr);
  // On failure the result is null and dlerror names the mapped file, not the name given.
  EXPECT_THAT(dlerror(), HasSubstr("no_such_library_x64.so"));
}

TEST(IppExportTest, LegacyNamesAreTriedAndMissingExportsReported) {
  void* library = dlopen(LEGACY_IPP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();

  // Capture starts before resolving, so the message printed by the failed lookup lands in the
  // captured text.
  testing::internal::CaptureStderr();
  auto* copy = reinterpret_cast<int (*)(const int64_t*, int64_t*, int)>(
      ResolveIppExport(library, "ippsCopy_64s"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy(nullptr, nullptr, 17), 17);
  try {
    ResolveIppAudioProcs(library);
    ADD_FAILURE() << "a library without ippsZero_8u was bound";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "IPP function not found: ippsZero_8u");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "IPP function not found: ippsZero_8u\n");
  dlclose(library);
}

}  // namespace
