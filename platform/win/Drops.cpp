// File drops: the accepting window under the drop point gets WM_DROPFILES with a drop handle.
#include <algorithm>
#include <cstring>

#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/Drops_p.h"
#include "platform/win/Input_p.h"

namespace winsys {
namespace {

// One drop's paths, with the drop point already converted to the target window's client
// coordinates.
struct TDrop {
  std::vector<std::string> Paths;
  WsPOINT ClientPoint{0, 0};
};

// The table's handle values are what WM_DROPFILES carries in wParam.
THandleTable<TDrop, THandleTag::Drop>& Drops() {
  static auto* drops = new THandleTable<TDrop, THandleTag::Drop>;
  return *drops;
}

TDrop* Find(WsHDROP drop) { return Drops().Find(reinterpret_cast<uint64_t>(drop)); }

}  // namespace

bool DeliverDrop(WsPOINT screenPoint, const char* const* paths, uint32_t count) {
  WsHWND target = Route(screenPoint).Window;
  std::shared_ptr<TQueue> queue;
  {
    std::lock_guard lock(Books().Lock);
    TWindow* window = FindWindow(target);
    while (window && !window->AcceptDrops) window = window->Kind == WsKindChild ? window->Parent : nullptr;
    // The target must be enabled along with its ancestors, or the drop is refused.
    if (!window || !EnabledWithAncestors(*window)) return false;
    target = window->Handle;
    queue = window->Queue;
  }
  TDrop* drop = nullptr;
  const uint64_t value = Drops().Add(&drop);
  // The handle is made after the lock is released.
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "dropping files"), false;
  drop->Paths.assign(paths, paths + count);
  drop->ClientPoint = screenPoint;
  WsScreenToClient(target, &drop->ClientPoint);
  TInputMessage input;
  // The handle value goes in wParam and lParam is 0. The message is posted to the target's queue,
  // so it arrives later.
  input.Message = MakeMessage(target, WsWM_DROPFILES, WsWPARAM(value), 0);
  PostInput(*queue, input);
  return true;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WsDragAcceptFiles(WsHWND hwnd, bool accept) {
  TWindow* window = FindOwnWindow(hwnd, "WsDragAcceptFiles");
  if (!window) return false;
  std::lock_guard lock(Books().Lock);
  window->AcceptDrops = accept;
  return true;
}

uint32_t WsDragQueryFile(WsHDROP drop, uint32_t index, char* path, uint32_t capacity) {
  TDrop* found = Find(drop);
  if (!found) return Fail(WsERROR_INVALID_HANDLE, "WsDragQueryFile"), 0;
  // An index of 0xFFFFFFFF asks for the path count.
  if (index == 0xFFFFFFFFu) return uint32_t(found->Paths.size());
  if (index >= found->Paths.size()) return Fail(WsERROR_INVALID_PARAMETER, "WsDragQueryFile"), 0;
  const std::string& text = found->Paths[index];
  if (path && capacity) {
    // At most capacity-1 bytes are copied, plus a terminator. The full length is returned, so a
    // caller can detect truncation. Example: "abcdef" with capacity 4 gives "abc" and returns 6.
    const size_t count = std::min<size_t>(capacity - 1, text.size());
    std::memcpy(path, text.data(), count);
    path[count] = 0;
  }
  return uint32_t(text.size());
}

bool WsDragQueryPoint(WsHDROP drop, WsPOINT* clientPoint) {
  TDrop* found = Find(drop);
  if (!found || !clientPoint) return Fail(WsERROR_INVALID_HANDLE, "WsDragQueryPoint"), false;
  *clientPoint = found->ClientPoint;
  return true;
}

void WsDragFinish(WsHDROP drop) {
  TDrop* found = Find(drop);
  if (!found) return Fail(WsERROR_INVALID_HANDLE, "WsDragFinish");
  const uint32_t count = uint32_t(found->Paths.size());
  // The handle is removed before the backend is told how many paths it carried.
  Drops().Remove(reinterpret_cast<uint64_t>(drop));
  Backend().DropFinished(count);
}

}  // extern "C"
