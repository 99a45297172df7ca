#pragma once
// The settings store that stands in for the system registry: HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE keys holding string and integer values, persisted in one small text file.
// The file is $STERVANE_REGISTRY when set, else $XDG_CONFIG_HOME/stervane/registry.ini (with
// ~/.config when XDG_CONFIG_HOME is unset). A damaged or unreadable file reads as empty, with
// one warning on stderr. Key paths use "\" as separator, as the callers write them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TRegistryRoot { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

class TRegistry {
 public:
  explicit TRegistry(TRegistryRoot Root);

  // Opens an existing key for reading; false when it does not exist.
  bool OpenKeyReadOnly(const std::string& Key);
  // Opens a key for reading and writing, creating it when CanCreate; false when it is missing.
  bool OpenKey(const std::string& Key, bool CanCreate);
  void CloseKey();

  bool ValueExists(const std::string& Name) const;
  std::optional<std::string> ReadString(const std::string& Name) const;
  std::optional<int32_t> ReadInteger(const std::string& Name) const;
  // The names of the open key's values, in the store's order (by name, without regard to case).
  std::vector<std::string> GetValueNames() const;
  // Writing needs a key opened with OpenKey; raises Exception otherwise or when the file cannot
  // be written. The file is replaced atomically.
  void WriteString(const std::string& Name, const std::string& Value);
  void WriteInteger(const std::string& Name, int32_t Value);

 private:
  TRegistryRoot Root;
  std::string CurrentKey;
  bool IsOpen = false;
  bool Writable = false;
};

// The file behind the store (see above).
std::string RegistryFilePath();
