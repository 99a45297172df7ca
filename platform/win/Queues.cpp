// One queue per thread. Out in this order: posted messages, input, WM_PAINT (made when taken),
// WM_QUIT. Other threads post into an inbox the owner empties before it looks; the event
// descriptor is written once per batch, so a burst of posts costs one system call.
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <climits>

#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"

namespace winsys {

TQueue::TQueue(uint32_t threadId) : ThreadId(threadId) {
  EventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ReadyFd = epoll_create1(EPOLL_CLOEXEC);
  epoll_event readable{EPOLLIN, {.fd = EventFd}};
  epoll_ctl(ReadyFd, EPOLL_CTL_ADD, EventFd, &readable);
}

TQueue::~TQueue() {
  if (ReadyFd >= 0) close(ReadyFd);
  if (EventFd >= 0) close(EventFd);
}

void TQueue::WatchConnection(int fd, bool watch) {
  epoll_event readable{EPOLLIN, {.fd = fd}};
  epoll_ctl(ReadyFd, watch ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, fd, &readable);
}

void WatchConnection(int fd, bool watch) {
  std::lock_guard lock(Books().Lock);
  for (auto& [id, weak] : Books().Queues)
    if (const std::shared_ptr<TQueue> queue = weak.lock()) queue->WatchConnection(fd, watch);
}

void TQueue::Signal() {
  if (Signaled.load(std::memory_order_relaxed) || Signaled.exchange(true)) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(EventFd, &one, sizeof one);
}

void TQueue::Unsignal() {
  Signaled.store(false);
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t taken = read(EventFd, &count, sizeof count);
  // A post that saw the old signal did not write; it filled the inbox before, so look again.
  if (InboxFilled.load()) Signal();
}

void TQueue::TakeInbox() {
  std::lock_guard lock(InboxLock);
  // A window may have died after another thread found it alive and before its post landed:
  // such messages are dropped here. The owner drops the rest when it destroys a window, so
  // nothing in Posted or Input ever targets a dead window.
  for (const WsMSG& message : InboxPosted)
    if (!message.hwnd || FindWindow(message.hwnd)) Posted.push_back(message);
  for (const TInputMessage& input : InboxInput)
    if (!input.Message.hwnd || FindWindow(input.Message.hwnd)) Input.push_back(input);
  InboxPosted.clear();
  InboxInput.clear();
  InboxFilled.store(false);
}

bool TQueue::SettleSignal() {
  if (InboxFilled.load()) TakeInbox();
  if (HasWork()) {
    Signal();
    return true;
  }
  Unsignal();
  if (InboxFilled.load()) TakeInbox();
  return HasWork();
}

namespace {

// Owns the thread's queue and takes it out of the books when the thread ends; windows still
// holding it keep it alive, so a late post never reaches freed memory.
struct TQueueOwner {
  std::shared_ptr<TQueue> Queue;
  ~TQueueOwner() {
    if (!Queue) return;
    ThreadQueueValue = nullptr;
    std::lock_guard lock(Books().Lock);
    Books().Queues.erase(Queue->ThreadId);
  }
};
thread_local TQueueOwner QueueOwner;

std::atomic<uint32_t> NextThreadId{1};

bool InRange(uint32_t message, uint32_t first, uint32_t last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Targets in a queue are the owner's windows, whose tree only the owner changes.
bool ForWindow(WsHWND target, WsHWND filter) {
  if (!filter || target == filter) return true;
  TWindow* window = FindWindow(target);
  for (; window && window->Kind == WsKindChild; window = window->Parent)
    if (window->Parent->Handle == filter) return true;
  return false;
}

bool IsMouse(uint32_t message) {
  return (message >= WsWM_MOUSEFIRST && message <= WsWM_MOUSELAST) || message == WsWM_NCLBUTTONDOWN ||
         message == WsWM_NCRBUTTONDOWN || message == WsWM_NCMBUTTONDOWN;
}

// The window of this thread whose WM_PAINT comes next: one whose ancestors have none pending.
TWindow* NextToPaint(TQueue& queue, WsHWND filter) {
  TWindow* found = nullptr;
  std::lock_guard lock(Books().Lock);
  Books().Windows.ForEach([&](uint64_t, const std::unique_ptr<TWindow>& window) {
    if (found || !window || window->ThreadId != queue.ThreadId || !window->PaintCounted) return;
    if (!ForWindow(window->Handle, filter)) return;
    TWindow* candidate = window.get();
    for (TWindow* step = candidate; step->Kind == WsKindChild; step = step->Parent)
      if (step->Parent->PaintCounted && ForWindow(step->Parent->Handle, filter)) candidate = step->Parent;
    found = candidate;
  });
  return found;
}

void Took(TQueue& queue, const WsMSG& message) {
  queue.Last = message;
  queue.TakenSinceIdle = true;
}

bool Peek(TQueue& queue, WsMSG& out, WsHWND filter, uint32_t first, uint32_t last, bool remove) {
  if (queue.InboxFilled.load(std::memory_order_acquire)) queue.TakeInbox();
  for (auto posted = queue.Posted.begin(); posted != queue.Posted.end(); ++posted) {
    if (!ForWindow(posted->hwnd, filter) || !InRange(posted->message, first, last)) continue;
    out = *posted;
    if (remove) {
      if (posted == queue.Posted.begin())
        queue.Posted.pop_front();
      else
        queue.Posted.erase(posted);
      Took(queue, out);
      if (!queue.Hooks.empty()) RunHooks(queue, out, false);
    }
    return true;
  }
  for (auto input = queue.Input.begin(); input != queue.Input.end();) {
    if (!ForWindow(input->Message.hwnd, filter) || !InRange(input->Message.message, first, last)) {
      ++input;
      continue;
    }
    out = input->Message;
    if (!remove) return true;
    const TInputMessage taken = *input;
    if (input == queue.Input.begin()) {
      queue.Input.pop_front();
      input = queue.Input.begin();
    } else {
      input = queue.Input.erase(input);
    }
    ApplyInputState(queue, taken);
    Took(queue, out);
    if (RunHooks(queue, out, IsMouse(out.message))) return true;
  }
  if (queue.PaintCount && InRange(WsWM_PAINT, first, last))
    if (TWindow* window = NextToPaint(queue, filter)) {
      out = MakeMessage(window->Handle, WsWM_PAINT, 0, 0);
      if (remove) Took(queue, out);
      return true;
    }
  if (queue.QuitPending && queue.Posted.empty() && InRange(WsWM_QUIT, first, last)) {
    out = MakeMessage(nullptr, WsWM_QUIT, WsWPARAM(queue.QuitCode), 0);
    if (remove) {
      queue.QuitPending = false;
      Took(queue, out);
    }
    return true;
  }
  // The pump itself (not a filtered look) found nothing: the queue has run empty.
  if (remove && !filter && first == 0 && last == 0) RunIdleHooks(queue);
  return false;
}

// Waits for the queue or the display connection; answers whether either has work.
struct TWaitFeeder {
  bool (*Feed)(void* context) = nullptr;
  void* Context = nullptr;
  uint32_t ThreadId = 0;
};
TWaitFeeder WaitFeeder;

bool Wait(TQueue& queue, int timeoutMs) {
  Backend().Drain();
  if (queue.SettleSignal()) return true;
  if (WaitFeeder.Feed && timeoutMs != 0 && WaitFeeder.ThreadId == CurrentThreadId()) {
    // Nothing is queued: the feeder brings the next step, or there is nothing more to wait for.
    if (!WaitFeeder.Feed(WaitFeeder.Context)) return false;
    Backend().Drain();
    queue.SettleSignal();
    return true;
  }
  pollfd descriptors[2] = {{queue.EventFd, POLLIN, 0}, {Backend().ConnectionFd(), POLLIN, 0}};
  const int count = descriptors[1].fd >= 0 ? 2 : 1;
  const int ready = poll(descriptors, nfds_t(count), timeoutMs);
  return ready > 0;
}

}  // namespace

thread_local constinit uint32_t ThreadIdValue = 0;
thread_local constinit TQueue* ThreadQueueValue = nullptr;

uint32_t AssignThreadId() {
  ThreadIdValue = NextThreadId.fetch_add(1, std::memory_order_relaxed);
  return ThreadIdValue;
}

TQueue& MakeThreadQueue() {
  QueueOwner.Queue = std::make_shared<TQueue>(CurrentThreadId());
  ThreadQueueValue = QueueOwner.Queue.get();
  if (const int connection = Backend().ConnectionFd(); connection >= 0) ThreadQueueValue->WatchConnection(connection, true);
  std::lock_guard lock(Books().Lock);
  Books().Queues[ThreadQueueValue->ThreadId] = QueueOwner.Queue;
  return *ThreadQueueValue;
}

std::shared_ptr<TQueue> QueueOfThread(uint32_t threadId) {
  auto entry = Books().Queues.find(threadId);
  return entry == Books().Queues.end() ? nullptr : entry->second.lock();
}

WsPOINT PointerPosition() {
  const uint64_t packed = Books().Pointer.load(std::memory_order_relaxed);
  return WsPOINT{int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32))};
}

void SetPointerPosition(WsPOINT point) {
  Books().Pointer.store(uint64_t(uint32_t(point.x)) | (uint64_t(uint32_t(point.y)) << 32),
                        std::memory_order_relaxed);
}

WsMSG MakeMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  return WsMSG{hwnd, message, wParam, lParam, uint32_t(NowMs()), PointerPosition(), 0};
}

void PostTo(TQueue& queue, const WsMSG& message) {
  if (queue.ThreadId == CurrentThreadId()) {
    // What other threads posted before this comes out before it.
    if (queue.InboxFilled.load(std::memory_order_acquire)) queue.TakeInbox();
    queue.Posted.push_back(message);
  } else {
    std::lock_guard lock(queue.InboxLock);
    queue.InboxPosted.push_back(message);
    queue.InboxFilled.store(true, std::memory_order_release);
  }
  queue.Signal();
}

void PostInput(TQueue& queue, const TInputMessage& input) {
  if (queue.ThreadId == CurrentThreadId()) {
    if (queue.InboxFilled.load(std::memory_order_acquire)) queue.TakeInbox();
    queue.Input.push_back(input);
  } else {
    std::lock_guard lock(queue.InboxLock);
    queue.InboxInput.push_back(input);
    queue.InboxFilled.store(true, std::memory_order_release);
  }
  queue.Signal();
}

void DropWindowMessages(TQueue& queue, WsHWND hwnd) {
  if (queue.ThreadId != CurrentThreadId()) return;
  if (queue.InboxFilled.load()) queue.TakeInbox();
  std::erase_if(queue.Posted, [&](const WsMSG& message) { return message.hwnd == hwnd; });
  std::erase_if(queue.Input, [&](const TInputMessage& input) { return input.Message.hwnd == hwnd; });
}

void SetWaitFeeder(bool (*feed)(void* context), void* context) {
  WaitFeeder = {feed, context, feed ? CurrentThreadId() : 0};
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WsPostMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  if (!hwnd) {
    PostTo(CurrentQueue(), MakeMessage(nullptr, message, wParam, lParam));
    return true;
  }
  // The calling thread's own window cannot go away meanwhile: no lock.
  if (TWindow* own = FindOwnedWindow(hwnd); own && own->Kind != WsKindForeign) {
    PostTo(*own->Queue, MakeMessage(hwnd, message, wParam, lParam));
    return true;
  }
  std::shared_ptr<TQueue> queue;
  {
    // Under the lock: the owner may be destroying the window on its own thread.
    std::lock_guard lock(Books().Lock);
    TWindow* window = FindWindow(hwnd);
    if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsPostMessage"), false;
    if (window->Kind != WsKindForeign) queue = window->Queue;
  }
  // Another program's window hears it at once, from the backend (which may ask the books).
  if (!queue)
    Backend().ForeignMessage(hwnd, message, wParam, lParam);
  else
    PostTo(*queue, MakeMessage(hwnd, message, wParam, lParam));
  return true;
}

bool WsPostThreadMessage(uint32_t threadId, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  if (threadId == CurrentThreadId()) {
    PostTo(CurrentQueue(), MakeMessage(nullptr, message, wParam, lParam));
    return true;
  }
  std::shared_ptr<TQueue> queue;
  {
    std::lock_guard lock(Books().Lock);
    queue = QueueOfThread(threadId);
  }
  if (!queue) return Fail(WsERROR_INVALID_PARAMETER, "WsPostThreadMessage"), false;
  PostTo(*queue, MakeMessage(nullptr, message, wParam, lParam));
  return true;
}

void WsPostQuitMessage(int32_t exitCode) {
  TQueue& queue = CurrentQueue();
  queue.QuitPending = true;
  queue.QuitCode = exitCode;
  queue.Signal();
}

WsLRESULT WsSendMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  if (TWindow* window = FindOwnedWindow(hwnd)) return CallProcedure(window, message, wParam, lParam);
  if (FindWindow(hwnd)) Fail(WsERROR_ACCESS_DENIED, "WsSendMessage");
  return 0;
}

bool WsPeekMessage(WsMSG* message, WsHWND hwnd, uint32_t first, uint32_t last, uint32_t remove) {
  if (!message) return Fail(WsERROR_INVALID_PARAMETER, "WsPeekMessage"), false;
  return Peek(CurrentQueue(), *message, hwnd, first, last, remove & WsPM_REMOVE);
}

int32_t WsGetMessage(WsMSG* message, WsHWND hwnd, uint32_t first, uint32_t last) {
  if (!message) return Fail(WsERROR_INVALID_PARAMETER, "WsGetMessage"), -1;
  TQueue& queue = CurrentQueue();
  while (!Peek(queue, *message, hwnd, first, last, true)) Wait(queue, -1);
  return message->message == WsWM_QUIT ? 0 : 1;
}

bool WsWaitMessage(uint32_t timeoutMs) {
  return Wait(CurrentQueue(), timeoutMs == UINT32_MAX ? -1 : int(std::min<uint32_t>(timeoutMs, INT_MAX)));
}

WsLRESULT WsDispatchMessage(const WsMSG* message) {
  if (!message) return Fail(WsERROR_INVALID_PARAMETER, "WsDispatchMessage"), 0;
  if (!message->hwnd) return 0;
  TWindow* window = FindOwnedWindow(message->hwnd);
  if (!window) {
    if (FindWindow(message->hwnd)) Fail(WsERROR_ACCESS_DENIED, "WsDispatchMessage");
    return 0;
  }
  if (message->message != WsWM_PAINT) return CallProcedure(window, message->message, message->wParam, message->lParam);
  return SendPaint(message->hwnd);
}

uint32_t WsGetMessageTime(void) { return CurrentQueue().Last.time; }

WsPOINT WsGetMessagePos(void) { return CurrentQueue().Last.pt; }

uintptr_t WsGetMessageExtraInfo(void) { return CurrentQueue().Last.extraInfo; }

bool WinSysProcessDue(int32_t* exitCode) {
  TQueue& queue = CurrentQueue();
  Backend().Drain();
  WsMSG message;
  while (Peek(queue, message, nullptr, 0, 0, true)) {
    if (message.message == WsWM_QUIT) {
      if (exitCode) *exitCode = int32_t(message.wParam);
      queue.SettleSignal();
      return true;
    }
    WsDispatchMessage(&message);
  }
  queue.SettleSignal();
  return false;
}

int WinSysEventFd(void) { return CurrentQueue().ReadyFd; }

}  // extern "C"
