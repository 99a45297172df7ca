#include "plugin/QP_PathManager.h"

#include <cstring>

#include "platform/host/PlugAbi.h"

std::string TPathManagerWrapper::GetPath(int32_t Id, const std::string& Name, int32_t Arg,
                                         int32_t Mode) const {
  if (!Service || !Service->Ops || !Service->Ops->GetPathRaw) return {};
  char buffer[1024];
  buffer[0] = 0;
  if (!Service->Ops->GetPathRaw(Service, Id, Name.c_str(), Arg, Mode, buffer)) return {};
  buffer[sizeof buffer - 1] = 0;  // a service that fills the whole buffer still ends the text
  return std::string(buffer, strnlen(buffer, sizeof buffer - 1));
}
