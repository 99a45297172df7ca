// Screen facts, compositor timing and the announcement of a changed screen.
#include <algorithm>

#include "platform/win/Backend_p.h"
#include "platform/win/Clock_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/Screen_p.h"

namespace winsys {

// Asks the backend afresh on every call; nothing is cached here.
void ScreenFacts(WsSCREEN& screen) { Backend().ReadScreen(screen); }

// Windows and listeners are copied under the lock and served after it is released, so handlers and
// listeners run with it free.
void AnnounceDisplayChange() {
  WsSCREEN screen;
  ScreenFacts(screen);
  std::vector<WsHWND> windows;
  std::vector<TDisplayListener> listeners;
  {
    std::lock_guard lock(Books().Lock);
    Books().Windows.ForEach([&](uint64_t, const std::unique_ptr<TWindow>& window) {
      // Children and foreign windows are skipped; top-levels, popups and message-only windows hear
      // it.
      if (window && window->Kind != WsKindChild && window->Kind != WsKindForeign) windows.push_back(window->Handle);
    });
    listeners = Books().DisplayListeners;
  }
  const WsLPARAM size = WsMAKELPARAM(screen.desktopWidth, screen.desktopHeight);
  for (const WsHWND hwnd : windows) {
    // Sent on the window's own thread because WsSendMessage refuses other threads; those windows
    // get it posted instead.
    if (WsGetWindowThreadId(hwnd) == CurrentThreadId())
      WsSendMessage(hwnd, WsWM_DISPLAYCHANGE, 32, size);
    else
      WsPostMessage(hwnd, WsWM_DISPLAYCHANGE, 32, size);
  }
  // Listeners run after every window was sent or posted to, from the copy, so one that adds or
  // removes a listener does not disturb this loop.
  for (const TDisplayListener& listener : listeners) listener.Listener(listener.Context);
}

void AnnounceDisplayLost(uint32_t loss) {
  std::vector<WsHWND> windows;
  {
    std::lock_guard lock(Books().Lock);
    Books().Windows.ForEach([&](uint64_t, const std::unique_ptr<TWindow>& window) {
      if (!window || window->Kind == WsKindForeign) return;
      // A child is heard only when its parent is a foreign window, that is, when it is embedded.
      const bool embedded = window->Kind == WsKindChild && window->Parent && window->Parent->Kind == WsKindForeign;
      if (window->Kind != WsKindChild || embedded) windows.push_back(window->Handle);
    });
  }
  for (const WsHWND hwnd : windows) WsPostMessage(hwnd, WsWM_DISPLAYLOST, loss, 0);
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WsGetScreen(WsSCREEN* screen) {
  if (!screen) return Fail(WsERROR_INVALID_PARAMETER, "WsGetScreen"), false;
  ScreenFacts(*screen);
  return true;
}

bool WsGetCompositionTiming(WsCOMPOSITIONTIMING* timing) {
  if (!timing) return Fail(WsERROR_INVALID_PARAMETER, "WsGetCompositionTiming"), false;
  WsSCREEN screen;
  ScreenFacts(screen);
  const WsCOMPOSITOR& compositor = screen.compositor;
  if (!compositor.active || !compositor.hasTiming || !compositor.refreshNumerator || !compositor.refreshDenominator)
    return false;
  // Counter units per refresh: at 10^9 per second and 60000/1001 this is 10^9 × 1001 / 60000 =
  // 16683333.
  const int64_t period = CounterFrequency * int64_t(compositor.refreshDenominator) / int64_t(compositor.refreshNumerator);
  if (period <= 0) return false;
  // Blanks fall at multiples of the period from the clock's zero; the next one lies ahead.
  const int64_t now = NowCounter();
  *timing = WsCOMPOSITIONTIMING{compositor.refreshNumerator, compositor.refreshDenominator,
                                (now / period + 1) * period, period};
  return true;
}

bool WsAddDisplayListener(WsDisplayListener listener, void* context) {
  if (!listener) return Fail(WsERROR_INVALID_PARAMETER, "WsAddDisplayListener"), false;
  std::lock_guard lock(Books().Lock);
  // Duplicates are kept; each added pair runs once per announcement.
  Books().DisplayListeners.push_back(TDisplayListener{listener, context});
  return true;
}

bool WsRemoveDisplayListener(WsDisplayListener listener, void* context) {
  std::lock_guard lock(Books().Lock);
  auto& listeners = Books().DisplayListeners;
  // Both listener and context must match; only the first matching entry is removed.
  auto found = std::find_if(listeners.begin(), listeners.end(), [&](const TDisplayListener& entry) {
    return entry.Listener == listener && entry.Context == context;
  });
  if (found == listeners.end()) return Fail(WsERROR_INVALID_PARAMETER, "WsRemoveDisplayListener"), false;
  listeners.erase(found);
  return true;
}

}  // extern "C"
