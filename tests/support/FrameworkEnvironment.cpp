// Linked into a test program: the framework runs for the whole program, as it does while the
// module is loaded.
#include <gtest/gtest.h>

#include "framework/QuickFramework.h"

namespace {

class TFrameworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartFramework(); }
  void TearDown() override { StopFramework(); }
};
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TFrameworkEnvironment);

}  // namespace
