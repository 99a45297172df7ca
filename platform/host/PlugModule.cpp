#include "platform/host/PlugModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/trim.hpp>

#include "platform/com/MemoryStream.h"
#include "platform/toolkit/Exceptions.h"

TPlugModule::TPlugModule(const std::string& Path) {
  Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle) throw Exception("Cannot load module " + Path + ": " + dlerror());
  Create = reinterpret_cast<TCreatePlugInstance>(dlsym(Handle, CreatePlugInstanceName));
  if (!Create) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    dlclose(Handle);
    throw Exception("Not a plug-in module (no " + std::string(CreatePlugInstanceName) + "): " + Path);
  }
}

TPlugModule::~TPlugModule() { dlclose(Handle); }

std::string TPlugModule::DefaultPath() {
  if (const char* path = std::getenv("STERVANE_MODULE"); path && *path) return path;
  std::error_code error;
  // A failed read leaves exe empty, and the result becomes ../Plugins/PeltoPlug_x64.so relative to
  // the working directory.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return (exe.parent_path() / ".." / "Plugins" / "PeltoPlug_x64.so").lexically_normal().string();
}

TPlugInstance::TPlugInstance(const TPlugModule& Module, TStandInHost& Host, int64_t Tag)
    : Host(Host), Tag(Tag) {
  // Counted first, so only a report the module made during this creation is added to the message.
  const size_t errorsBefore = Host.Errors().size();
  Plug = Module.CreatePlugInstance()(Host.Services(), Tag);
  if (!Plug) {
    const auto errors = Host.Errors();
    throw Exception("The module could not create an instance" +
                    (errors.size() > errorsBefore ? ": " + errors.back() : std::string()));
  }
  Host.Attach(Tag, this);
}

TPlugInstance::TPlugInstance(TPlugObject* Made, TStandInHost& Host, int64_t Tag)
    : Host(Host), Plug(Made), Tag(Tag) {
  Host.Attach(Tag, this);
}

TPlugInstance::~TPlugInstance() {
  // Detached before release, so a host call made during the release finds no instance for the tag.
  Host.Detach(Tag);
  Plug->Ops->ReleaseInstance(Plug);
}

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
  // Forces a terminator in case the module fills the buffer without one.
  buffer[sizeof buffer - 1] = 0;
  return buffer;
}

// Kind 0 asks for the name and kind 1 for the text of a value.
std::string TPlugInstance::Name(int32_t Index) { return Text(0, Index, 0); }

std::string TPlugInstance::ValueText(int32_t Index, int32_t Value) { return Text(1, Index, Value); }

TPlugInstance::TTypedValue TPlugInstance::ReadTyped(int32_t Index, const std::string& Text) {
  TTextToValueRecord record{Index, Text.c_str(), 0.0};
  if (!Request(PR_TextToValue, 0, reinterpret_cast<intptr_t>(&record))) return {TTypedValue::Refused};
  const double position = record.Result;
  // Written negated so that NaN also counts as OutOfRange.
  if (!(position >= 0 && position <= 1)) return {TTypedValue::OutOfRange, position};
  // The module reads a word it does not know as a list's first entry: a mistyped word (or an
  // English one under another language) must not pass for it.
  if (Request(PR_ParamKind, Index, 0) == ParamKindList) {
    const auto [min, max] = Range(Index);
    // Example: range 0 to 4 and position 0.5 give value 2; the typed text, trimmed of blanks and
    // tabs, must then begin that entry's text, ignoring case.
    const int32_t value = min + static_cast<int32_t>(std::lround(position * (max - min)));
    const std::string typed = boost::algorithm::trim_copy_if(Text, boost::algorithm::is_any_of(" \t"));
    if (!boost::algorithm::istarts_with(ValueText(Index, value), typed, std::locale::classic()))
      return {TTypedValue::NoSuchEntry, position};
  }
  return {TTypedValue::Accepted, position};
}

int32_t TPlugInstance::SetTyped(int32_t Index, const TTypedValue& Typed) {
  // Maps the position onto the 2^30 scale, e.g. 0.25 to 268435456, then answers the value the
  // module settled on.
  ParamOp(Index, static_cast<int32_t>(std::nearbyint(Typed.Position * (1 << 30))),
          PO_Set | PO_Normalised | PO_UpdateControl);
  return Get(Index);
}

void TPlugInstance::Render(const float* Source, float* Dest, int32_t Frames) {
  Host.WhileNotLocked([&] { Plug->Ops->Render(Plug, Source, Dest, Frames); });
}

std::vector<uint8_t> TPlugInstance::SaveState() {
  TMemoryStream stream;
  // 1 asks the module to save. The result is every byte written, wherever the cursor ends.
  Plug->Ops->ExchangeState(Plug, stream.Stream(), 1);
  return stream.Data();
}

void TPlugInstance::LoadState(std::span<const uint8_t> Bytes) {
  // The stream starts at offset 0, and 0 asks the module to load.
  TMemoryStream stream(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
  Plug->Ops->ExchangeState(Plug, stream.Stream(), 0);
}
