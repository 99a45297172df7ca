// An X server of a test's own: Xvfb at a depth of its choosing, with or without MIT-SHM, stopped
// with the object (or earlier, to take the display away from a program).
#pragma once

#include <sys/types.h>

#include <string>

class TXvfbServer {
 public:
  struct TOptions {
    int Depth = 24;
    bool Shm = true;
    int Display = -1;  // -1: a free display number of Xvfb's choosing
  };
  // Starts the server and waits until it takes connections; Running() is false when it did not.
  explicit TXvfbServer(const TOptions& Options);
  ~TXvfbServer();
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  bool Running() const { return Pid > 0; }
  // ":N"
  const std::string& Name() const { return DisplayName; }
  int Number() const { return DisplayNumber; }
  // Ends the server (SIGTERM) and waits until it is gone.
  void Stop();

 private:
  pid_t Pid = -1;
  int DisplayNumber = -1;
  std::string DisplayName;
};
