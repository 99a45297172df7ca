#include "FontFiles.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace {

std::mutex FilesLock;
std::map<std::string, std::weak_ptr<const TFontFile>>& Files() {
  static std::map<std::string, std::weak_ptr<const TFontFile>> Map;
  return Map;
}

// The folder this library was loaded from, with a trailing "/".
std::string LibraryFolder() {
  Dl_info Info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &Info) == 0 || Info.dli_fname == nullptr)
    return {};
  std::filesystem::path Folder = std::filesystem::path(Info.dli_fname).parent_path();
  return Folder.empty() ? std::string() : Folder.string() + "/";
}

// Asked of a configuration of our own, destroyed after use: the process-wide one belongs to
// whoever else in the process uses fontconfig.
std::string FontconfigSansFile() {
  FcConfig* Config = FcInitLoadConfigAndFonts();
  if (Config == nullptr) return {};
  std::string Result;
  if (FcPattern* Pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")); Pattern != nullptr) {
    FcConfigSubstitute(Config, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Outcome = FcResultNoMatch;
    if (FcPattern* Match = FcFontMatch(Config, Pattern, &Outcome); Match != nullptr) {
      FcChar8* File = nullptr;
      if (FcPatternGetString(Match, FC_FILE, 0, &File) == FcResultMatch) Result = reinterpret_cast<const char*>(File);
      FcPatternDestroy(Match);
    }
    FcPatternDestroy(Pattern);
  }
  FcConfigDestroy(Config);
  return Result;
}

}  // namespace

TFontFile::~TFontFile() { munmap(const_cast<uint8_t*>(Data), Size); }

std::shared_ptr<const TFontFile> LoadFontFile(const std::string& Path) {
  if (Path.empty()) return nullptr;
  std::lock_guard Guard(FilesLock);
  auto& Map = Files();
  if (auto Found = Map.find(Path); Found != Map.end()) {
    if (auto Shared = Found->second.lock()) return Shared;
  }
  const int Descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Descriptor < 0) return nullptr;
  struct stat Status {};
  // No font file comes near the limit; a bigger "font" is a mistake not worth the address space.
  constexpr off_t MaxFontFileSize = off_t{256} << 20;
  void* Mapped = MAP_FAILED;
  if (fstat(Descriptor, &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_size > 0 &&
      Status.st_size <= MaxFontFileSize)
    Mapped = mmap(nullptr, static_cast<size_t>(Status.st_size), PROT_READ, MAP_PRIVATE, Descriptor, 0);
  close(Descriptor);
  if (Mapped == MAP_FAILED) return nullptr;
  auto File = std::make_shared<const TFontFile>(Path, static_cast<const uint8_t*>(Mapped),
                                                static_cast<size_t>(Status.st_size));
  // Forget paths whose files nobody holds any more, so the map does not grow without end.
  std::erase_if(Map, [](const auto& Entry) { return Entry.second.expired(); });
  Map[Path] = File;
  return File;
}

std::vector<std::string> DefaultFaceFiles() {
  // Asked once: the answer does not change while the process runs.
  static const std::vector<std::string> Result = [] {
    std::vector<std::string> Files;
    const std::string Shipped = LibraryFolder() + "Artwork/Fonts/";
    Files.push_back(Shipped + "LiberationSans-Regular.ttf");
    Files.push_back(Shipped + "OpenSans-Regular.ttf");
    if (std::string System = FontconfigSansFile(); !System.empty()) Files.push_back(System);
    return Files;
  }();
  return Result;
}

int32_t LoadedFontFileCount() {
  std::lock_guard Guard(FilesLock);
  int32_t Count = 0;
  for (const auto& Entry : Files())
    if (!Entry.second.expired()) ++Count;
  return Count;
}
