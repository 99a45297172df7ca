/*
 * Keeps one parameter's recent writes, oldest first. Each call first drops the writes older than
 * Window before At, and Written evicts the oldest once Limit is reached.
 */
#include "wrappers/lv2/Lv2UiEchoes.h"

#include <algorithm>

void TLv2UiEchoes::ForgetBefore(TClock::time_point At) {
  while (!Writes.empty() && At - Writes.front().At > Window) Writes.pop_front();
}

void TLv2UiEchoes::Written(int32_t Value, TClock::time_point At) {
  ForgetBefore(At);
  if (Writes.size() >= Limit) Writes.pop_front();
  Writes.push_back({Value, At});
}

bool TLv2UiEchoes::Consume(int32_t Value, TClock::time_point At) {
  ForgetBefore(At);
  const auto found =
      std::find_if(Writes.begin(), Writes.end(), [Value](const TWrite& Write) { return Write.Value == Value; });
  if (found == Writes.end()) {
    Writes.clear();
    return false;
  }
  // Writes 3, 5, 7 with an incoming 5 leave only 7.
  Writes.erase(Writes.begin(), found + 1);
  return true;
}
