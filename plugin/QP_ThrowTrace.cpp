/*
 * Records, per thread, the stack at the moment this module throws, and turns address lists into
 * trace text. The replacement __cxa_throw stores the thrown object's address and up to
 * MaxTraceFrames return addresses in a thread-local slot, then forwards to the next definition.
 * ThrowTraceOf returns that record only when asked about that same object; otherwise it returns a
 * fresh trace of its caller. Only the latest throw per thread is kept.
 */
#include "plugin/QP_ThrowTrace.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <typeinfo>

#include "platform/toolkit/Utf.h"

namespace {

struct TThrowSlot {
  const void* Object = nullptr;
  int32_t Count = 0;
  void* Frames[MaxTraceFrames];
};
thread_local TThrowSlot LastThrow;

using TCxaThrow = void (*)(void*, std::type_info*, void (*)(void*));

TCxaThrow RealThrow() {
  // The next definition after this module: the run-time library's, or a sanitizer's wrapper.
  static const auto real = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  return real;
}

}  // namespace

// Every throw in this module's code binds to this hidden definition; other modules keep theirs.
extern "C" __attribute__((visibility("hidden"), noreturn)) void __cxa_throw(void* Object, std::type_info* Type,
                                                                             void (*Destroy)(void*)) {
  void* frames[MaxTraceFrames + 1];
  // One extra frame is taken and then dropped, because frame 0 is this function itself.
  const int count = backtrace(frames, MaxTraceFrames + 1);
  TThrowSlot& slot = LastThrow;
  slot.Object = Object;
  slot.Count = count > 1 ? count - 1 : 0;
  for (int32_t i = 0; i < slot.Count; ++i) slot.Frames[i] = frames[i + 1];
  RealThrow()(Object, Type, Destroy);
  __builtin_unreachable();
}

std::vector<void*> ThrowTraceOf(const void* Error) {
  const TThrowSlot& slot = LastThrow;
  // A null Error never matches, even while the slot is still empty.
  if (Error && slot.Object == Error) return {slot.Frames, slot.Frames + slot.Count};
  void* frames[MaxTraceFrames + 1];
  const int count = backtrace(frames, MaxTraceFrames + 1);
  if (count <= 1) return {};
  return {frames + 1, frames + count};
}

std::u16string FormatTrace(const std::vector<void*>& Frames) {
  std::u16string text;
  for (void* address : Frames) {
    Dl_info info{};
    uintptr_t base = 0;
    std::string name;
    if (dladdr(address, &info) && info.dli_fbase) {
      base = reinterpret_cast<uintptr_t>(info.dli_fbase);
      if (info.dli_fname) {
        name = info.dli_fname;
        if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
      }
    }
    char head[48];
    // Each field is zero-padded to 16 hex digits, and an address dladdr cannot place gets base 0
    // and no name, giving 0000000000000000:00007F12345678AB: and then the carriage return.
    std::snprintf(head, sizeof head, "%016llX:%016llX: ", static_cast<unsigned long long>(base),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    for (const char* c = head; *c; ++c) text.push_back(static_cast<char16_t>(*c));
    text += Utf8ToUtf16(name);
    text.push_back(u'\r');
  }
  return text;
}
