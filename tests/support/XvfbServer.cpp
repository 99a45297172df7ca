/*
 * Starts Xvfb in a forked child with its output discarded. It learns the display number either
 * from Options or from what Xvfb writes into the -displayfd pipe, then connects with XCB until the
 * display answers. All the waiting in the constructor shares one ten-second deadline. A server
 * that never answers is stopped, so Running() reports false. Stop resets Pid, so the destructor
 * does nothing after an earlier Stop.
 */
#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

bool Reachable(const std::string& Name) {
  // xcb_connect returns a connection object even when it fails, so the error is read from that
  // object and it is disconnected either way.
  xcb_connection_t* connection = xcb_connect(Name.c_str(), nullptr);
  const bool reached = !xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  return reached;
}

// Appended rather than ":" + text: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal put
// before a temporary string.
std::string DisplayNameFor(int number) {
  std::string name = ":";
  name += std::to_string(number);
  return name;
}

}  // namespace

TXvfbServer::TXvfbServer(const TOptions& Options) {
  int pipes[2];
  if (pipe(pipes) != 0) return;
  std::vector<std::string> arguments = {"Xvfb"};
  if (Options.Display >= 0)
    arguments.push_back(DisplayNameFor(Options.Display));
  else
    arguments.insert(arguments.end(), {"-displayfd", std::to_string(pipes[1])});
  // -noreset keeps the server from resetting when its last client disconnects, which would
  // otherwise happen after each Reachable probe.
  arguments.insert(arguments.end(), {"-screen", "0", "1280x1024x" + std::to_string(Options.Depth), "-nolisten", "tcp",
                                     "-noreset"});
  // With Shm false, -extension MIT-SHM starts the server without the shared-memory extension.
  if (!Options.Shm) arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
  Pid = fork();
  if (Pid == 0) {
    close(pipes[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its copy of the write end, so read returns 0 once Xvfb exits without writing
  // a number.
  close(pipes[1]);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  if (Options.Display >= 0) {
    DisplayNumber = Options.Display;
  } else {
    // Xvfb writes the number it chose once it listens.
    std::string number;
    // Reads until a newline ends the number: "99\n" gives 99 through atoi. A poll that times out
    // only loops again, until the deadline.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd wait{pipes[0], POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char block[16];
      const ssize_t got = read(pipes[0], block, sizeof block);
      if (got <= 0) break;
      number.append(block, size_t(got));
    }
    if (!number.empty()) DisplayNumber = std::atoi(number.c_str());
  }
  close(pipes[0]);
  DisplayName = DisplayNameFor(DisplayNumber);
  while (Pid > 0 && DisplayNumber >= 0 && !Reachable(DisplayName) && std::chrono::steady_clock::now() < end) {
    // A child that exited is reaped and Pid set to -1, which ends the loop and leaves Running()
    // false.
    if (waitpid(Pid, nullptr, WNOHANG) == Pid) Pid = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The last probe catches a server that answered only as the deadline passed; otherwise the
  // server is stopped.
  if (Pid > 0 && (DisplayNumber < 0 || !Reachable(DisplayName))) Stop();
}

TXvfbServer::~TXvfbServer() { Stop(); }

void TXvfbServer::Stop() {
  if (Pid <= 0) return;
  kill(Pid, SIGTERM);
  waitpid(Pid, nullptr, 0);
  Pid = -1;
}
