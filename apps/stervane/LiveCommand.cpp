#include "apps/stervane/LiveCommand.h"

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "apps/stervane/BlockGate.h"
#include "apps/stervane/EditorWindow.h"
#include "apps/stervane/InterruptGuard.h"
#include "apps/stervane/JackClient.h"
#include "apps/stervane/LiveProcessor.h"
#include "apps/stervane/StateFile.h"
#include "platform/toolkit/Exceptions.h"

namespace {

constexpr int32_t PhaseParam = 3;

void PrintSettings(TSession& Session) {
  fmt::print("{}\n", Session.SettingsLine());
  std::fflush(stdout);
}

// NAME=VALUE lines from the standard input, as they arrive.
class TCommandLines {
 public:
  bool Open() const { return Descriptor >= 0; }
  int Fd() const { return Descriptor; }
  // Reads what is there (the descriptor is readable) and returns the whole lines.
  std::vector<std::string> Read() {
    char buffer[4096];
    const ssize_t got = ::read(Descriptor, buffer, sizeof buffer);
    if (got <= 0) {
      Descriptor = -1;  // the end of the input: nothing more to read, the program goes on
      return {};
    }
    Pending.append(buffer, static_cast<size_t>(got));
    std::vector<std::string> lines;
    for (size_t end; (end = Pending.find('\n')) != std::string::npos; Pending.erase(0, end + 1))
      if (end > 0) lines.push_back(Pending.substr(0, end));
    return lines;
  }

 private:
  int Descriptor = STDIN_FILENO;
  std::string Pending;
};

}  // namespace

int RunLive(TSessionOptions Options, const TLiveOptions& Live) {
  if (Live.Editor) TEditorWindow::OpenDisplay();
  TJackClient client(Live.ClientName);
  if (client.Name() != Live.ClientName) fmt::print("JACK client: {}\n", client.Name());
  TBlockGate gate;
  Options.Gate = &gate;
  Options.SampleRate = static_cast<int32_t>(client.SampleRate());
  TSession session(Options);
  TPlugInstance& plug = session.Plug();
  TLiveProcessor processor(plug, gate);
  // The delay is sized for the new rate when the phase offset is set again. The client library
  // also tells the rate in force when the callback is set: nothing changes then.
  std::atomic<uint32_t> rate = client.SampleRate();
  client.OnSampleRate = [&](uint32_t Rate) {
    if (rate.exchange(Rate) == Rate) return;
    gate.Hold([&] {
      plug.Request(PR_SampleRate, 0, static_cast<intptr_t>(Rate));
      plug.ParamOp(PhaseParam, plug.Get(PhaseParam), PO_Set);
    });
  };
  // The editor tells of an edit before the effect stores it: the line is printed after.
  std::atomic<bool> edited{false};
  session.Host().OnParamEdited = [&](int32_t, int32_t) { edited = true; };

  const TInterruptGuard interrupts;
  gate.SetRunning(true);
  client.Activate(processor);
  // The callback stops before the instance and the processor go, however this ends.
  const std::unique_ptr<TJackClient, void (*)(TJackClient*)> activation(&client, [](TJackClient* Client) {
    Client->Deactivate();
  });
  if (Live.Connect) client.ConnectSystemPorts();
  std::unique_ptr<TEditorWindow> window;
  if (Live.Editor) window = std::make_unique<TEditorWindow>(session);
  PrintSettings(session);

  TCommandLines commands;
  bool serverGone = false;
  for (;;) {
    if (window && (!window->ProcessDue() || window->Closed())) break;
    if (TInterruptGuard::Signal()) break;
    if (client.ServerGone()) {
      serverGone = true;
      break;
    }
    if (edited.exchange(false)) PrintSettings(session);
    pollfd waits[2] = {{commands.Fd(), POLLIN, 0}, {window ? TEditorWindow::EventFd() : -1, POLLIN, 0}};
    if (::poll(waits, 2, 50) > 0 && commands.Open() && (waits[0].revents & (POLLIN | POLLHUP))) {
      for (const std::string& line : commands.Read()) {
        try {
          // The module takes the gate itself, only around its change of the delay: held across
          // the whole setting (its text read, the editor's control moved) it would outlast a period.
          session.ApplySetting(line);
          PrintSettings(session);
        } catch (const std::exception& error) {
          std::fprintf(stderr, "stervane: %s\n", error.what());
        }
      }
    }
  }
  const bool displayLost = window && window->DisplayLost();
  window.reset();
  session.Host().OnParamEdited = nullptr;
  if (serverGone) {
    gate.SetRunning(false);
    std::fprintf(stderr, "stervane: the JACK server went away%s%s\n", client.Reason().empty() ? "" : ": ",
                 client.Reason().c_str());
  } else {
    PrintSettings(session);
  }
  if (Live.SaveFile) WriteStateFile(*Live.SaveFile, plug.SaveState());
  if (const uint64_t silent = gate.SilentBlocks())
    std::fprintf(stderr, "stervane: %llu blocks went out silent while a change held the effect\n",
                 static_cast<unsigned long long>(silent));
  if (displayLost) std::fprintf(stderr, "stervane: the X display \"%s\" was lost\n", TEditorWindow::DisplayName().c_str());
  return serverGone || displayLost ? 1 : 0;
}
