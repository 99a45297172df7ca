#pragma once
// Runs a piece of a test in a child process of its own, for what ends a process: the child runs
// Body and then calls exit(0), as a host that quits without cleaning up does.

#include <functional>
#include <string>

struct TChildEnd {
  bool Exited = false;  // by exit, not by a signal
  int Code = -1;        // the exit code, when Exited
  int Signal = 0;       // the signal that ended it, when not Exited
  std::string Stderr;   // everything the child wrote there
};

TChildEnd RunInChild(const std::function<void()>& Body);

// Text without its lines that start with Prefix.
std::string WithoutLines(const std::string& Text, const std::string& Prefix);
