#pragma once
// Outside decoders behind the surface's file loading.

#include <string>

class TDIB;

// WebP comes from an outside video library that is not part of this build: loading reports
// Exception("Could not open: " + FileName) as a failed decode does.
void LoadWebP(TDIB& Surface, const std::string& FileName);
