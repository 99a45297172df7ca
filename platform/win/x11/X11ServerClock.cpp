#include "platform/win/x11/X11ServerClock.h"

#include <algorithm>

namespace winsys {

uint64_t TServerClock::Map(uint32_t serverTime, uint64_t now) {
  if (serverTime == 0) return now;
  if (!Started) {
    Started = true;
    Extended = serverTime;
    Offset = int64_t(now) - Extended;
  } else {
    // The signed step carries over a wrap, and an event stamped a little before the last one.
    Extended += int32_t(serverTime - LastServer);
    Offset = std::min(Offset, int64_t(now) - Extended);
  }
  LastServer = serverTime;
  return uint64_t(std::max<int64_t>(0, Extended + Offset));
}

}  // namespace winsys
