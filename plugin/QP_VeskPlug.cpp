#include "plugin/QP_VeskPlug.h"

#include <algorithm>
#include <cstring>

#include "platform/toolkit/Utf.h"

TPlugHelper& TPlugHelper::Instance() {
  static TPlugHelper helper;
  return helper;
}

TVeskPeltoPlug::TVeskPeltoPlug(int64_t Tag, THostServices* Host)
    : TPeltoPlug(Tag), HostServices(Host) {
  HostCall(HO_Attach, 0, 0);
  TPlugHelper& helper = TPlugHelper::Instance();
  helper.Instances.push_back(this);
  helper.MainWindow = static_cast<intptr_t>(HostCall(HO_GetMainWindow, 0, 0));
  AudioRenderer = std::make_unique<TAudioRenderer>(44100);
  AudioRenderer->SetSampleRate(44100);
  PathService = std::make_unique<TPathManagerWrapper>(
      reinterpret_cast<TPathService*>(HostCall(HO_GetPathService, 0, 0)));
  if (auto text = reinterpret_cast<const char*>(HostCall(HO_GetInstanceText, 0, 0)))
    InstanceTextValue = Utf8ToUtf16(text);
}

TVeskPeltoPlug::~TVeskPeltoPlug() {
  auto& instances = TPlugHelper::Instance().Instances;
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
  for (size_t i = 0; i < instances.size(); ++i) instances[i]->InstanceRemoved(this, i == 0);
}

intptr_t TVeskPeltoPlug::HandleRequest(int32_t Id, intptr_t, intptr_t) {
  return Id == PR_Alive ? 1 : 0;
}

int32_t TVeskPeltoPlug::HostValue(int32_t Kind, int32_t Value) {
  if (Kind == 1) LastHostValueValue = Value;
  return 0;
}

void TVeskPeltoPlug::InstanceRemoved(TVeskPeltoPlug*, bool) {}

void TVeskPeltoPlug::SendHint(const std::u16string& Text, const std::u16string& Prefix) {
  if (!HintsEnabled) return;
  const std::string hint = Utf16ToUtf8(Prefix + Text);
  HostServices->Ops->ShowHintText(HostServices, Tag(), hint.c_str());
}

int64_t TVeskPeltoPlug::HostCall(int32_t Op, int64_t Index, int64_t Value) {
  return HostServices->Ops->HostCall(HostServices, Tag(), Op, Index, Value);
}

void TVeskPeltoPlug::ParamEdited(int32_t Index, int32_t Value) {
  HostServices->Ops->ParamEdited(HostServices, Tag(), Index, Value);
}

void TVeskPeltoPlug::LockProcessing() { HostServices->Ops->LockProcessing(HostServices, Tag()); }

void TVeskPeltoPlug::UnlockProcessing() {
  HostServices->Ops->UnlockProcessing(HostServices, Tag());
}

void TVeskPeltoPlug::ReportBoundaryError(const std::exception& Error) noexcept {
  try {
    const std::u16string message = Utf8ToUtf16(Error.what());
    const std::u16string trace;  // no trace survives the unwinding to the boundary
    HostCall(HO_ReportException, reinterpret_cast<int64_t>(message.c_str()),
             reinterpret_cast<int64_t>(trace.c_str()));
  } catch (...) {
    TPeltoPlug::ReportBoundaryError(Error);
  }
}
