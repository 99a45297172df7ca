#include "graphics/NativeServices.h"

#include "graphics/NativeServices_p.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Registry.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

// Finding the font cache library marks the shared folder.
constexpr const char* SharedFolderMark = "VozuvIzuvOzuri_x64.so";
constexpr const char* EngineValueKey = "Software\\Korrin\\Shared\\Paths";
constexpr const char* EngineValueName = "Velmora engine";

bool FileExists(const std::string& Path) {
  std::error_code error;
  return std::filesystem::exists(Path, error);
}

std::string FileNameOf(const std::string& Path) { return Path.substr(FolderOf(Path).size()); }

// The extension starts at the last "." of the file name part; empty when there is none.
size_t ExtensionStart(const std::string& Path) {
  const size_t dot = Path.rfind('.');
  if (dot == std::string::npos || dot < FolderOf(Path).size()) return Path.size();
  return dot;
}

bool LowerCaseEndsWith(const std::string& Text, const std::string& LowerCaseSuffix) {
  if (Text.size() < LowerCaseSuffix.size()) return false;
  std::string tail = Text.substr(Text.size() - LowerCaseSuffix.size());
  for (char& letter : tail)
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return tail == LowerCaseSuffix;
}

std::optional<std::string> ReadEngineValue(TRegistryRoot Root) {
  TRegistry registry(Root);
  if (!registry.OpenKeyReadOnly(EngineValueKey)) return std::nullopt;
  return registry.ReadString(EngineValueName);
}

// The shared DSP library stays loaded until the module is unloaded.
struct TIppAudioBinding {
  TIppAudioBinding() {
    try {
      Library = LoadNativeLibrary("dsp_ippv2", true, "");
      if (!Library) {
        const char* reason = dlerror();
        throw Exception("Could not load dsp_ippv2_x64.so: " +
                        std::string(reason ? reason : "unknown error"));
      }
      Procs = ResolveIppAudioProcs(Library);
    } catch (const Exception& error) {
      Error = error.what();
    }
  }
  ~TIppAudioBinding() {
    if (Library) dlclose(Library);
  }
  void* Library = nullptr;
  TIppAudioProcs Procs{};
  std::string Error;
};

}  // namespace

std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

std::string SharedFolderAt(const std::string& Folder) {
  if (FileExists(Folder + SharedFolderMark)) return Folder;
  if (FileExists(Folder + "Shared/" + SharedFolderMark)) return Folder + "Shared/";
  return {};
}

std::string FindSharedFolder(const std::vector<std::string>& StartFolders,
                             const std::string& EngineFolder) {
  for (const std::string& start : StartFolders) {
    // Each step drops the last folder name: "/a/b/" → "/a/" → "/".
    for (std::string folder = start; !folder.empty();
         folder = FolderOf(folder.substr(0, folder.size() - 1))) {
      if (std::string found = SharedFolderAt(folder); !found.empty()) return found;
    }
  }
  if (!EngineFolder.empty()) {
    if (std::string found = SharedFolderAt(EngineFolder); !found.empty()) return found;
  }
  throw Exception("Shared folder not found");
}

std::string ReadEngineFolder() {
  auto value = ReadEngineValue(TRegistryRoot::HKEY_CURRENT_USER);
  if (!value) value = ReadEngineValue(TRegistryRoot::HKEY_LOCAL_MACHINE);
  return value ? FolderOf(*value) : std::string();
}

std::string ChooseLibraryFile(const std::string& RelativeName,
                              const std::vector<std::string>& Folders) {
  for (const std::string& folder : Folders) {
    if (!folder.empty() && FileExists(folder + RelativeName)) return folder + RelativeName;
  }
  return RelativeName;
}

void* ResolveIppExport(void* Library, const std::string& Name) {
  void* export_ = dlsym(Library, Name.c_str());
  if (!export_) export_ = dlsym(Library, ("legacy90" + Name).c_str());
  if (!export_) std::fprintf(stderr, "IPP function not found: %s\n", Name.c_str());
  return export_;
}

TIppAudioProcs ResolveIppAudioProcs(void* Library) {
  void* copy = ResolveIppExport(Library, "ippsCopy_64s");
  void* zero = ResolveIppExport(Library, "ippsZero_8u");
  if (!copy) throw Exception("IPP function not found: ippsCopy_64s");
  if (!zero) throw Exception("IPP function not found: ippsZero_8u");
  return {reinterpret_cast<decltype(TIppAudioProcs::ippsCopy_64s)>(copy),
          reinterpret_cast<decltype(TIppAudioProcs::ippsZero_8u)>(zero)};
}

std::string HostExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : FolderOf(executable.string());
}

std::string ModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
  return error ? FolderOf(info.dli_fname) : FolderOf(file.string());
}

std::string EngineFolder() {
  static const std::string folder = ReadEngineFolder();
  return folder;
}

std::string SharedFolder() {
  // Kept once found; a failed search is repeated on the next call. The module's own folder comes
  // first: a copy of the module (an LV2 bundle, say) uses the libraries that came with it, and
  // needs no setting to find them.
  static std::mutex mutex;
  static std::string folder;
  std::lock_guard lock(mutex);
  if (folder.empty())
    folder = FindSharedFolder({ModuleFolder(), HostExecutableFolder()}, EngineFolder());
  return folder;
}

std::string NativeLibraryFileName(const std::string& Name, bool Is64) {
  std::string fileName = Name;
  if (ExtensionStart(fileName) == fileName.size()) fileName += ".so";
  if (Is64 && !LowerCaseEndsWith(fileName, "_x64.so"))
    fileName = FileNameOf(fileName.substr(0, ExtensionStart(fileName)) + "_x64.so");
  return fileName;
}

void* LoadNativeLibrary(const std::string& Name, bool Is64, const std::string& SubFolder) {
  std::string relativeName = NativeLibraryFileName(Name, Is64);
  if (!SubFolder.empty())
    relativeName = (SubFolder.ends_with('/') ? SubFolder : SubFolder + "/") + relativeName;
  const std::string file =
      ChooseLibraryFile(relativeName, {SharedFolder(), EngineFolder(), HostExecutableFolder()});
  // Linux has no search folder to point at the chosen file's folder around the call: a
  // library's own RUNPATH ($ORIGIN) plays that role, so what it needs is looked up beside it
  // wherever it was found. RTLD_LOCAL keeps its symbols out of the host's global namespace.
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

const TIppAudioProcs& IppAudio() {
  // Bound once: a failure is remembered too, so its report is not repeated on every call.
  static const TIppAudioBinding binding;
  if (!binding.Error.empty()) throw Exception(binding.Error);
  return binding.Procs;
}
