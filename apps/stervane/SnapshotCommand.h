#pragma once
// stervane snapshot: the editor's picture through the module's snapshot request, or the picture of
// its context menu, with no display.

#include <string>

#include "apps/stervane/Session.h"

struct TSnapshotOptions {
  std::string Output;
  double Scale = 1.0;  // the GUI scale the module is started with
  std::string MenuAt;  // "X,Y": the context menu opened at this point of the editor instead
};

// Raises Exception with a message fit for the user; writes nothing then.
void WriteSnapshot(TSessionOptions Session, const TSnapshotOptions& Options);

// A desktop at a scale: the headless screen at 96 × scale pixels per inch (what the surfaces'
// rasterizers draw for, as on a desktop a person scaled) and a copy of the user's settings store
// with "Main PPI" set to the same, which the module is pointed at for the life of this object;
// the user's own store is never written.
class TScaledSettings {
 public:
  explicit TScaledSettings(double Scale);
  ~TScaledSettings();
  TScaledSettings(const TScaledSettings&) = delete;
  TScaledSettings& operator=(const TScaledSettings&) = delete;

 private:
  std::string Folder;
  std::string Path;
  std::string Previous;
  bool HadPrevious = false;
};
