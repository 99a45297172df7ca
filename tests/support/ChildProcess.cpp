#include "tests/support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

// The leak checker of a sanitized build, when there is one.
extern "C" void __lsan_disable() __attribute__((weak));

TChildEnd RunInChild(const std::function<void()>& Body) {
  TChildEnd end;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return end;
  const pid_t child = fork();
  if (child < 0) return end;
  if (child == 0) {
    // What the child leaves behind at exit it leaves on purpose: no leak to report.
    if (__lsan_disable) __lsan_disable();
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[1]);
    Body();
    std::exit(0);
  }
  close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) end.Stderr.append(buffer, size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return end;
  end.Exited = WIFEXITED(status);
  end.Code = end.Exited ? WEXITSTATUS(status) : -1;
  end.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

std::string WithoutLines(const std::string& Text, const std::string& Prefix) {
  std::istringstream lines(Text);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, Prefix.size(), Prefix) != 0) kept += line + "\n";
  return kept;
}
