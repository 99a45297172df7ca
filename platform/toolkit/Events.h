#pragma once
// Events are comparable delegates: the object and a plain function that calls it. Two events are
// equal when both parts are, so a handler can be compared with the one that was assigned.

#include <utility>

template <typename... Args>
struct TEvent {
  void* Object = nullptr;
  void (*Code)(void* Object, Args... Arguments) = nullptr;

  explicit operator bool() const { return Code != nullptr; }
  bool operator==(const TEvent&) const = default;
  // Calls the handler when one is assigned.
  void operator()(Args... Arguments) const {
    if (Code) Code(Object, std::forward<Args>(Arguments)...);
  }
};

// Sender is the object that fires the event.
using TNotifyEvent = TEvent<void*>;

namespace EventDetail {
template <typename TClass, typename... Args>
TEvent<Args...> EventOf(void (TClass::*)(Args...));
}  // namespace EventDetail

// The event that calls Method on Object: MakeEvent<&TForm1::Button1Click>(form).
template <auto Method, typename TClass>
auto MakeEvent(TClass* Object) {
  using TResult = decltype(EventDetail::EventOf(Method));
  TResult result;
  result.Object = Object;
  result.Code = [](void* Self, auto... Arguments) {
    (static_cast<TClass*>(Self)->*Method)(std::forward<decltype(Arguments)>(Arguments)...);
  };
  return result;
}
