#include "FontFiles.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

std::mutex FilesLock;
std::map<std::string, std::weak_ptr<const TFontFile>>& Files() {
  // Never destroyed, as the cache whose faces read these files.
  static auto& Map = *new std::map<std::string, std::weak_ptr<const TFontFile>>;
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

namespace {

// The whole file, or nothing when it cannot be read, is empty or is larger than any font.
std::vector<uint8_t> ReadFontBytes(const std::string& Path) {
  // No font file comes near the limit; a bigger "font" is a mistake not worth the memory.
  constexpr size_t MaxFontFileSize = size_t{256} << 20;
  const int Descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Descriptor < 0) return {};
  std::vector<uint8_t> Bytes;
  struct stat Status {};
  if (fstat(Descriptor, &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_size > 0 &&
      static_cast<uint64_t>(Status.st_size) <= MaxFontFileSize) {
    // A file cut short while it is read gives what was there; the face loader judges it.
    Bytes.resize(static_cast<size_t>(Status.st_size));
    size_t Filled = 0;
    while (Filled < Bytes.size()) {
      const ssize_t Count = read(Descriptor, Bytes.data() + Filled, Bytes.size() - Filled);
      if (Count < 0 && errno == EINTR) continue;
      if (Count <= 0) break;
      Filled += static_cast<size_t>(Count);
    }
    Bytes.resize(Filled);
  }
  close(Descriptor);
  return Bytes;
}

}  // namespace

std::shared_ptr<const TFontFile> LoadFontFile(const std::string& Path) {
  if (Path.empty()) return nullptr;
  std::lock_guard Guard(FilesLock);
  auto& Map = Files();
  if (auto Found = Map.find(Path); Found != Map.end()) {
    if (auto Shared = Found->second.lock()) return Shared;
  }
  std::vector<uint8_t> Bytes = ReadFontBytes(Path);
  if (Bytes.empty()) return nullptr;
  auto File = std::make_shared<const TFontFile>(TFontFile{Path, std::move(Bytes)});
  // Forget paths whose files nobody holds any more, so the map does not grow without end.
  std::erase_if(Map, [](const auto& Entry) { return Entry.second.expired(); });
  Map[Path] = File;
  return File;
}

std::vector<std::string> DefaultFaceFiles() {
  // Asked once: the answer does not change while the process runs.
  // Never destroyed, as the cache that asks.
  static const std::vector<std::string>& Result = *new std::vector<std::string>([] {
    std::vector<std::string> Files;
    const std::string Shipped = LibraryFolder() + "Artwork/Fonts/";
    Files.push_back(Shipped + "LiberationSans-Regular.ttf");
    Files.push_back(Shipped + "OpenSans-Regular.ttf");
    if (std::string System = FontconfigSansFile(); !System.empty()) Files.push_back(System);
    return Files;
  }());
  return Result;
}

int32_t LoadedFontFileCount() {
  std::lock_guard Guard(FilesLock);
  int32_t Count = 0;
  for (const auto& Entry : Files())
    if (!Entry.second.expired()) ++Count;
  return Count;
}
