#pragma once
// stervane editor: the editor in a window of its own, as a host shows it. Hints go to the title,
// every edit is printed; Escape or closing the window ends it, and so do an interrupt, a
// termination request and the display going away. Each end prints the settings in force and
// writes the state file when asked.

#include <optional>
#include <string>

#include "apps/stervane/Session.h"

struct TEditorOptions {
  std::optional<std::string> SaveFile;  // the state block is written here at the end
};

// Raises Exception with a message fit for the user: at once when no display can be opened, and
// after the settings and the state when the display was lost. Answers the exit status: 0, or
// 128 + the signal that ended it (130 for Ctrl-C, 143 for a termination request).
int RunEditor(const TSessionOptions& Session, const TEditorOptions& Options);
