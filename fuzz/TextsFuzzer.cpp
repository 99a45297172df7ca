// Texts a host passes in and asks for: the first bytes choose a parameter index and an int32
// value, the rest is a typed text. The text goes through request 51; the value through GetText
// into a host buffer of the documented size with a guard region behind it.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/QuickFramework.h"
#include "platform/host/StandInHost.h"
#include "plugin/TestPlug.h"

namespace {

constexpr size_t HostBuffer = 64, Guard = 192;
constexpr uint8_t GuardByte = 0xA5;

void CheckText(TPlugObject* Plug, int32_t Kind, int32_t Index, int32_t Value) {
  std::vector<uint8_t> buffer(HostBuffer + Guard, GuardByte);
  Plug->Ops->GetText(Plug, Kind, Index, Value, reinterpret_cast<char*>(buffer.data()));
  for (size_t i = HostBuffer; i < buffer.size(); ++i)
    if (buffer[i] != GuardByte) std::abort();
  if (buffer[0] != GuardByte && std::memchr(buffer.data(), 0, HostBuffer) == nullptr) std::abort();
}

}  // namespace

// The framework runs for the whole program, as it does while the module is loaded: an instance
// makes its editor form at construction.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFramework();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TStandInHost host{TStandInHost::TOptions{}};
  static TPlugObject* plug = (new TTestPlug(7, host.Services()))->PlugObject();
  if (Size < 5) return 0;
  const int32_t index = static_cast<int8_t>(Data[0]);
  int32_t value;
  std::memcpy(&value, Data + 1, 4);
  CheckText(plug, 1, index, value);
  CheckText(plug, 0, index, value);
  CheckText(plug, value, index, value);

  const std::string text(reinterpret_cast<const char*>(Data + 5), Size - 5);
  TTextToValueRecord record{index, text.c_str(), -1.0};
  if (plug->Ops->HandleRequest(plug, PR_TextToValue, 0, reinterpret_cast<intptr_t>(&record)) != 0) {
    // Phase times beyond the range give results beyond 0 … 1 on purpose; never a NaN or infinity.
    if (!std::isfinite(record.Result)) std::abort();
  }
  return 0;
}
