#pragma once
// Locating and binding the run-time libraries the module loads but does not contain: the shared
// DSP library "dsp_ippv2_x64.so" and the font cache library "VozuvIzuvOzuri_x64.so". Folders
// are returned with a trailing "/".

#include <cstdint>
#include <string>

// The folder of the process's main executable.
std::string HostExecutableFolder();
// The folder of the file this code was loaded from: the module itself, wherever a host found it.
std::string ModuleFolder();
// The folder part of "Velmora engine" under Software\Korrin\Shared\Paths (HKCU, then HKLM);
// empty when neither holds the value.
std::string EngineFolder();
// Searched from the module's own folder, then from the host program's, then in the engine folder;
// found once per process and kept; raises Exception("Shared folder not found").
std::string SharedFolder();
// The file name a library is loaded under ("dsp_ippv2" → "dsp_ippv2_x64.so" when Is64).
std::string NativeLibraryFileName(const std::string& Name, bool Is64);
// Loads a library by the location rules; null when it cannot be loaded.
void* LoadNativeLibrary(const std::string& Name, bool Is64, const std::string& SubFolder);

// The two primitives of the shared DSP library that the audio path uses, with their published
// meanings: status 0 on success, -8 for a null pointer, -6 for a length below 1.
struct TIppAudioProcs {
  int (*ippsCopy_64s)(const int64_t* Source, int64_t* Dest, int Length);
  int (*ippsZero_8u)(uint8_t* Dest, int Length);
};
// Binds the shared DSP library once per process; raises Exception when it or an export is
// missing.
const TIppAudioProcs& IppAudio();
