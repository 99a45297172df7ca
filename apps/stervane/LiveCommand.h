#pragma once
// stervane live: the effect as a JACK client, with its editor in a window of its own (or none),
// one instance serving both. Lines typed on the standard input (NAME=VALUE, as --set takes
// them) change a setting too. The settings in force print at start and after each edit;
// Escape, closing the window, Ctrl-C, SIGTERM and SIGHUP end it, printing them again.

#include <optional>
#include <string>

#include "apps/stervane/Session.h"

struct TLiveOptions {
  std::string ClientName = "Stervane";
  bool Connect = false;   // to the system's first capture and playback ports
  bool Editor = true;
  std::optional<std::string> SaveFile;  // the state block is written here at the end
};

// Returns the exit status (1 when the server went away); raises Exception with a message fit
// for the user on any other failure.
int RunLive(TSessionOptions Session, const TLiveOptions& Options);
