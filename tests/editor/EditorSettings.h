#pragma once
// The module reads the shared settings once, when it loads: a test process that needs other
// values registers this environment, which names a copy of the test store with them changed
// before any session loads the module.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

class TEditorSettingsEnvironment : public ::testing::Environment {
 public:
  using TValues = std::vector<std::pair<const char*, int32_t>>;
  explicit TEditorSettingsEnvironment(TValues Values) : Values(std::move(Values)) {}
  void SetUp() override;
  void TearDown() override;

 private:
  TValues Values;
  std::filesystem::path Path;
};
