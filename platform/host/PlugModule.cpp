#include "platform/host/PlugModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/com/MemoryStream.h"
#include "platform/toolkit/Exceptions.h"

TPlugModule::TPlugModule(const std::string& Path) {
  Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle) throw Exception("Cannot load module " + Path + ": " + dlerror());
  Create = reinterpret_cast<TCreatePlugInstance>(dlsym(Handle, CreatePlugInstanceName));
  if (!Create) {
    dlclose(Handle);
    throw Exception("Not a plug-in module (no " + std::string(CreatePlugInstanceName) + "): " + Path);
  }
}

TPlugModule::~TPlugModule() { dlclose(Handle); }

std::string TPlugModule::DefaultPath() {
  if (const char* path = std::getenv("STERVANE_MODULE"); path && *path) return path;
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return (exe.parent_path() / ".." / "Plugins" / "PeltoPlug_x64.so").lexically_normal().string();
}

TPlugInstance::TPlugInstance(const TPlugModule& Module, TStandInHost& Host, int64_t Tag)
    : Host(Host) {
  const size_t errorsBefore = Host.Errors().size();
  Plug = Module.CreatePlugInstance()(Host.Services(), Tag);
  if (!Plug) {
    const auto errors = Host.Errors();
    throw Exception("The module could not create an instance" +
                    (errors.size() > errorsBefore ? ": " + errors.back() : std::string()));
  }
}

TPlugInstance::~TPlugInstance() { Plug->Ops->ReleaseInstance(Plug); }

intptr_t TPlugInstance::Request(int32_t Id, intptr_t Index, intptr_t Value) {
  return Plug->Ops->HandleRequest(Plug, Id, Index, Value);
}

int32_t TPlugInstance::ParamOp(int32_t Index, int32_t Value, int32_t Flags) {
  return Plug->Ops->ParamOp(Plug, Index, Value, Flags);
}

std::pair<int32_t, int32_t> TPlugInstance::Range(int32_t Index) {
  return {ParamOp(Index, 0, PO_Normalised), ParamOp(Index, 1 << 30, PO_Normalised)};
}

std::string TPlugInstance::Text(int32_t Kind, int32_t Index, int32_t Value) {
  // The module keeps its texts short; this is far more room than the longest needs.
  char buffer[1024] = {};
  Plug->Ops->GetText(Plug, Kind, Index, Value, buffer);
  buffer[sizeof buffer - 1] = 0;
  return buffer;
}

std::string TPlugInstance::Name(int32_t Index) { return Text(0, Index, 0); }

std::string TPlugInstance::ValueText(int32_t Index, int32_t Value) { return Text(1, Index, Value); }

void TPlugInstance::Render(const float* Source, float* Dest, int32_t Frames) {
  Host.WhileNotLocked([&] { Plug->Ops->Render(Plug, Source, Dest, Frames); });
}

std::vector<uint8_t> TPlugInstance::SaveState() {
  TMemoryStream stream;
  Plug->Ops->ExchangeState(Plug, stream.Stream(), 1);
  return stream.Data();
}

void TPlugInstance::LoadState(std::span<const uint8_t> Bytes) {
  TMemoryStream stream(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
  Plug->Ops->ExchangeState(Plug, stream.Stream(), 0);
}
