// The command-line tool with the host's language (--lang) and with typed-in parameter texts.

#include <gtest/gtest.h>

#include <string>

#include "tests/translation/ProcessRun.h"

namespace {

// Runs the installed tool through the shell, so the quotes in the arguments below are shell
// quoting, not part of the values.
TProcessRun Stervane(const std::string& Arguments) {
  return RunCommand(std::string(STERVANE_DIST_DIR) + "/bin/stervane " + Arguments);
}

// The info line of one parameter.
std::string LineOf(const std::string& Output, const std::string& Option) {
  // Matches the option between two spaces and one, from the first such place to the end of its
  // line; without a following newline substr takes the rest, and without a match the result is "".
  const size_t at = Output.find("  " + Option + " ");
  return at == std::string::npos ? "" : Output.substr(at, Output.find('\n', at) - at);
}

// Each case needs both the translated name and the value text on the option's own line; the last,
// with no --lang, expects English and the unset volume shown as 80%.
TEST(StervaneLanguage, InfoInTheChosenLanguage) {
  struct Case {
    const char* Arguments;
    const char* Option;
    const char* Name;
    const char* Text;
  };
  const Case cases[] = {
      {"info --lang de", "pan", "Panorama", "Mitte"},
      {"info --lang de --set phase=-256", "phase", "Phasenversatz", "15.3ms links"},
      {"info --lang fr --set inversion=2", "inversion", "Inversion de phase", "DROITE"},
      {"info --lang en --set separation=48", "separation", "Stereo separation", "50% merged"},
      {"info", "volume", "Volume", "80%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TProcessRun run = Stervane(c.Arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::string line = LineOf(run.Output, c.Option);
    EXPECT_NE(line.find(c.Name), std::string::npos) << line;
    EXPECT_NE(line.find(c.Text), std::string::npos) << line;
  }
}

TEST(StervaneLanguage, TypedTextsGoThroughTheModule) {
  struct Case {
    const char* Setting;
    const char* Option;
    const char* Value;  // the value column as the info line shows it
  };
  // The number is the stored value: "25% right" stores 32, a quarter of 128, and "40%" stores 128,
  // 40% of 320.
  const Case cases[] = {
      {"--set phase='15.3ms left'", "phase", " -256  15.3ms left"},
      {"--set pan='25% right'", "pan", " 32  25% right"},
      {"--set pan=-64", "pan", " -64  50% left"},
      {"--set volume=40%", "volume", " 128  40%"},
      {"--set position=pre", "position", " 0  PRE"},
      {"--lang de --set inversion=rechts", "inversion", " 2  RECHTS"},
      {"--lang fr --set pan='50% à gauche'", "pan", " -64  50% à gauche"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Setting);
    const TProcessRun run = Stervane(std::string("info ") + c.Setting);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(LineOf(run.Output, c.Option).find(c.Value), std::string::npos) << run.Output;
  }
}

TEST(StervaneLanguage, RejectedTextsAreOneLineErrors) {
  struct Case {
    const char* Arguments;
    const char* Message;
  };
  // Empty and blank texts are refused by the module, 600ms and 600 by the range check; for the
  // unknown language only the start is compared, since the folder follows.
  const Case cases[] = {
      {"info --set pan=", "stervane: the module does not accept '' for pan\n"},
      {"info --set volume='                 '", "stervane: the module does not accept '                 ' for volume\n"},
      {"info --set phase=600ms", "stervane: '600ms' for phase is outside -512 to 512\n"},
      {"info --set phase=600", "stervane: value 600 for phase is outside -512 to 512\n"},
      {"info --lang xx", "stervane: no catalogue for language 'xx' in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const TProcessRun run = Stervane(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output.rfind(c.Message, 0), 0u) << run.Output;
    // The only newline must be the last character of the output.
    EXPECT_EQ(run.Output.find('\n'), run.Output.size() - 1) << "one line: " << run.Output;
  }
}

}  // namespace
