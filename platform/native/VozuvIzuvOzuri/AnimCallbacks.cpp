#include "AnimCallbacks.h"

#include <algorithm>

#include "platform/win/WinSys.h"

int32_t TAnimCallbacks::Add(TAnimCallback Code, void* Object) {
  for (const TEntry& entry : FEntries)
    if (entry.Code == Code && entry.Object == Object) return 2;
  FEntries.push_back({Code, Object});
  ++FLive;
  return 1;
}

void TAnimCallbacks::Kill(TEntry& Entry) {
  Entry.Code = nullptr;
  --FLive;
}

bool TAnimCallbacks::Remove(TAnimCallback Code, void* Object) {
  for (TEntry& entry : FEntries) {
    if (entry.Code == Code && entry.Object == Object) {
      Kill(entry);
      Compact();
      return true;
    }
  }
  return false;
}

bool TAnimCallbacks::RemoveObject(void* Object) {
  bool removed = false;
  for (TEntry& entry : FEntries) {
    if (entry.Code && entry.Object == Object) {
      Kill(entry);
      removed = true;
    }
  }
  Compact();
  return removed;
}

void TAnimCallbacks::Clear() {
  for (TEntry& entry : FEntries)
    if (entry.Code) Kill(entry);
  Compact();
}

void TAnimCallbacks::Compact() {
  if (FDelivering) return;
  std::erase_if(FEntries, [](const TEntry& entry) { return entry.Code == nullptr; });
}

void TAnimCallbacks::Deliver() {
  if (FDelivering) return;
  FDelivering = true;
  // Entries appended during the delivery lie beyond this count; the vector may grow, so each
  // entry is read afresh by index.
  const size_t count = FEntries.size();
  for (size_t i = 0; i < count; ++i) {
    const TEntry entry = FEntries[i];
    if (!entry.Code) continue;
    // Nothing may unwind through this library; the caller's next methods still run.
    try {
      entry.Code(entry.Object);
    } catch (...) {
      WsOutputDebugString("An animation callback raised an exception.");
    }
  }
  FDelivering = false;
  Compact();
}
