// Server times onto our clock: the smallest arrival gap wins, stamps never land after their
// arrival, and the server's 32-bit clock may wrap.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win/x11/X11ServerClock.h"

namespace {

TEST(ServerClock, MapsStampsByTheQuickestArrival) {
  struct TArrival {
    const char* Name;
    uint32_t Server;
    uint64_t Now;
    uint64_t Mapped;
  };
  // The server's clock runs about 5000 ms behind ours.
  const TArrival arrivals[] = {
      {"the first sets the gap", 1000, 6010, 6010},
      {"a later one keeps it", 1100, 6115, 6110},
      {"a quicker arrival tightens it", 1200, 6202, 6202},
      {"older stamps map before it", 1150, 6300, 6152},
      {"the server's current time is now", 0, 6400, 6400},
      {"the gap holds on", 1500, 6900, 6502},
  };
  winsys::TServerClock clock;
  for (const TArrival& arrival : arrivals) {
    SCOPED_TRACE(arrival.Name);
    EXPECT_EQ(clock.Map(arrival.Server, arrival.Now), arrival.Mapped);
  }
  EXPECT_EQ(clock.LastServerTime(), 1500u);
}

TEST(ServerClock, CountsTheWrapOfTheServersClock) {
  winsys::TServerClock clock;
  EXPECT_EQ(clock.LastServerTime(), 0u);
  EXPECT_EQ(clock.Map(0xFFFFFF00u, 100000), 100000u);
  EXPECT_EQ(clock.Map(0x00000100u, 100600), 100512u) << "512 ms on, across the wrap";
}

}  // namespace
