#include "plugin/PeltoPlugEntry.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/toolkit/Utf.h"
#include "plugin/TestPlug.h"

namespace {

void ReportCreationError(THostServices* Host, int64_t Tag, const char* Message) noexcept {
  try {
    std::fprintf(stderr, "PeltoPlug: %s\n", Message);
    if (!Host || !Host->Ops || !Host->Ops->HostCall) return;
    const std::u16string message = Utf8ToUtf16(Message);
    const std::u16string trace;
    Host->Ops->HostCall(Host, Tag, HO_ReportException, reinterpret_cast<int64_t>(message.c_str()),
                        reinterpret_cast<int64_t>(trace.c_str()));
  } catch (...) {
  }
}

}  // namespace

TPlugObject* CreatePeltoPlug(THostServices* Host, int64_t Tag) noexcept {
  try {
    if (!Host || !Host->Ops) throw std::invalid_argument("No host services");
    return (new TTestPlug(Tag, Host))->PlugObject();
  } catch (const std::exception& error) {
    ReportCreationError(Host, Tag, error.what());
  } catch (...) {
    ReportCreationError(Host, Tag, "Unknown error");
  }
  return nullptr;
}
