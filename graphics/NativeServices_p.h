#pragma once
// The location and binding rules behind NativeServices.h as functions of the folders and
// libraries they are given, so they can be checked on folder trees and libraries made for the
// purpose. Folders carry a trailing "/"; an empty folder stands for none.

#include "graphics/NativeServices.h"

#include <string>
#include <vector>

// Up to and including the last "/"; empty when there is none.
std::string FolderOf(const std::string& Path);
// Folder itself when it holds VozuvIzuvOzuri_x64.so, Folder + "Shared/" when that holds it,
// else empty.
std::string SharedFolderAt(const std::string& Folder);
// From each of StartFolders in turn up to "/", then EngineFolder; raises
// Exception("Shared folder not found").
std::string FindSharedFolder(const std::vector<std::string>& StartFolders,
                             const std::string& EngineFolder);
// Reads "Velmora engine" afresh (EngineFolder keeps the first answer).
std::string ReadEngineFolder();
// The first folder holding RelativeName gives the file; with none, the bare name is returned
// for the loader's own search.
std::string ChooseLibraryFile(const std::string& RelativeName,
                              const std::vector<std::string>& Folders);

// Resolves Name, else "legacy90" + Name; a miss is reported on stderr and gives null.
void* ResolveIppExport(void* Library, const std::string& Name);
// Raises Exception("IPP function not found: <name>") for the first export that is missing.
TIppAudioProcs ResolveIppAudioProcs(void* Library);
