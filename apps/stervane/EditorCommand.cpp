#include "apps/stervane/EditorCommand.h"

#include <fmt/format.h>
#include <poll.h>

#include <cstdio>

#include "apps/stervane/EditorWindow.h"
#include "apps/stervane/InterruptGuard.h"
#include "apps/stervane/StateFile.h"
#include "platform/toolkit/Exceptions.h"

int RunEditor(const TSessionOptions& Options, const TEditorOptions& Editor) {
  TEditorWindow::OpenDisplay();
  const TInterruptGuard interrupts;
  TSession session(Options);
  TPlugInstance& plug = session.Plug();
  session.Host().OnParamEdited = [&](int32_t Index, int32_t Value) {
    const char* name = Index >= 0 && Index < 6 ? ParamOptionNames[Index] : "?";
    fmt::print("{}={} ({})\n", name, Value, plug.ValueText(Index, Value));
    std::fflush(stdout);
  };
  bool displayLost = false;
  {
    TEditorWindow window(session);
    // Runs everything due, then sleeps on the window system's descriptor until there is more; an
    // interrupt is seen within 100 ms.
    while (!window.Closed() && !TInterruptGuard::Signal() && window.ProcessDue() && !window.Closed()) {
      pollfd wait{TEditorWindow::EventFd(), POLLIN, 0};
      ::poll(&wait, 1, 100);
    }
    displayLost = window.DisplayLost();
  }
  // However it ended, the edits are kept: the settings printed, the state written.
  session.Host().OnParamEdited = nullptr;
  fmt::print("{}\n", session.SettingsLine());
  std::fflush(stdout);
  if (Editor.SaveFile) WriteStateFile(*Editor.SaveFile, plug.SaveState());
  if (displayLost) throw Exception(fmt::format("the X display \"{}\" was lost", TEditorWindow::DisplayName()));
  const int signal = TInterruptGuard::Signal();
  return signal ? 128 + signal : 0;
}
