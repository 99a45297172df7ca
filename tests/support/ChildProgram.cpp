/*
 * Starts a program in a forked child with its standard output and error sent to two files under
 * /tmp, named from this process's id and a counter, and lets the test signal it, poll for its end
 * and read both files. Wait stores the status in Status once the child is reaped. Signal and the
 * destructor check Status so they never touch a pid already reaped. The destructor kills and reaps
 * a child still running, then removes both files.
 */
#include "tests/support/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Counter = 0;

}  // namespace

TChildProgram::TChildProgram(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment) {
  // getpid keeps test programs running side by side apart, and Counter keeps two objects of one
  // process from sharing files.
  const std::string stem = "/tmp/stervane-child-" + std::to_string(getpid()) + "-" + std::to_string(++Counter);
  OutputPath = stem + ".out";
  ErrorPath = stem + ".err";
  Pid = fork();
  // The parent returns here with the child's pid, or -1 when fork failed. Everything after runs
  // only in the child, so the environment changes below never reach the test itself.
  if (Pid != 0) return;
  for (const std::string& entry : Environment) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos)
      unsetenv(entry.c_str());
    else
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  const int output = ::open(OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = ::open(ErrorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // execvp returns only when it failed; _exit then ends the child with 127 without running the
  // atexit handlers or flushing the stdio buffers copied from the parent.
  _exit(127);
}

TChildProgram::~TChildProgram() {
  if (Pid > 0 && !Status) {
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
  }
  std::remove(OutputPath.c_str());
  std::remove(ErrorPath.c_str());
}

void TChildProgram::Signal(int Number) const {
  if (Pid > 0 && !Status) kill(Pid, Number);
}

std::optional<int> TChildProgram::Wait(double Seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  while (!Status && Pid > 0) {
    int status = 0;
    if (waitpid(Pid, &status, WNOHANG) == Pid) {
      // Death by a signal is reported as shells do: SIGKILL (9) gives 137.
      Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    // Polled with WNOHANG rather than a blocking waitpid so the wait can give up at the deadline;
    // a Seconds of 0 makes exactly one check.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Status;
}

std::string TChildProgram::Output() const { return ReadFile(OutputPath); }

std::string TChildProgram::Errors() const { return ReadFile(ErrorPath); }
