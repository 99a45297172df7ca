#pragma once
// Server times onto our clock. The server stamps events with its own 32-bit millisecond clock;
// we keep the smallest gap seen between our clock at arrival and the server's stamp. An event
// arrives after it happened, so that gap is the closest estimate: a mapped time never lies after
// its arrival, and every quicker arrival tightens it. Wraps of the 32-bit clock are counted.
#include <cstdint>

namespace winsys {

class TServerClock {
 public:
  // The time on our clock (ms) of a server time seen at `now`; a stamp of 0 (the server's
  // "current time") maps to now.
  uint64_t Map(uint32_t serverTime, uint64_t now);
  // The latest server time seen, or 0 before any.
  uint32_t LastServerTime() const { return Started ? LastServer : 0; }

 private:
  bool Started = false;
  uint32_t LastServer = 0;
  int64_t Extended = 0;  // LastServer with its wraps counted
  int64_t Offset = 0;    // our clock less the server's
};

}  // namespace winsys
