#pragma once
// Compares two renders bit for bit and, when they differ, says at which frame and channel they
// parted, for a message worth reading.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

inline testing::AssertionResult SameSamples(const std::vector<float>& Expected,
                                            const std::vector<float>& Actual) {
  if (Expected.empty()) return testing::AssertionFailure() << "no expected samples";
  if (Expected.size() != Actual.size())
    return testing::AssertionFailure() << Actual.size() << " samples, expected " << Expected.size();
  for (size_t i = 0; i < Expected.size(); ++i)
    if (std::memcmp(&Expected[i], &Actual[i], sizeof(float)) != 0)
      return testing::AssertionFailure() << "frame " << i / 2 << (i % 2 ? " right" : " left") << ": "
                                         << Actual[i] << ", expected " << Expected[i];
  return testing::AssertionSuccess();
}
