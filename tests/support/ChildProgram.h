// A program a test starts and watches: its output and errors go to files of their own, it can be
// sent signals, and it is killed if the test leaves it running.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class TChildProgram {
 public:
  // Runs Arguments[0] (searched in PATH) with the environment changed by Environment's
  // "NAME=value" entries ("NAME" alone removes it).
  TChildProgram(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment);
  ~TChildProgram();
  TChildProgram(const TChildProgram&) = delete;
  TChildProgram& operator=(const TChildProgram&) = delete;

  void Signal(int Number) const;
  // The exit status once it ended within the time (a signal that ended it as 128 + its number);
  // nothing when it still runs.
  std::optional<int> Wait(double Seconds);
  std::string Output() const;
  std::string Errors() const;

 private:
  pid_t Pid = -1;
  std::optional<int> Status;
  std::string OutputPath, ErrorPath;
};
