#pragma once
// The wrapper as the module's installer. The module finds its run-time libraries beside the host
// program or, failing that, in the folder of "Velmora engine" under Software\Korrin\Shared\Paths,
// which a host's installer records. An LV2 host's folders hold no such libraries, so the bundle
// records itself there, as that installer would: the bundle carries the libraries in Shared/.

#include <string>

// The value name and key the module reads.
inline constexpr const char* EngineValueKey = "Software\\Korrin\\Shared\\Paths";
inline constexpr const char* EngineValueName = "Velmora engine";

// True when Folder (ending in "/") holds the font cache library, itself or in Shared/: the mark
// by which the module recognises a shared folder.
bool HoldsSharedLibraries(const std::string& Folder);

// Records EngineFile (a file in the bundle folder) as "Velmora engine" of the current user unless
// the value in force (current user, else machine) still leads to the run-time libraries: a
// shared folder that is there is left to whoever installed it. Raises Exception when the
// settings store cannot be written.
void RecordBundleEngine(const std::string& EngineFile);
