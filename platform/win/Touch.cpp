// Touch contacts per window, their WM_TOUCH batches, and the pointer the primary contact drives.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/win/Input_p.h"
#include "platform/win/OpenHandles_p.h"
#include "platform/win/Touch_p.h"
#include "platform/win/WinSysHeadless.h"

namespace winsys {
namespace {

constexpr uint32_t KindBits = WsTOUCHEVENTF_MOVE | WsTOUCHEVENTF_DOWN | WsTOUCHEVENTF_UP;
constexpr uint32_t DeviceBits = WsTOUCHEVENTF_NOCOALESCE | WsTOUCHEVENTF_PEN | WsTOUCHEVENTF_PALM;

struct TContact {
  WsHWND Window = nullptr;
  WsTOUCHINPUT Last{};  // its latest input as sent
  bool Primary = false;
};

struct TTouchBooks {
  std::mutex Lock;
  std::vector<TContact> Active;  // in the order they went down
  TOpenHandles<std::vector<WsTOUCHINPUT>> Batches;
};

// Never destroyed: a host may close a handle from a static destructor.
TTouchBooks& TouchBooks() {
  static TTouchBooks* const books = new TTouchBooks;
  return *books;
}

uintptr_t SignatureOf(uint32_t flags) { return WsMI_SIGNATURE | (flags & WsTOUCHEVENTF_PEN ? 0u : WsMI_TOUCH); }

void QueueBatch(WsHWND hwnd, std::vector<WsTOUCHINPUT> batch, uint64_t time) {
  const WsWPARAM count = batch.size();
  const uintptr_t signature = batch.front().extraInfo;
  const uint64_t handle = TouchBooks().Batches.Open(std::move(batch));
  if (!QueueInput(hwnd, WsWM_TOUCH, count, WsLPARAM(handle), time, signature)) TouchBooks().Batches.Close(handle);
}

// Input delivered meanwhile carries the extra information; what was set before comes back.
template <typename F>
void WithExtraInfo(uintptr_t extraInfo, F&& deliver) {
  uintptr_t previous;
  {
    std::lock_guard lock(Books().Lock);
    previous = Books().ExtraInfo;
  }
  DeliverExtraInfo(extraInfo);
  deliver();
  DeliverExtraInfo(previous);
}

// The primary contact moves the pointer and holds the left button, marked as touch or pen.
void DrivePointer(const std::vector<WsTOUCHINPUT>& inputs, uint64_t time) {
  for (const WsTOUCHINPUT& input : inputs)
    WithExtraInfo(input.extraInfo, [&] {
      DeliverPointerMove(PixelOf(input), time);
      if (input.flags & (WsTOUCHEVENTF_DOWN | WsTOUCHEVENTF_UP))
        DeliverButton(WsButtonLeft, input.flags & WsTOUCHEVENTF_DOWN, time);
    });
}

}  // namespace

void DeliverTouch(const WsTOUCHINPUT* inputs, uint32_t count, uint64_t time) {
  // Downs and hovers find their window first: routing asks the windows, so no lock is held.
  std::vector<WsHWND> routed(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!(inputs[i].flags & (WsTOUCHEVENTF_MOVE | WsTOUCHEVENTF_UP))) routed[i] = Route(PixelOf(inputs[i])).Window;
  std::vector<std::pair<WsHWND, std::vector<WsTOUCHINPUT>>> batches;
  auto batchOf = [&](WsHWND hwnd) -> std::vector<WsTOUCHINPUT>& {
    auto found = std::find_if(batches.begin(), batches.end(), [&](const auto& batch) { return batch.first == hwnd; });
    if (found != batches.end()) return found->second;
    return batches.emplace_back(hwnd, std::vector<WsTOUCHINPUT>{}).second;
  };
  std::vector<WsTOUCHINPUT> pointer;
  std::vector<uint32_t> heard;  // ids with an input in this batch
  {
    std::lock_guard lock(TouchBooks().Lock);
    std::vector<TContact>& active = TouchBooks().Active;
    for (uint32_t i = 0; i < count; ++i) {
      WsTOUCHINPUT input = inputs[i];
      const uint32_t kind = input.flags & KindBits;
      input.flags &= DeviceBits;
      input.mask &= WsTOUCHINPUTMASKF_CONTACTAREA;
      if (!input.mask) input.cxContact = input.cyContact = 0;
      input.time = uint32_t(time);
      input.extraInfo = SignatureOf(input.flags);
      auto contact = std::find_if(active.begin(), active.end(), [&](const TContact& c) { return c.Last.id == input.id; });
      if (!kind) {
        // A hover: heard where it is, never kept.
        if (contact != active.end() || !routed[i]) continue;
        input.flags |= WsTOUCHEVENTF_INRANGE;
        batchOf(routed[i]).push_back(input);
        continue;
      }
      if (kind & WsTOUCHEVENTF_DOWN) {
        if (contact != active.end() || !routed[i]) continue;
        const bool primary =
            std::none_of(active.begin(), active.end(), [&](const TContact& c) { return c.Window == routed[i]; });
        input.flags |= WsTOUCHEVENTF_DOWN | WsTOUCHEVENTF_INRANGE | (primary ? WsTOUCHEVENTF_PRIMARY : 0);
        contact = active.insert(active.end(), TContact{routed[i], input, primary});
      } else {
        if (contact == active.end()) continue;
        input.flags |= (kind & WsTOUCHEVENTF_UP ? WsTOUCHEVENTF_UP : WsTOUCHEVENTF_MOVE | WsTOUCHEVENTF_INRANGE) |
                       (contact->Primary ? WsTOUCHEVENTF_PRIMARY : 0);
        contact->Last = input;
      }
      batchOf(contact->Window).push_back(input);
      heard.push_back(input.id);
      if (contact->Primary) pointer.push_back(input);
      if (kind & WsTOUCHEVENTF_UP) active.erase(contact);
    }
    // Every other contact on a window that hears this batch is repeated as it stands: a resting
    // finger reads as a move to where it is.
    for (auto& [hwnd, batch] : batches)
      for (const TContact& contact : active) {
        if (contact.Window != hwnd || std::find(heard.begin(), heard.end(), contact.Last.id) != heard.end()) continue;
        WsTOUCHINPUT repeat = contact.Last;
        repeat.flags = (repeat.flags & ~KindBits) | WsTOUCHEVENTF_MOVE;
        repeat.time = uint32_t(time);
        batch.push_back(repeat);
      }
  }
  std::vector<WsPOINT> rightClicks;
  for (auto& [hwnd, batch] : batches) {
    QueueBatch(hwnd, batch, time);
    RecogniseGestures(hwnd, batch, time, rightClicks);
  }
  DrivePointer(pointer, time);
  // A press-and-hold reads as a right click where the finger was.
  for (const WsPOINT point : rightClicks)
    WithExtraInfo(WsMI_SIGNATURE | WsMI_TOUCH, [&] {
      DeliverPointerMove(point, time);
      DeliverButton(WsButtonRight, true, time);
      DeliverButton(WsButtonRight, false, time);
    });
}

bool QueueInput(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam, uint64_t time, uintptr_t extraInfo) {
  std::shared_ptr<TQueue> queue;
  TInputMessage input;
  {
    std::lock_guard lock(Books().Lock);
    TWindow* window = FindWindow(hwnd);
    if (!window) return false;
    queue = window->Queue;
    input.Modifiers = Books().PointerButtons | Books().Modifiers;
  }
  input.Message = WsMSG{hwnd, message, wParam, lParam, uint32_t(time), PointerPosition(), extraInfo};
  PostInput(*queue, input);
  return true;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WsGetTouchInputInfo(WsHTOUCHINPUT input, uint32_t count, WsTOUCHINPUT* inputs, int32_t size) {
  if (!inputs || size != int32_t(sizeof(WsTOUCHINPUT)))
    return Fail(WsERROR_INVALID_PARAMETER, "WsGetTouchInputInfo"), false;
  bool tooMany = false;
  const bool open = TouchBooks().Batches.Read(reinterpret_cast<uint64_t>(input), [&](const auto& batch) {
    tooMany = count > batch.size();
    if (!tooMany) std::copy_n(batch.begin(), count, inputs);
    return !tooMany;
  });
  if (!open) Fail(tooMany ? WsERROR_INVALID_PARAMETER : WsERROR_INVALID_HANDLE, "WsGetTouchInputInfo");
  return open;
}

bool WsCloseTouchInputHandle(WsHTOUCHINPUT input) {
  if (TouchBooks().Batches.Close(reinterpret_cast<uint64_t>(input))) return true;
  Fail(WsERROR_INVALID_HANDLE, "WsCloseTouchInputHandle");
  return false;
}

}  // extern "C"
