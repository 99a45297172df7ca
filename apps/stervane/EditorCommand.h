#pragma once
// stervane editor: the editor in a window of its own, as a host shows it. Hints go to the title,
// every edit is printed; Escape or closing the window ends it.

#include <optional>
#include <string>

#include "apps/stervane/Session.h"

struct TEditorOptions {
  std::optional<std::string> SaveFile;  // the state block is written here at the end
};

// Raises Exception with a message fit for the user.
void RunEditor(const TSessionOptions& Session, const TEditorOptions& Options);
