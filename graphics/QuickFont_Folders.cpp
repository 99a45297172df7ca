/*
 * Keeps the module's font folders and resolves face or file names against them. A bare name goes
 * under folder 0, and a missing file is looked for by name in every folder from the last to the
 * first.
 */
#include "graphics/QuickFont.h"
#include "platform/toolkit/Immortal.h"

#include <filesystem>

namespace {

// Held for the process's life: font folders are asked for until its very end.
std::vector<std::string>& Folders() {
  static TImmortal<std::vector<std::string>> folders;
  return *folders;
}

bool FileExists(const std::string& Path) {
  std::error_code error;
  return std::filesystem::is_regular_file(Path, error);
}

size_t FileNameStart(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

const std::vector<std::string>& FontFolders() { return Folders(); }

// A trailing slash is added so that a folder and a bare file name join by plain concatenation.
void AddFontFolder(const std::string& Path) { Folders().push_back(Path.ends_with('/') ? Path : Path + '/'); }

void SetSystemFontFolder(const std::string& Path) {
  const std::string folder = Path.ends_with('/') ? Path : Path + '/';
  if (Folders().empty())
    Folders().push_back(folder);
  else
    Folders()[0] = folder;
}

void ClearFontFolders() { std::vector<std::string>().swap(Folders()); }

std::string ResolveFontFile(const std::string& File) {
  const size_t nameStart = FileNameStart(File);
  std::string path = File;
  // Only a dot after the last slash counts as an extension, so "arial" becomes "arial.ttf" but
  // "x.otf" stays.
  if (path.find('.', nameStart) == std::string::npos) path += ".ttf";
  const std::vector<std::string>& folders = Folders();
  if (nameStart == 0 && !folders.empty()) path = folders[0] + path;
  if (FileExists(path)) return path;
  const std::string bareName = path.substr(FileNameStart(path));
  // Going backwards ends at folder 0, so when no folder holds the file, the folder 0 path is
  // returned.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    path = *folder + bareName;
    if (FileExists(path)) break;
  }
  return path;
}
