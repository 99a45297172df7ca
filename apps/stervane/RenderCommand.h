#pragma once
// Rendering an audio file through the module.

#include <string>

#include "apps/stervane/Session.h"

struct TRenderOptions {
  std::string Input;
  std::string Output;
  int BlockFrames = 512;
  bool Progress = true;  // shown only when stderr is a terminal
};

// Opens the input, creates the session at the input's sample rate and renders. Raises Exception
// on any failure; the output file then does not exist.
void RenderFile(TSessionOptions SessionOptions, const TRenderOptions& Options);
