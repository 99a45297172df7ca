/*
 * A global environment selects the headless backend and starts the framework once before the first
 * test, then stops it after the last. The helpers fill every pixel of a surface with one 32-bit
 * value and compare two surfaces byte by byte.
 */
#include "ControlsTestSupport.h"

#include <cstring>

#include "framework/QuickFramework.h"
#include "platform/win/WinSys.h"

namespace {

class TFrameworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    WinSysSelectBackend(WsBackendHeadless);
    StartFramework();
  }
  void TearDown() override { StopFramework(); }
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TFrameworkEnvironment);

}  // namespace

void FillSurface(TDIB& Surface, uint32_t Colour) {
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x) std::memcpy(Surface.PixelAddress(x, y), &Colour, 4);
}

bool SamePixels(const TDIB& A, const TDIB& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int32_t y = 0; y < A.Height(); ++y)
    if (std::memcmp(A.RowAddress(y), B.RowAddress(y), static_cast<size_t>(A.Width()) * 4) != 0) return false;
  return true;
}
