#pragma once
// The one settings store of the process: the contents of RegistryFilePath(), read on first use
// and kept. Every call is thread-safe. Paths are full key paths as in TRegistryKeys.

#include "platform/toolkit/RegistryFile_p.h"

#include <optional>
#include <string>
#include <vector>

bool RegistryStoreKeyExists(const std::string& Path);
std::optional<TRegistryValue> RegistryStoreRead(const std::string& Path, const std::string& Name);
std::vector<std::string> RegistryStoreValueNames(const std::string& Path);
// Both save the file before the change takes effect; a failed save raises Exception and changes
// nothing.
void RegistryStoreCreateKey(const std::string& Path);
void RegistryStoreWrite(const std::string& Path, const std::string& Name, TRegistryValue Value);

// Forgets the contents and the damage warning already given, so the next call reads the file
// again as a new process would. Only for tests that point STERVANE_REGISTRY elsewhere.
void RegistryStoreReloadForTesting();
