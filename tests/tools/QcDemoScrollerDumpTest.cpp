// qcdemo run with a scroller form: the dump reports the scroller's model, its smoothing and its
// layout while a drag glides and after it settles.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/QcDemoRun.h"

namespace {

// The value of a member of the dump's "state" object, as printed.
std::string StateMember(const std::string& Dump, const std::string& Name) {
  const size_t state = Dump.find("\"state\":{");
  if (state == std::string::npos) return "";
  const std::string key = "\"" + Name + "\":";
  const size_t at = Dump.find(key, state);
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  return Dump.substr(begin, Dump.find_first_of(",}", begin) - begin);
}

TEST(QcDemoScrollerDump, ShowsTheGlideAndTheLayout) {
  const std::string folder = TestFolder();
  // The scroller stands at (120, 120) on the screen: its 22-pixel knob at 0 covers 120 … 142.
  std::ofstream(folder + "/form.sfm") << "object Page: TQuickCustomControl\n"
                                         "  Left = 100\n  Top = 100\n  Width = 400\n  Height = 100\n"
                                         "  object Bar: TQuickScroller\n"
                                         "    Left = 20\n    Top = 20\n    Width = 300\n    Height = 17\n"
                                         "    SmoothingTime = 350\n"
                                         "  end\n"
                                         "end\n";
  std::ofstream(folder + "/script.txt") << "press left 130 128\n"
                                           "move 269 128\n"
                                           "dump Bar\n"
                                           "release left 269 128\n"
                                           "wait 2000\n"
                                           "dump Bar\n";
  const TQcDemoRun run =
      RunQcDemo("run --form " + folder + "/form.sfm --script " + folder + "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> dumps;
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("{\"components\"", 0) == 0) dumps.push_back(line);
  ASSERT_EQ(dumps.size(), 2u) << run.Output;
  // Pressed at the knob's middle, moved 139 pixels: half the 278 pixels the knob can travel.
  EXPECT_EQ(StateMember(dumps[0], "Position"), "50");
  EXPECT_EQ(StateMember(dumps[0], "DragMode"), "1");
  EXPECT_NE(StateMember(dumps[0], "Shown"), "2147483647") << "gliding";
  EXPECT_EQ(StateMember(dumps[0], "Shown"), StateMember(dumps[0], "Displayed"));
  EXPECT_EQ(StateMember(dumps[0], "TrackStart"), "1");
  EXPECT_EQ(StateMember(dumps[0], "TrackLength"), "298");
  EXPECT_EQ(StateMember(dumps[0], "KnobLength"), "22");
  EXPECT_EQ(StateMember(dumps[1], "DragMode"), "-1");
  EXPECT_EQ(StateMember(dumps[1], "Shown"), "2147483647") << "settled";
  EXPECT_EQ(StateMember(dumps[1], "Displayed"), "50");
  EXPECT_EQ(StateMember(dumps[1], "KnobPos"), "139");
}

}  // namespace
