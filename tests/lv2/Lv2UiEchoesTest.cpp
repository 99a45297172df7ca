// The editor's record of its own port writes: which incoming values are the host repeating them.

#include <gtest/gtest.h>

#include <vector>

#include "wrappers/lv2/Lv2UiEchoes.h"

namespace {

using namespace std::chrono_literals;

struct TTimed {
  int32_t Value;
  int Ms;  // since the first write
};

struct TEchoCase {
  const char* Name;
  std::vector<TTimed> Written;
  // Incoming values in order, each with whether it is taken as an echo.
  std::vector<std::pair<TTimed, bool>> Incoming;
  size_t PendingAfter;
};

const TEchoCase EchoCases[] = {
    {"every write comes back in order", {{10, 0}, {11, 10}, {12, 20}}, {{{10, 30}, true}, {{11, 40}, true}, {{12, 50}, true}}, 0},
    // A host that sends only the latest value: the older writes go with it.
    {"a late echo takes the older writes with it", {{10, 0}, {11, 10}, {12, 20}},
     {{{12, 30}, true}, {{10, 40}, false}, {{11, 50}, false}}, 0},
    {"mid-drag, the echo of an earlier step is no host change", {{10, 0}, {11, 10}, {12, 20}, {13, 30}}, {{{11, 40}, true}}, 2},
    {"a value comes back once per write", {{20, 0}, {21, 10}, {20, 20}}, {{{20, 30}, true}, {{20, 40}, true}, {{20, 50}, false}}, 0},
    {"nothing written, nothing is an echo", {}, {{{0, 0}, false}}, 0},
    // A host that never repeats: the user clicks RIGHT, then NONE; a preset brings RIGHT back.
    {"a write long ago is no echo", {{2, 0}, {0, 800}}, {{{2, 5000}, false}}, 0},
    {"an echo comes back within the window, not after", {{7, 0}}, {{{7, 501}, false}}, 0},
    {"at the window's end it is still an echo", {{7, 0}}, {{{7, 500}, true}}, 0},
    // The host set a value of its own: what the editor wrote before that is not coming back.
    {"after a host change an earlier write is a host change too", {{10, 0}, {11, 10}},
     {{{50, 20}, false}, {{10, 30}, false}}, 0},
};

TEST(Lv2UiEchoes, TellsEchoesFromHostChanges) {
  const auto start = TLv2UiEchoes::TClock::now();
  auto at = [&](int Ms) { return start + std::chrono::milliseconds(Ms); };
  for (const TEchoCase& test : EchoCases) {
    SCOPED_TRACE(test.Name);
    TLv2UiEchoes echoes;
    for (const TTimed& write : test.Written) echoes.Written(write.Value, at(write.Ms));
    for (const auto& [incoming, echo] : test.Incoming)
      EXPECT_EQ(echoes.Consume(incoming.Value, at(incoming.Ms)), echo) << incoming.Value << " at " << incoming.Ms;
    EXPECT_EQ(echoes.Pending(), test.PendingAfter);
  }
}

TEST(Lv2UiEchoes, KeepsOnlyTheNewestWrites) {
  const auto now = TLv2UiEchoes::TClock::now();
  TLv2UiEchoes echoes;
  const int32_t count = static_cast<int32_t>(TLv2UiEchoes::Limit) + 5;
  for (int32_t value = 0; value < count; ++value) echoes.Written(value, now);
  EXPECT_EQ(echoes.Pending(), TLv2UiEchoes::Limit);
  TLv2UiEchoes gaveWay = echoes;
  EXPECT_FALSE(gaveWay.Consume(4, now)) << "the oldest gave way";
  EXPECT_TRUE(echoes.Consume(5, now)) << "the oldest kept";
  EXPECT_TRUE(echoes.Consume(count - 1, now));
  EXPECT_EQ(echoes.Pending(), 0u);
}

TEST(Lv2UiEchoes, ForgetsWritesOlderThanTheWindowAsItGoes) {
  const auto start = TLv2UiEchoes::TClock::now();
  TLv2UiEchoes echoes;
  echoes.Written(1, start);
  echoes.Written(2, start + 300ms);
  echoes.Written(3, start + 600ms);
  EXPECT_EQ(echoes.Pending(), 2u) << "the first is past its window";
  EXPECT_TRUE(echoes.Consume(2, start + 700ms));
  EXPECT_EQ(echoes.Pending(), 1u);
}

}  // namespace
