#include "FontFiles.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string FontconfigSansFile() {
  if (!FcInit()) return {};
  std::string Result;
  FcPattern* Pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (Pattern == nullptr) return {};
  FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Outcome = FcResultNoMatch;
  FcPattern* Match = FcFontMatch(nullptr, Pattern, &Outcome);
  FcChar8* File = nullptr;
  if (Match != nullptr && FcPatternGetString(Match, FC_FILE, 0, &File) == FcResultMatch)
    Result = reinterpret_cast<const char*>(File);
  if (Match != nullptr) FcPatternDestroy(Match);
  FcPatternDestroy(Pattern);
  return Result;
}

}  // namespace

std::shared_ptr<const TFontFile> LoadFontFile(const std::string& Path) {
  if (Path.empty()) return nullptr;
  std::lock_guard Guard(FilesLock);
  auto& Map = Files();
  if (auto Found = Map.find(Path); Found != Map.end()) {
    if (auto Shared = Found->second.lock()) return Shared;
  }
  std::error_code Error;
  if (!std::filesystem::is_regular_file(Path, Error)) return nullptr;
  std::ifstream Stream(Path, std::ios::binary);
  if (!Stream) return nullptr;
  auto File = std::make_shared<TFontFile>();
  File->Path = Path;
  File->Bytes.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
  if (File->Bytes.empty()) return nullptr;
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
