// The editor's record of its own port writes: which incoming values are the host repeating them.

#include <gtest/gtest.h>

#include <vector>

#include "wrappers/lv2/Lv2UiEchoes.h"

namespace {

struct TEchoCase {
  const char* Name;
  std::vector<int32_t> Written;
  // Incoming values in order, each with whether it is taken as an echo.
  std::vector<std::pair<int32_t, bool>> Incoming;
  size_t PendingAfter;
};

const TEchoCase EchoCases[] = {
    {"every write comes back in order", {10, 11, 12}, {{10, true}, {11, true}, {12, true}}, 0},
    // A host that sends only the latest value: the older writes go with it.
    {"a late echo takes the older writes with it", {10, 11, 12}, {{12, true}, {10, false}, {11, false}}, 0},
    {"mid-drag, the echo of an earlier step is no host change", {10, 11, 12, 13}, {{11, true}}, 2},
    {"a value never written is a host change", {10, 11}, {{50, false}, {10, true}}, 1},
    {"a value comes back once per write", {20, 21, 20}, {{20, true}, {20, true}, {20, false}}, 0},
    {"nothing written, nothing is an echo", {}, {{0, false}}, 0},
};

TEST(Lv2UiEchoes, TellsEchoesFromHostChanges) {
  for (const TEchoCase& test : EchoCases) {
    SCOPED_TRACE(test.Name);
    TLv2UiEchoes echoes;
    for (int32_t value : test.Written) echoes.Written(value);
    for (const auto& [value, echo] : test.Incoming) EXPECT_EQ(echoes.Consume(value), echo) << value;
    EXPECT_EQ(echoes.Pending(), test.PendingAfter);
  }
}

TEST(Lv2UiEchoes, KeepsOnlyTheNewestWrites) {
  TLv2UiEchoes echoes;
  const int32_t count = static_cast<int32_t>(TLv2UiEchoes::Limit) + 5;
  for (int32_t value = 0; value < count; ++value) echoes.Written(value);
  EXPECT_EQ(echoes.Pending(), TLv2UiEchoes::Limit);
  EXPECT_FALSE(echoes.Consume(4)) << "the oldest gave way";
  EXPECT_TRUE(echoes.Consume(5));
  EXPECT_TRUE(echoes.Consume(count - 1));
  EXPECT_EQ(echoes.Pending(), 0u);
}

}  // namespace
