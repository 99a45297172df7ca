#pragma once
// Command-line parsing shared by the programs: --help (and --version where there is one) answer
// on stdout with status 0; an unknown option or a bad value is one line on stderr and status 1,
// like every other failure of these programs.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>

// Parses the arguments into App (named as its program); gives the exit status when the program
// must stop here.
inline std::optional<int> ParseCommandLine(CLI::App& App, int Count, char** Arguments) {
  try {
    App.parse(Count, Arguments);
  } catch (const CLI::Success& answered) {  // --help, --help-all, --version
    return App.exit(answered);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "%s: %s\n", App.get_name().c_str(), error.what());
    return 1;
  }
  return std::nullopt;
}
