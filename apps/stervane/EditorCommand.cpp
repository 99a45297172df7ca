#include "apps/stervane/EditorCommand.h"

#include <fmt/format.h>
#include <poll.h>

#include <cstdio>

#include "apps/stervane/EditorWindow.h"
#include "apps/stervane/StateFile.h"

void RunEditor(const TSessionOptions& Options, const TEditorOptions& Editor) {
  TSession session(Options);
  TPlugInstance& plug = session.Plug();
  session.Host().OnParamEdited = [&](int32_t Index, int32_t Value) {
    const char* name = Index >= 0 && Index < 6 ? ParamOptionNames[Index] : "?";
    fmt::print("{}={} ({})\n", name, Value, plug.ValueText(Index, Value));
    std::fflush(stdout);
  };
  {
    TEditorWindow window(session);
    // Runs everything due, then sleeps on the window system's descriptor until there is more.
    while (!window.Closed() && window.ProcessDue() && !window.Closed()) {
      pollfd wait{TEditorWindow::EventFd(), POLLIN, 0};
      ::poll(&wait, 1, 100);
    }
  }
  session.Host().OnParamEdited = nullptr;
  fmt::print("{}\n", session.SettingsLine());
  if (Editor.SaveFile) WriteStateFile(*Editor.SaveFile, plug.SaveState());
}
