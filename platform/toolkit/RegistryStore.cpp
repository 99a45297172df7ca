/*
 * Keeps the process's settings as keys of named values, read from one file on first use and
 * written back whole on every change. Each entry point locks the single TStore's mutex, loads the
 * file through LoadedStore if that has not happened yet, and then reads or changes the store's key
 * map. A change is made on a copy of the map, saved through a temporary file that is renamed over
 * the real one, and only then adopted as the current map. A missing file gives empty settings, and
 * so does an unreadable or unparsable one, which is reported once on standard error.
 */
#include "platform/toolkit/RegistryStore_p.h"

#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/RegistryFonts_p.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

// The state shared by every entry point; each public function reads or changes these fields only
// while holding Mutex.
struct TStore {
  std::mutex Mutex;
  // Loaded means the file was read, or found missing or damaged, since start or the last reload;
  // Warned means the damage message was already printed.
  bool Loaded = false;
  bool Warned = false;
  // Fixed at load time, so writes go to the same file that was read.
  std::string FilePath;
  TRegistryKeys Keys;
};

TStore& Store() {
  // A function-local static, so it is built once on first call, and the language makes that first
  // construction thread-safe.
  static TStore store;
  return store;
}

std::string ErrorText(int Error) { return std::strerror(Error); }

// The whole file; std::nullopt when it does not exist (a first run, not damage).
std::optional<std::string> ReadWholeFile(const std::string& Path) {
  const int file = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    // ENOENT means there is no file at all; any other failure to open, such as a permission error,
    // is raised.
    if (errno == ENOENT) return std::nullopt;
    throw Exception(ErrorText(errno));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      // An interrupted read is retried; on a real error errno is saved first, because close may
      // overwrite it.
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(file);
      throw Exception(ErrorText(error));
    }
    text.append(buffer, static_cast<size_t>(count));
  }
  ::close(file);
  return text;
}

void WriteAll(int File, const std::string& Text) {
  size_t done = 0;
  while (done < Text.size()) {
    // write may accept fewer bytes than asked, so each pass resumes at the first byte not yet
    // written.
    const ssize_t count = ::write(File, Text.data() + done, Text.size() - done);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw Exception(ErrorText(errno));
    }
    done += static_cast<size_t>(count);
  }
  // fsync puts the text on disk before the caller renames the file into place.
  if (::fsync(File) != 0) throw Exception(ErrorText(errno));
}

// Readers never see a half-written file: the text goes to a temporary file beside it, which
// then replaces it in one rename.
void ReplaceFile(const std::string& Path, const std::string& Text) {
  try {
    const std::filesystem::path folder = std::filesystem::path(Path).parent_path();
    std::error_code error;
    // create_directories answers false with no error when the folder already exists, so only a
    // real error is raised.
    if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error)
      throw Exception(error.message());
    std::string temporary = Path + ".XXXXXX";
    // mkostemp replaces the six X characters with a unique name in the same folder, so the later
    // rename stays within one file system.
    int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) throw Exception(ErrorText(errno));
    try {
      WriteAll(file, Text);
      const int closed = ::close(file);
      // Marked as closed before the result is checked, so the handler below does not close the
      // descriptor a second time.
      file = -1;
      if (closed != 0) throw Exception(ErrorText(errno));
      if (::rename(temporary.c_str(), Path.c_str()) != 0) throw Exception(ErrorText(errno));
    } catch (...) {
      if (file >= 0) ::close(file);
      ::unlink(temporary.c_str());
      throw;
    }
  } catch (const Exception& error) {
    throw Exception("Could not write settings file " + Path + ": " + error.what());
  }
}

void Load(TStore& Store) {
  Store.FilePath = RegistryFilePath();
  // Cleared first, so a file that fails to parse leaves empty settings rather than a partial map.
  Store.Keys.clear();
  try {
    if (const auto text = ReadWholeFile(Store.FilePath)) Store.Keys = ParseRegistryText(*text);
  } catch (const Exception& error) {
    if (!Store.Warned)
      std::fprintf(stderr, "stervane: settings file %s is damaged, using defaults: %s\n",
                   Store.FilePath.c_str(), error.what());
    Store.Warned = true;
  }
  // Set even after a failure, so a damaged file is not read again on every call.
  Store.Loaded = true;
}

TStore& LoadedStore() {
  TStore& store = Store();
  if (!store.Loaded) Load(store);
  return store;
}

void Commit(TStore& Store, TRegistryKeys Keys) {
  // The file is saved before the assignment: if ReplaceFile throws, Store.Keys keeps the previous
  // map.
  ReplaceFile(Store.FilePath, FormatRegistryText(Keys));
  Store.Keys = std::move(Keys);
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_dir;
  // With neither HOME nor a password entry, the path is relative to the working folder.
  return ".";
}

// The values of a key; the installed-font list, which no file holds, is synthesized (a file that
// lists the key answers instead, so the list can be pinned for a test or by hand).
const TRegistryValues* KeyValues(const TRegistryKeys& Keys, const std::string& Path) {
  // A key stored in the file takes precedence over the synthesized font list.
  if (const auto key = Keys.find(Path); key != Keys.end()) return &key->second;
  if (IsInstalledFontsKey(Path)) return &InstalledFontValues();
  return nullptr;
}

}  // namespace

std::string RegistryFilePath() {
  // An explicit path in STERVANE_REGISTRY wins, and an empty value counts as unset.
  if (const char* path = std::getenv("STERVANE_REGISTRY"); path && *path) return path;
  // Relative values are to be ignored, so a stray setting cannot scatter files by working folder.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return std::string(config) + "/stervane/registry.ini";
  // Otherwise the file lies under .config in the home folder.
  return HomeFolder() + "/.config/stervane/registry.ini";
}

bool RegistryStoreKeyExists(const std::string& Path) {
  std::lock_guard lock(Store().Mutex);
  // A root key always exists, whether or not the file lists anything under it.
  return Path.find('\\') == std::string::npos || RegistryKeyListed(LoadedStore().Keys, Path) ||
         IsInstalledFontsKey(Path);
}

std::optional<TRegistryValue> RegistryStoreRead(const std::string& Path,
                                                const std::string& Name) {
  std::lock_guard lock(Store().Mutex);
  const TRegistryValues* values = KeyValues(LoadedStore().Keys, Path);
  if (!values) return std::nullopt;
  const auto value = values->find(Name);
  if (value == values->end()) return std::nullopt;
  return value->second;
}

std::vector<std::string> RegistryStoreValueNames(const std::string& Path) {
  std::lock_guard lock(Store().Mutex);
  std::vector<std::string> names;
  if (const TRegistryValues* values = KeyValues(LoadedStore().Keys, Path))
    for (const auto& [name, value] : *values) names.push_back(name);
  return names;
}

void RegistryStoreCreateKey(const std::string& Path) {
  std::lock_guard lock(Store().Mutex);
  TStore& store = LoadedStore();
  // An existing key is left alone, and the file is not rewritten.
  if (store.Keys.contains(Path)) return;
  TRegistryKeys keys = store.Keys;
  // operator[] adds the key with no values.
  keys[Path];
  Commit(store, std::move(keys));
}

void RegistryStoreWrite(const std::string& Path, const std::string& Name, TRegistryValue Value) {
  std::lock_guard lock(Store().Mutex);
  TStore& store = LoadedStore();
  TRegistryKeys keys = store.Keys;
  // A value of the same name is replaced, and the key is created if it is absent.
  keys[Path][Name] = std::move(Value);
  Commit(store, std::move(keys));
}

void RegistryStoreReloadForTesting() {
  std::lock_guard lock(Store().Mutex);
  // Keys stay in memory until the next call reloads; that reload clears them and takes the file
  // path anew.
  Store().Loaded = false;
  Store().Warned = false;
}
