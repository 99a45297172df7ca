#include "platform/toolkit/Registry.h"

#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/RegistryStore_p.h"

// Key names follow the toolkit's rule: a name starting with "\" is taken from the root, any
// other name from the key that is open (the root when none is). CurrentKey holds the open key's
// path below the root, normalised.

namespace {

std::string KeyBelowRoot(const std::string& CurrentKey, bool IsOpen, const std::string& Key) {
  if (Key.starts_with('\\') || !IsOpen || CurrentKey.empty()) return NormalizeKeyPath(Key);
  return NormalizeKeyPath(CurrentKey + '\\' + Key);
}

std::string FullPath(TRegistryRoot Root, const std::string& KeyBelowRoot) {
  std::string path(RegistryRootName(Root));
  if (!KeyBelowRoot.empty()) path += '\\' + KeyBelowRoot;
  return path;
}

void CheckWritable(bool IsOpen, bool Writable, const std::string& Name) {
  if (!IsOpen) throw Exception("Cannot write registry value \"" + Name + "\": no key is open");
  if (!Writable)
    throw Exception("Cannot write registry value \"" + Name + "\": the key is open read-only");
}

}  // namespace

TRegistry::TRegistry(TRegistryRoot Root) : Root(Root) {}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
  const std::string key = KeyBelowRoot(CurrentKey, IsOpen, Key);
  if (!RegistryStoreKeyExists(FullPath(Root, key))) return false;
  CurrentKey = key;
  IsOpen = true;
  Writable = false;
  return true;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
  const std::string key = KeyBelowRoot(CurrentKey, IsOpen, Key);
  const std::string path = FullPath(Root, key);
  if (!RegistryStoreKeyExists(path)) {
    if (!CanCreate) return false;
    // As with the system call, a key that cannot be created is reported by the result.
    try {
      RegistryStoreCreateKey(path);
    } catch (const Exception&) {
      return false;
    }
  }
  CurrentKey = key;
  IsOpen = true;
  Writable = true;
  return true;
}

void TRegistry::CloseKey() {
  CurrentKey.clear();
  IsOpen = false;
  Writable = false;
}

bool TRegistry::ValueExists(const std::string& Name) const {
  return RegistryStoreRead(FullPath(Root, IsOpen ? CurrentKey : ""), Name).has_value();
}

// A value of the other type reads as missing rather than raising: the caller then takes its
// default, as it does for a hand-edited file that lacks the value.
std::optional<std::string> TRegistry::ReadString(const std::string& Name) const {
  const auto value = RegistryStoreRead(FullPath(Root, IsOpen ? CurrentKey : ""), Name);
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(*value);
}

std::optional<int32_t> TRegistry::ReadInteger(const std::string& Name) const {
  const auto value = RegistryStoreRead(FullPath(Root, IsOpen ? CurrentKey : ""), Name);
  if (!value || !std::holds_alternative<uint32_t>(*value)) return std::nullopt;
  return static_cast<int32_t>(std::get<uint32_t>(*value));
}

std::vector<std::string> TRegistry::GetValueNames() const {
  return RegistryStoreValueNames(FullPath(Root, IsOpen ? CurrentKey : ""));
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  CheckWritable(IsOpen, Writable, Name);
  RegistryStoreWrite(FullPath(Root, CurrentKey), Name, Value);
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value) {
  CheckWritable(IsOpen, Writable, Name);
  RegistryStoreWrite(FullPath(Root, CurrentKey), Name, static_cast<uint32_t>(Value));
}
