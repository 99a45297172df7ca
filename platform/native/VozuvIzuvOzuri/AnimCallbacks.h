#pragma once
// The registrations of the shared animation timer and one delivery over them. A delivery calls
// the methods registered when it began, in registration order; one removed meanwhile (by itself,
// another or a destructor) is skipped, one added meanwhile waits for the next delivery.
// User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FontCacheAbi.h"

class TAnimCallbacks {
 public:
  // 1 registered, 2 it already was.
  int32_t Add(TAnimCallback Code, void* Object);
  bool Remove(TAnimCallback Code, void* Object);
  bool RemoveObject(void* Object);
  bool Empty() const { return FLive == 0; }
  void Clear();
  // Calls every live registration once (re-entrant calls deliver nothing).
  void Deliver();

 private:
  struct TEntry {
    TAnimCallback Code;
    void* Object;
  };
  void Kill(TEntry& Entry);
  // Drops killed entries; only outside a delivery, which walks by index.
  void Compact();

  std::vector<TEntry> FEntries;  // killed entries keep their place (Code null) until compacted
  size_t FLive = 0;
  bool FDelivering = false;
};
