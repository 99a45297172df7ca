#include "wrappers/lv2/Lv2UiEchoes.h"

#include <algorithm>

void TLv2UiEchoes::Written(int32_t Value) {
  if (Values.size() >= Limit) Values.pop_front();
  Values.push_back(Value);
}

bool TLv2UiEchoes::Consume(int32_t Value) {
  const auto found = std::find(Values.begin(), Values.end(), Value);
  if (found == Values.end()) return false;
  Values.erase(Values.begin(), found + 1);
  return true;
}
