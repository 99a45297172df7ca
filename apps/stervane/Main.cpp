// stervane: renders audio through the effect module, lists its parameters and factory presets,
// keeps its state, shows its editor and runs it live on JACK.

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "apps/stervane/EditorCommand.h"
#include "apps/stervane/LiveCommand.h"
#include "apps/stervane/Presets.h"
#include "apps/stervane/RenderCommand.h"
#include "apps/stervane/Session.h"
#include "apps/stervane/SnapshotCommand.h"
#include "apps/stervane/StateFile.h"
#include "apps/support/CommandLine.h"
#include "platform/win/WinSys.h"

namespace {

// Registers --set, --lang, --state and --preset on one subcommand, bound to the given options;
// --preset excludes --state, so only one starting point can be named.
void AddSessionOptions(CLI::App& Command, TSessionOptions& Options) {
  Command.add_option("--set", Options.Settings,
                     "Set a parameter (pan, volume, separation, phase, position or inversion) to a "
                     "whole number or a text such as \"25% right\" or \"15.3ms left\"")
      ->type_name("NAME=VALUE");
  Command.add_option("--lang", Options.Language,
                     "Show and read the texts in this language (de, fr, en); by default the "
                     "shared \"Program Language\" setting decides")
      ->type_name("LANGUAGE");
  CLI::Option* state =
      Command.add_option("--state", Options.StateFile, "Load a 24-byte state block first")->type_name("FILE");
  Command.add_option("--preset", Options.Preset,
                     "Start from a factory preset (any of its names, case ignored; see 'stervane presets')")
      ->type_name("NAME")
      ->excludes(state);
}

// Every factory preset with the settings it gives, as the module shows them.
void PrintPresets(const TSessionOptions& Options) {
  // One session serves every preset: each preset's state block is loaded in turn over the previous
  // one, and its settings line is printed beside its name in the chosen language.
  TSession session(Options);
  for (const TPresetEntry& preset : PresetTable) {
    session.Plug().LoadState(PresetStateBlock(preset));
    fmt::print("{}: {}\n", PresetName(preset, Options.Language), session.SettingsLine());
  }
}

void PrintInfo(TSession& Session, bool Raw) {
  TPlugInstance& plug = Session.Plug();
  const TPlugDescriptor& info = plug.Descriptor();
  // The descriptor is packed: its fields are read into aligned values before formatting.
  const char* longName = info.LongName;
  const char* shortName = info.ShortName;
  const int32_t paramCount = info.ParamCount;
  fmt::print("{} ({}): {} parameters, flags 0x{:x}\n", longName, shortName, paramCount,
             static_cast<uint32_t>(info.Flags));
  fmt::print("{:>2}  {:<11} {:<32} {:>12}  {:>6}  {:<16} {}\n", "#", "option", "name", "range",
             "value", "text", "kind");
  // Rows follow the module's parameter count; only the first six have an option name, and any
  // further row shows an empty option column.
  for (int32_t i = 0; i < plug.ParamCount(); ++i) {
    const auto [min, max] = plug.Range(i);
    const int32_t value = plug.Get(i);
    // Without --raw, names pass through PlainName, which leaves out the display codes; the kind
    // column prints the number the module answers to a PR_ParamKind request.
    fmt::print("{:>2}  {:<11} {:<32} {:>12}  {:>6}  {:<16} {}\n", i,
               i < 6 ? ParamOptionNames[i] : "", Raw ? plug.Name(i) : PlainName(plug.Name(i)),
               fmt::format("{}..{}", min, max),
               value, plug.ValueText(i, value), plug.Request(PR_ParamKind, i, 0));
  }
}

}  // namespace

// Each subcommand has its own TSessionOptions, and exactly one subcommand is required, so only the
// parsed one's options are used; the shared --module path is copied into them just before that
// command runs.
int main(int argc, char** argv) {
  CLI::App app{"Renders audio through the Stervane stereo-image effect", "stervane"};
  app.set_version_flag("--version", "stervane " STERVANE_VERSION);
  app.require_subcommand(1);
  std::string modulePath;
  app.add_option("--module", modulePath, "The effect module to load")->type_name("FILE");

  TSessionOptions renderSession;
  TRenderOptions render;
  CLI::App* renderCommand = app.add_subcommand("render", "Render an audio file through the effect");
  renderCommand->add_option("IN", render.Input, "Input audio file (mono or stereo)")->required();
  renderCommand->add_option("OUT", render.Output, "Output audio file (format from the extension)")
      ->required();
  // capture_default_str makes the help show the current value of render.BlockFrames as the
  // default.
  renderCommand->add_option("--block", render.BlockFrames, "Frames per block (1 to 65536)")
      ->capture_default_str();
  // The leading ! makes this a negated flag: giving --no-progress stores false in render.Progress,
  // which otherwise keeps its initial value.
  renderCommand->add_flag("!--no-progress", render.Progress, "Do not show a progress bar");
  AddSessionOptions(*renderCommand, renderSession);

  TSessionOptions infoSession;
  CLI::App* infoCommand = app.add_subcommand("info", "Show the module and its parameters");
  AddSessionOptions(*infoCommand, infoSession);
  bool rawNames = false;
  infoCommand->add_flag("--raw", rawNames,
                        "Show the parameter names as the module gives them, with the codes "
                        "that tell a host how to display them");

  CLI::App* stateCommand = app.add_subcommand("state", "Keep the effect's settings in a file");
  // state requires exactly one subcommand, so 'state' alone fails to parse.
  stateCommand->require_subcommand(1);
  TSessionOptions saveSession;
  std::string stateFile;
  CLI::App* saveCommand = stateCommand->add_subcommand("save", "Write the 24-byte state block");
  saveCommand->add_option("FILE", stateFile, "State file to write")->required();
  AddSessionOptions(*saveCommand, saveSession);

  TSessionOptions snapshotSession;
  TSnapshotOptions snapshot;
  CLI::App* snapshotCommand =
      app.add_subcommand("snapshot", "Write a picture of the editor as the module paints it (no display needed)");
  snapshotCommand->add_option("OUT", snapshot.Output, "PNG file to write")->required();
  snapshotCommand->add_option("--scale", snapshot.Scale, "GUI scale (1, 1.25, 1.5, 2, …)")->capture_default_str();
  snapshotCommand->add_option("--menu", snapshot.MenuAt,
                              "Right-click the editor at X,Y (its pixels at 96 PPI) and write the context menu instead")
      ->type_name("X,Y");
  AddSessionOptions(*snapshotCommand, snapshotSession);

  TSessionOptions editorSession;
  TEditorOptions editor;
  CLI::App* editorCommand = app.add_subcommand(
      "editor", "Open the editor in a window; Escape or closing it prints the settings and ends");
  editorCommand->add_option("--save", editor.SaveFile, "Write the 24-byte state block here at the end")
      ->type_name("FILE");
  AddSessionOptions(*editorCommand, editorSession);

  TSessionOptions liveSession;
  TLiveOptions live;
  CLI::App* liveCommand = app.add_subcommand(
      "live", "Run the effect as a JACK client with its editor; Escape, closing it or Ctrl-C end it");
  liveCommand->add_option("--name", live.ClientName, "The JACK client's name")->capture_default_str();
  liveCommand->add_flag("--connect", live.Connect,
                        "Connect the system's first two capture ports to the inputs and the outputs to "
                        "the first two playback ports");
  // live.Editor starts true; --no-editor sets it false, which also selects the headless backend
  // below.
  liveCommand->add_flag("!--no-editor", live.Editor, "Run without a window (type NAME=VALUE lines to change a setting)");
  liveCommand->add_option("--save", live.SaveFile, "Write the 24-byte state block here at the end")
      ->type_name("FILE");
  AddSessionOptions(*liveCommand, liveSession);

  TSessionOptions presetsSession;
  CLI::App* presetsCommand = app.add_subcommand("presets", "List the factory presets with their settings");
  // presets takes only --lang from the session options; its module path still comes from --module.
  presetsCommand->add_option("--lang", presetsSession.Language, "Show the names and settings in this language")
      ->type_name("LANGUAGE");

  // When ParseCommandLine answers a status, main returns it without running any command.
  if (const auto status = ParseCommandLine(app, argc, argv)) return *status;
  // A picture needs no screen: the window system stays headless even on a desktop.
  if (snapshotCommand->parsed() || (liveCommand->parsed() && !live.Editor)) WinSysSelectBackend(WsBackendHeadless);
  try {
    if (renderCommand->parsed()) {
      renderSession.ModulePath = modulePath;
      RenderFile(renderSession, render);
    } else if (infoCommand->parsed()) {
      infoSession.ModulePath = modulePath;
      // info prints the settings line first, then the parameter table from the same session.
      TSession session(infoSession);
      fmt::print("{}\n", session.SettingsLine());
      PrintInfo(session, rawNames);
    } else if (snapshotCommand->parsed()) {
      snapshotSession.ModulePath = modulePath;
      WriteSnapshot(snapshotSession, snapshot);
    } else if (editorCommand->parsed()) {
      editorSession.ModulePath = modulePath;
      // editor and live answer their own exit status (128 plus the signal for the editor, 1 for
      // live when the server or display went away); the other commands end with 0.
      return RunEditor(editorSession, editor);
    } else if (liveCommand->parsed()) {
      liveSession.ModulePath = modulePath;
      return RunLive(liveSession, live);
    } else if (presetsCommand->parsed()) {
      presetsSession.ModulePath = modulePath;
      PrintPresets(presetsSession);
    } else if (saveCommand->parsed()) {
      saveSession.ModulePath = modulePath;
      // The state block written is the one the session holds once it has been built from these
      // options.
      TSession session(saveSession);
      WriteStateFile(stateFile, session.Plug().SaveState());
    }
  } catch (const std::exception& error) {
    // Any std::exception from any command ends in one line on stderr, prefixed with the program's
    // name, and exit status 1.
    std::fprintf(stderr, "stervane: %s\n", error.what());
    return 1;
  }
  return 0;
}
