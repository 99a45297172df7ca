// Queues: the order messages come out in, posts from other threads, dead windows.
#include <poll.h>

#include <functional>
#include <thread>

#include "tests/win/WinSysFixture.h"

namespace {

constexpr uint32_t MessageA = WsWM_USER + 1;
constexpr uint32_t MessageB = WsWM_USER + 2;

class QueueTest : public TWinSysFixture {};

// Polls the descriptor once for input. A timeout of 0 checks without waiting. Returns true only
// when poll reports exactly one ready entry, so a timeout or an error both read as not readable.
bool Readable(int descriptor, int timeoutMs) {
  pollfd entry{descriptor, POLLIN, 0};
  return poll(&entry, 1, timeoutMs) == 1;
}

TEST_F(QueueTest, PostsInputPaintAndQuitComeOutInTheirOrder) {
  // The expected lists set the order the queue must keep, whatever order the actions ran in:
  // posted messages in post order, then mouse input, then paint, then quit. For example,
  // "everything" runs Input, Invalidate, Quit, PostB, PostA and must come out as B, A, move,
  // paint, quit.
  enum TAction { PostA, PostB, Input, Invalidate, Quit };
  struct TCase {
    const char* Name;
    std::vector<TAction> Actions;
    std::vector<uint32_t> Expected;
  };
  const TCase cases[] = {
      {"posts first in first out", {PostA, PostB}, {MessageA, MessageB}},
      {"input after posts", {Input, PostA, PostB}, {MessageA, MessageB, WsWM_MOUSEMOVE}},
      {"paint after input", {Invalidate, Input, PostA}, {MessageA, WsWM_MOUSEMOVE, WsWM_PAINT}},
      {"quit last, even posted first", {Quit, PostA, Invalidate}, {MessageA, WsWM_PAINT, WsWM_QUIT}},
      {"everything", {Input, Invalidate, Quit, PostB, PostA},
       {MessageB, MessageA, WsWM_MOUSEMOVE, WsWM_PAINT, WsWM_QUIT}},
      {"nothing", {}, {}},
  };
  const WsHWND window = Create(WsKindTopLevel, {0, 0, 100, 100});
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // Clearing the update region and draining the queue keeps anything left over from window
    // creation or from the previous case out of this case's output.
    WsValidateRect(window, nullptr);
    WsMSG message;
    while (WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE)) {
    }
    int moves = 0;
    for (TAction action : test.Actions) switch (action) {
        case PostA: WsPostMessage(window, MessageA, 0, 0); break;
        case PostB: WsPostMessage(window, MessageB, 0, 0); break;
        // moves restarts at 0 for each case, so the first input of each case goes to (10, 10).
        case Input: WinSysHeadlessMouseMove(10 + moves++, 10); break;
        case Invalidate: WsInvalidateRect(window, nullptr, false); break;
        case Quit: WsPostQuitMessage(3); break;
      }
    std::vector<uint32_t> out;
    while (WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE)) {
      out.push_back(message.message);
      // The drain stops at the quit without dispatching it. The code given to WsPostQuitMessage
      // arrives as its wParam.
      if (message.message == WsWM_QUIT) {
        EXPECT_EQ(message.wParam, 3u);
        break;
      }
      // Messages other than quit go to the window procedure, as a real pump would send them.
      WsDispatchMessage(&message);
    }
    EXPECT_EQ(out, test.Expected);
  }
}

TEST_F(QueueTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
  const WsHWND first = Create(WsKindMessage, {0, 0, 0, 0});
  const WsHWND second = Create(WsKindMessage, {0, 0, 0, 0});
  WsPostMessage(first, MessageA, 1, 0);
  WsPostMessage(second, MessageB, 2, 0);
  WsMSG message;
  // The window filter hides first's MessageA. WsPM_NOREMOVE leaves MessageB queued, so the
  // range-filtered remove below still finds it.
  ASSERT_TRUE(WsPeekMessage(&message, second, 0, 0, WsPM_NOREMOVE));
  EXPECT_EQ(message.message, MessageB);
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, MessageB, MessageB, WsPM_REMOVE));
  EXPECT_EQ(message.hwnd, second);
  // Once MessageB is removed, second has nothing left. first's MessageA is still the one queued
  // message.
  EXPECT_FALSE(WsPeekMessage(&message, second, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(WinSysHeadlessQueuedCount(first, 0, 0), 1u);
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(message.message, MessageA);
  EXPECT_EQ(message.wParam, 1u);
}

// No time passes between the post and the peek, so the stamp equals the current tick count. The
// pointer is the position set just before the post.
TEST_F(QueueTest, MessagesCarryTimeAndPointer) {
  const WsHWND window = Create(WsKindMessage, {0, 0, 0, 0});
  WinSysHeadlessAdvance(1234);
  WsSetCursorPos(7, 9);
  WsPostMessage(window, MessageA, 0, 0);
  WsMSG message;
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(message.time, WsGetTickCount());
  EXPECT_EQ(message.pt.x, 7);
  EXPECT_EQ(message.pt.y, 9);
  // WsGetMessageTime reports the time of the message just retrieved.
  EXPECT_EQ(WsGetMessageTime(), message.time);
}

// The test expects three things once window is destroyed. Its already-queued MessageA is never
// delivered, while survivor's MessageB still is. Posting to the dead handle fails with
// WsERROR_INVALID_WINDOW_HANDLE. Sending to it returns 0.
TEST_F(QueueTest, DeadWindowsGetNothing) {
  const WsHWND window = Create(WsKindMessage, {0, 0, 0, 0});
  const WsHWND survivor = Create(WsKindMessage, {0, 0, 0, 0});
  WsPostMessage(window, MessageA, 0, 0);
  WsPostMessage(survivor, MessageB, 0, 0);
  ASSERT_TRUE(WsDestroyWindow(window));
  EXPECT_FALSE(WsIsWindow(window));
  EXPECT_FALSE(WsPostMessage(window, MessageA, 0, 0));
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(WsSendMessage(window, MessageA, 0, 0), 0);
  // Clearing the log means only what the pump delivers after the destroy is checked.
  Log.clear();
  Pump();
  EXPECT_TRUE(LoggedNumbers(window, {MessageA}).empty());
  EXPECT_EQ(LoggedNumbers(survivor, {MessageB}), std::vector<uint32_t>{MessageB});
  // The slot is reused with a new generation: the old handle stays dead.
  const WsHWND next = Create(WsKindMessage, {0, 0, 0, 0});
  EXPECT_NE(next, window);
  EXPECT_FALSE(WsIsWindow(window));
}

// On the owning thread a send calls the window procedure at once, so the log gains its entry
// before WsSendMessage returns.
TEST_F(QueueTest, SendIsADirectCallAndRefusedAcrossThreads) {
  const WsHWND window = Create(WsKindMessage, {0, 0, 0, 0});
  WsSendMessage(window, MessageA, 5, 6);
  ASSERT_EQ(Log.size(), 2u);  // WM_CREATE, then the send
  EXPECT_EQ(Log[1].Message, MessageA);
  WsLRESULT result = -1;
  uint32_t error = 0;
  // result and error are captured by reference. Reading them only after join makes the other
  // thread's writes visible here.
  std::thread other([&] {
    result = WsSendMessage(window, MessageA, 0, 0);
    error = WsGetLastError();
  });
  other.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(error, uint32_t(WsERROR_ACCESS_DENIED));
  // The refused send never reached the procedure, so the log still has just its two entries.
  EXPECT_EQ(Log.size(), 2u);
}

TEST_F(QueueTest, APostFromAnotherThreadWakesGetMessageAndTheDescriptor) {
  const WsHWND window = Create(WsKindMessage, {0, 0, 0, 0});
  // Pumping first drains the creation messages, so the descriptor starts out not readable.
  Pump();
  const int descriptor = WinSysEventFd();
  EXPECT_FALSE(Readable(descriptor, 0));
  std::thread poster([&] { WsPostMessage(window, MessageA, 42, 0); });
  // The 10-second timeout only bounds the wait. The cross-thread post must make the descriptor
  // readable.
  EXPECT_TRUE(Readable(descriptor, 10000));
  poster.join();
  WsMSG message;
  ASSERT_EQ(WsGetMessage(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, MessageA);
  EXPECT_EQ(message.wParam, 42u);
  Pump();
  // After the message is taken and the queue is pumped, the wake-up is used up and the descriptor
  // reads empty again.
  EXPECT_FALSE(Readable(descriptor, 0));

  // GetMessage blocks until the other thread posts.
  std::atomic<bool> posted{false};
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    posted = true;
    WsPostMessage(window, MessageB, 0, 0);
  });
  ASSERT_EQ(WsGetMessage(&message, nullptr, 0, 0), 1);
  // posted is set before the post. Seeing it true once WsGetMessage returns shows the call waited
  // for that post instead of returning early.
  EXPECT_TRUE(posted);
  EXPECT_EQ(message.message, MessageB);
  late.join();
}

TEST_F(QueueTest, ProcessDueDispatchesEverythingAndReportsTheQuit) {
  const WsHWND window = Create(WsKindMessage, {0, 0, 0, 0});
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) WsPostMessage(window, MessageA, WsWPARAM(i), 0);
  });
  poster.join();
  WsPostMessage(window, MessageB, 0, 0);
  Log.clear();
  int32_t code = -1;
  // WinSysProcessDue dispatches everything queued and returns false when no quit was among it.
  EXPECT_FALSE(WinSysProcessDue(&code));
  const auto numbers = LoggedNumbers(window, {MessageA, MessageB});
  ASSERT_EQ(numbers.size(), 101u);
  // Log was cleared before processing, so its first 100 entries are the cross-thread posts in the
  // order made, with wParam 0 to 99.
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(Log[i].WParam, i);
  EXPECT_EQ(numbers.back(), MessageB);
  WsPostQuitMessage(7);
  // With a quit queued, WinSysProcessDue returns true and writes the quit code. The descriptor is
  // then no longer readable.
  EXPECT_TRUE(WinSysProcessDue(&code));
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(Readable(WinSysEventFd(), 0));
}

TEST_F(QueueTest, ThreadMessagesAndHooks) {
  // This message is posted before the hook exists, yet the hook still sees it. So the hook runs
  // when a message is retrieved, not when it is posted.
  WsPostThreadMessage(WsGetCurrentThreadId(), MessageA, 1, 0);
  struct THookLog {
    std::vector<uint32_t> Seen;
    WsHHOOK Self = nullptr;
  } hookLog;
  const WsHHOOK hook = WsSetMessageHook(
      [](void* context, WsMSG* message) {
        auto* log = static_cast<THookLog*>(context);
        log->Seen.push_back(message->message);
        message->wParam = 99;  // a hook may change what it sees
        WsUnhookHook(log->Self);  // and remove itself mid-call
      },
      &hookLog);
  // Self is set before any message is retrieved, so the hook never unhooks a null handle.
  hookLog.Self = hook;
  WsPostThreadMessage(WsGetCurrentThreadId(), MessageB, 2, 0);
  WsMSG message;
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(message.message, MessageA);
  EXPECT_EQ(message.wParam, 99u);
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  // The hook removed itself on its first call, so MessageB kept its wParam of 2 and Seen holds
  // only MessageA.
  EXPECT_EQ(hookLog.Seen, std::vector<uint32_t>{MessageA});
}

TEST_F(QueueTest, TheIdleHookRunsOnceEachTimeThePumpEmptiesTheQueue) {
  int32_t passes = 0;
  const WsHHOOK hook = WsSetIdleHook([](void* context) { ++*static_cast<int32_t*>(context); }, &passes);
  ASSERT_NE(hook, nullptr);
  WsMSG message;
  struct TStep {
    const char* Name;
    int32_t Posted;
    int32_t Expected;
  };
  // The counts show that the first pump after setting the hook counts once. After that, a pump
  // counts only when it takes messages and leaves the queue empty; a pump that takes nothing adds
  // nothing.
  const TStep steps[] = {
      {"the first empty pump after setting it", 0, 1},
      {"an empty queue pumped again", 0, 1},
      {"two messages drained", 2, 2},
      {"pumped again with nothing taken", 0, 2},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    for (int32_t i = 0; i < step.Posted; ++i) WsPostThreadMessage(WsGetCurrentThreadId(), MessageA, 0, 0);
    EXPECT_FALSE(WinSysProcessDue(nullptr));
    EXPECT_EQ(passes, step.Expected);
  }
  // Looks that are not the pump's never count as emptying.
  WsPostThreadMessage(WsGetCurrentThreadId(), MessageA, 0, 0);
  EXPECT_FALSE(WsPeekMessage(&message, nullptr, MessageB, MessageB, WsPM_REMOVE));
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_FALSE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_NOREMOVE));
  EXPECT_EQ(passes, 2);
  // An unfiltered removing peek that finds the queue empty does count, raising the total to 3.
  EXPECT_FALSE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(passes, 3);
  EXPECT_TRUE(WsUnhookHook(hook));
  WsPostThreadMessage(WsGetCurrentThreadId(), MessageA, 0, 0);
  // After WsUnhookHook the pump no longer calls the routine.
  WinSysProcessDue(nullptr);
  EXPECT_EQ(passes, 3);
}

}  // namespace
