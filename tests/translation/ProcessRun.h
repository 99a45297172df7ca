#pragma once
// Runs a shell command and collects its exit status and its output (stdout and stderr).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct TProcessRun {
  int ExitCode;
  std::string Output;
};

inline TProcessRun RunCommand(const std::string& Command) {
  FILE* pipe = popen((Command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "cannot run " + Command};
  std::string output;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
