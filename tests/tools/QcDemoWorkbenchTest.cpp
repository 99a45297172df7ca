// qcdemo run, the workbench, on its built-in buttons page: scripts played headless and compared
// by the lines they print (the event trace, the state in dumps, the windows), and a script that
// ends inside a modal loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/QcDemoRun.h"

namespace {

// The page stands at (100, 100) on the screen: the first style's button at rest covers
// (110, 110, 96 × 24), the dialog opener (540, 484, 96 × 24); the modal dialog's OK button
// (472, 283, 96 × 24).
struct TPlayed {
  int ExitCode;
  std::vector<std::string> Lines;  // stdout and stderr, the library's warnings left out
};

TPlayed Play(const std::string& Script) {
  const std::string folder = TestFolder();
  std::ofstream(folder + "/script.txt") << Script;
  const TQcDemoRun run = RunQcDemo("run --script " + folder + "/script.txt --out " + folder);
  TPlayed played{run.ExitCode, {}};
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Warning:", 0) != 0) played.Lines.push_back(line);
  return played;
}

bool Contains(const std::string& Line, const std::string& Part) { return Line.find(Part) != std::string::npos; }

TEST(QcDemoWorkbench, AClickTracesItsEventsAndATogglesStateShowsInTheDump) {
  const TPlayed played = Play(
      "# the first style's button\n"
      "click left 140 120\n"
      "set Style0.StayDown True\n"
      "click left 140 120\n"
      "wait 48\n"
      "dump Style0\n");
  ASSERT_EQ(played.ExitCode, 0);
  const std::vector<std::string> trace(played.Lines.begin(), played.Lines.end() - 1);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "t=0 ButtonsPage.OnMouseEnter",
                       "t=0 Style0.OnMouseEnter",
                       "t=0 Style0.OnMouseMove shift=0x0 30 10",
                       "t=0 Style0.OnMouseDown left shift=0x1 30 10",
                       "t=0 Style0.OnClick",
                       "t=0 Style0.OnMouseUp left shift=0x0 30 10",
                       "t=0 Style0.OnMouseMove shift=0x0 30 10",
                       "t=0 Style0.OnMouseDown left shift=0x1 30 10",
                       "t=0 Style0.OnClick",
                       "t=0 Style0.OnMouseUp left shift=0x0 30 10",
                   }));
  const std::string& dump = played.Lines.back();
  // Down after the toggle's click, the press over, the pointer on it, and three frames of the
  // hover highlight (16 ms × 85 each) still rising.
  EXPECT_TRUE(Contains(dump, "\"state\":{\"Down\":true,\"PressState\":2,\"Hover\":true,\"FxLevel\":4080}")) << dump;
  EXPECT_TRUE(Contains(dump, "\"Options2\":[\"tbStayDown\"]")) << dump;
  EXPECT_TRUE(Contains(dump, "\"animations\":[\"Style0\"]")) << dump;
}

TEST(QcDemoWorkbench, AModalDialogKeepsReadingTheScript) {
  const TPlayed played = Play(
      "click left 550 494\n"
      "windows\n"
      "click left 482 293\n"
      "windows\n");
  ASSERT_EQ(played.ExitCode, 0);
  std::vector<std::string> windows;
  for (const std::string& line : played.Lines)
    if (line.rfind("{\"windows\"", 0) == 0) windows.push_back(line);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_TRUE(Contains(windows[0], "{\"class\":\"TCustomWPForm\",\"name\":\"Dialog\",\"kind\":\"top-level\","
                                   "\"bounds\":[400,250,240,90],\"visible\":true"))
      << windows[0];
  EXPECT_TRUE(Contains(windows[0], "\"clickThrough\":false,\"region\":null}")) << "the dialog has no shape";
  EXPECT_TRUE(Contains(windows[1], "\"name\":\"Dialog\",\"kind\":\"top-level\",\"bounds\":[400,250,240,90],"
                                   "\"visible\":false"))
      << windows[1];
  // The dialog ran inside the opener's click: its button's release comes before the opener's.
  const auto at = [&](const std::string& Line) {
    return std::find(played.Lines.begin(), played.Lines.end(), Line) - played.Lines.begin();
  };
  EXPECT_LT(at("t=0 DialogOK.OnMouseUp left shift=0x0 10 10"), at("t=0 OpenDialog.OnMouseUp left shift=0x0 10 10"));
  EXPECT_LT(at("t=0 OpenDialog.OnMouseUp left shift=0x0 10 10"), static_cast<long>(played.Lines.size()));
}

TEST(QcDemoWorkbench, AScriptEndingInsideAModalLoopStopsNamingIt) {
  const TPlayed played = Play("click left 550 494\n");
  EXPECT_EQ(played.ExitCode, 1);
  ASSERT_FALSE(played.Lines.empty());
  EXPECT_EQ(played.Lines.back(), "qcdemo run: the script ended inside a blocking loop: TForm::ShowModal of Dialog");
}

TEST(QcDemoWorkbench, ABadLineStopsTheScriptNamingTheLine) {
  const TPlayed played = Play("move 10 10\nbogus 1 2\nmove 20 20\n");
  EXPECT_EQ(played.ExitCode, 1);
  ASSERT_FALSE(played.Lines.empty());
  EXPECT_EQ(played.Lines.back(), "qcdemo run: script line 2: unknown command bogus");
}

// A finger on a control that takes no touch contacts still clicks it: the window system drives
// the pointer with the first finger down. Touch lines name their faults like any other line.
TEST(QcDemoWorkbench, AFingerClicksThroughThePointerAndBadTouchLinesAreNamed) {
  const TPlayed played = Play("touch 1:down:14000:12000\ntouch 1:up:14000:12000\n");
  ASSERT_EQ(played.ExitCode, 0);
  EXPECT_EQ(played.Lines, (std::vector<std::string>{
                              "t=0 ButtonsPage.OnMouseEnter",
                              "t=0 Style0.OnMouseEnter",
                              "t=0 Style0.OnMouseMove shift=0x0 30 10",
                              "t=0 Style0.OnMouseDown left shift=0x1 30 10",
                              "t=0 Style0.OnMouseMove shift=0x1 30 10",
                              "t=0 Style0.OnClick",
                              "t=0 Style0.OnMouseUp left shift=0x0 30 10",
                          }));
  const struct {
    const char* Line;
    const char* Message;
  } bad[] = {
      {"touch 1:sideways:1:2", "a touch is down, move, up or hover, not sideways"},
      {"touch 1:down:1", "expected ID:KIND:X:Y[:W:H], not 1:down:1"},
      {"gesture spin begin 1 2", "no gesture spin"},
      {"gesture zoom later 1 2", "a gesture goes begin, update or end, not later"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.Line);
    const TPlayed failed = Play(std::string(c.Line) + "\n");
    EXPECT_EQ(failed.ExitCode, 1);
    ASSERT_FALSE(failed.Lines.empty());
    EXPECT_EQ(failed.Lines.back(), std::string("qcdemo run: script line 1: ") + c.Message);
  }
}

TEST(QcDemoWorkbench, WithoutAScriptEveryDemoFormIsWrittenAtBothScales) {
  const std::string folder = TestFolder();
  const TQcDemoRun run = RunQcDemo("run --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* name : {"buttons", "knobs", "scrollers", "forms", "demo", "demo-bar", "menus", "menus-columns"}) {
    SCOPED_TRACE(name);
    const TPicture one = ReadPng(folder + "/" + name + "@1x.png");
    const TPicture two = ReadPng(folder + "/" + name + "@2x.png");
    ASSERT_FALSE(one.Pixels.empty());
    EXPECT_EQ(two.Width, 2 * one.Width);
    EXPECT_EQ(two.Height, 2 * one.Height);
  }
}

// The forms picture: the vector form active, the child form inactive in its panel, the glass
// form over the stripes, a form mid-glow and one mid-sweep. The menus pictures: two levels with
// every kind of item, and a long sub-menu in columns behind its scroll bar. The demo's bar: its
// FILE cell hot, the FILE menu open and its "Open recent" sub-menu open beside it.
TEST(QcDemoWorkbench, TheFormsMenusAndBarPicturesMatchTheirGoldenImages) {
  const std::string folder = TestFolder();
  const TQcDemoRun run = RunQcDemo("run --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* name : {"forms@1x.png", "forms@2x.png", "menus@1x.png", "menus@2x.png", "menus-columns@1x.png",
                           "menus-columns@2x.png", "demo-bar@1x.png", "demo-bar@2x.png"}) {
    SCOPED_TRACE(name);
    const TPicture made = ReadPng(folder + "/" + name);
    const TPicture golden = ReadPng(std::string(STERVANE_SOURCE_DIR) + "/tests/golden/" + name);
    ASSERT_FALSE(made.Pixels.empty());
    ASSERT_EQ(golden.Width, made.Width);
    ASSERT_EQ(golden.Height, made.Height);
    // Channels may move by 2 anywhere; caption text edges more, on no more than 1 pixel in 500.
    size_t far = 0;
    for (size_t i = 0; i < made.Pixels.size(); ++i) far += ChannelDistance(made.Pixels[i], golden.Pixels[i]) > 2;
    EXPECT_LE(far, made.Pixels.size() / 500);
  }
}

// The forms page: a corner drag of the vector form shows in its dump while it runs and after.
TEST(QcDemoWorkbench, AVectorFormsCornerDragShowsInItsDump) {
  const std::string folder = TestFolder();
  // The vector form covers (100, 100, 360 × 240): its bottom-right pixel is the corner zone.
  std::ofstream(folder + "/script.txt") << "press left 459 339\nmove 479 359\nwait 400\ndump VectorForm\n"
                                           "release left 479 359\nwait 600\ndump VectorForm\n";
  const TQcDemoRun run = RunQcDemo("run --forms --script " + folder + "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> dumps;
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);)
    if (Contains(line, "\"components\"")) dumps.push_back(line);
  ASSERT_EQ(dumps.size(), 2u) << run.Output;
  EXPECT_TRUE(Contains(dumps[0], "\"bounds\":[100,100,380,260]")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[0], "\"SizingLevel\":1,\"ShowProgress\":1,\"Zone\":8,\"DragState\":8")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[1], "\"SizingLevel\":0,\"ShowProgress\":1,\"Zone\":8,\"DragState\":-2")) << dumps[1];
  EXPECT_TRUE(Contains(dumps[1], "\"GlassState\":0,\"Alpha\":255")) << dumps[1];
}

// Pressing on the caption (a label over the form) moves the form like its empty client area.
TEST(QcDemoWorkbench, ADragOnTheCaptionMovesTheVectorForm) {
  const std::string folder = TestFolder();
  std::ofstream(folder + "/script.txt") << "press left 120 115\nmove 160 135\nrelease left 160 135\ndump VectorForm\n";
  const TQcDemoRun run = RunQcDemo("run --forms --script " + folder + "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_TRUE(Contains(run.Output, "\"bounds\":[140,120,360,240]")) << run.Output;
}

// The glass frame extends only while the compositor composes; vector forms that are not glass
// forms need the program-wide switch besides. The workbench's compositor is off by default.
TEST(QcDemoWorkbench, GlassFollowsTheCompositorAndTheSwitch) {
  struct TCase {
    const char* Options;
    bool VectorGlass, GlassGlass;
  };
  const TCase cases[] = {
      {"", false, false},
      {"--glass on", false, false},
      {"--compositor none --glass on", false, false},
      {"--compositor 60/1", false, true},
      {"--compositor 60/1 --glass on", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Options);
    const std::string folder = TestFolder();
    std::ofstream(folder + "/script.txt") << "dump VectorForm\ndump GlassForm\n";
    const TQcDemoRun run =
        RunQcDemo("run --forms " + std::string(c.Options) + " --script " + folder + "/script.txt --out " + folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    std::vector<std::string> dumps;
    std::istringstream in(run.Output);
    for (std::string line; std::getline(in, line);)
      if (Contains(line, "\"components\"")) dumps.push_back(line);
    ASSERT_EQ(dumps.size(), 2u) << run.Output;
    EXPECT_TRUE(Contains(dumps[0], std::string("\"GlassState\":") + (c.VectorGlass ? "1" : "0"))) << dumps[0];
    EXPECT_TRUE(Contains(dumps[1], std::string("\"GlassState\":") + (c.GlassGlass ? "1" : "0"))) << dumps[1];
    EXPECT_TRUE(Contains(dumps[1], "\"Alpha\":160")) << dumps[1];
  }
}

// A quick menu opened by the script runs its own loop while the script goes on: the dump shows
// the open level, and the trace has the command and its click after the popup returned.
TEST(QcDemoWorkbench, AMenuRunsWhileTheScriptDrivesIt) {
  const std::string folder = TestFolder();
  std::ofstream(folder + "/form.sfm") << "object Page: TQuickCustomControl\n"
                                         "  Left = 100\n  Top = 100\n  Width = 400\n  Height = 300\n"
                                         "  object Menu: TQuickPopupMenu\n"
                                         "    object One: TQuickMenuItem\n      Caption = '&One'\n    end\n"
                                         "    object Two: TQuickMenuItem\n      Caption = '&Two'\n    end\n"
                                         "  end\n"
                                         "end\n";
  std::ofstream(folder + "/script.txt") << "popup Menu 150 150\nkey DOWN\nkey DOWN\ndump Menu\nkey RETURN\n";
  const TQcDemoRun run =
      RunQcDemo("run --form " + folder + "/form.sfm --script " + folder + "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> lines;
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto at = [&](const std::string& Part) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& L) { return Contains(L, Part); }) -
           lines.begin();
  };
  const auto dump = static_cast<size_t>(at("\"components\""));
  ASSERT_LT(dump, lines.size()) << run.Output;
  EXPECT_TRUE(Contains(lines[dump], "\"Open\":true,\"levels\":[{\"window\":\"TQuickPopupMenuWindow\"")) << lines[dump];
  EXPECT_TRUE(Contains(lines[dump], "\"bounds\":[150,150,")) << lines[dump];
  EXPECT_TRUE(Contains(lines[dump], "\"hot\":1,")) << lines[dump];
  EXPECT_LT(at("popup Menu returned"), at("command Two"));
  EXPECT_LT(at("command Two"), at("Two.OnClick"));
  EXPECT_LT(at("Two.OnClick"), static_cast<ptrdiff_t>(lines.size())) << run.Output;
}

// On a composing desktop the chosen item's level lives on as its flash, detached from the menu:
// the menu's dump has no level left but the flash with its tick count, which grows while it
// fades; the windows report shows it click-through, shaped as the item, with its ticks.
TEST(QcDemoWorkbench, AChosenItemsFlashShowsInTheDumpsUntilItHasFaded) {
  const std::string folder = TestFolder();
  std::ofstream(folder + "/form.sfm") << "object Page: TQuickCustomControl\n"
                                         "  Left = 100\n  Top = 100\n  Width = 400\n  Height = 300\n"
                                         "  object Menu: TQuickPopupMenu\n"
                                         "    object One: TQuickMenuItem\n      Caption = '&One'\n    end\n"
                                         "  end\n"
                                         "end\n";
  std::ofstream(folder + "/script.txt") << "popup Menu 150 150\nkey DOWN\nkey RETURN\ndump Menu\nwait 64\n"
                                           "dump Menu\nwindows\nwait 2000\ndump Menu\n";
  const TQcDemoRun run = RunQcDemo("run --compositor 60/1 --form " + folder + "/form.sfm --script " + folder +
                                   "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> dumps;
  std::string windows;
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);) {
    if (Contains(line, "\"components\"")) dumps.push_back(line);
    if (Contains(line, "\"windows\"")) windows = line;
  }
  ASSERT_EQ(dumps.size(), 3u) << run.Output;
  const auto ticks = [](const std::string& Dump) {
    const size_t at = Dump.find("\"ticks\":");
    return at == std::string::npos ? -1 : std::stoi(Dump.substr(at + 8));
  };
  EXPECT_TRUE(Contains(dumps[0], "\"Open\":false,\"levels\":[],\"flashes\":[{\"window\":\"TQuickPopupMenuWindow\"")) << dumps[0];
  EXPECT_GE(ticks(dumps[0]), 0) << dumps[0];
  EXPECT_GT(ticks(dumps[1]), ticks(dumps[0])) << dumps[1];
  EXPECT_TRUE(Contains(windows, "\"clickThrough\":true")) << windows;
  EXPECT_TRUE(Contains(windows, "\"flashTicks\":" + std::to_string(ticks(dumps[1])))) << windows;
  EXPECT_TRUE(Contains(dumps[2], "\"flashes\":[]")) << "gone once faded: " << dumps[2];
}

// A menu bar pressed by the script runs its cell's menu; the dump shows the cells with their
// items, texts, widths and edges, the hot cell and the open state; Right moves to the next cell.
// The demo page on the workbench: its bar spans (100, 100, 600 x 24), FILE from its left edge,
// VIEW in the middle. R opens FILE's "Open recent" and 1 chooses its first entry; K under VIEW
// opens the knobs page (480 x 200) a step below the bar, at (140, 170).
TEST(QcDemoWorkbench, TheDemoBarChoosesItemsAndViewOpensAPage) {
  const std::string folder = TestFolder();
  std::ofstream(folder + "/script.txt") << "press left 130 112\nrelease left 130 112\nkey R\nkey 1\n"
                                           "press left 350 112\nrelease left 350 112\nkey K\nwindows\n";
  const TQcDemoRun run = RunQcDemo("run --demo --script " + folder + "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> clicks;
  std::string windows;
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("click ", 0) == 0) clicks.push_back(line);
    if (Contains(line, "\"windows\"")) windows = line;
  }
  // Opening a sub-menu runs its item's click first.
  EXPECT_EQ(clicks, (std::vector<std::string>{"click Open recent", "click 1 Stereo field", "click Knobs"}));
  EXPECT_TRUE(Contains(windows, "\"kind\":\"top-level\",\"bounds\":[140,170,480,200],\"visible\":true")) << windows;
}

TEST(QcDemoWorkbench, AMenuBarDumpShowsItsCellsAndWhichIsOpen) {
  const std::string folder = TestFolder();
  std::ofstream(folder + "/form.sfm") << "object Page: TQuickCustomControl\n"
                                         "  Left = 100\n  Top = 100\n  Width = 400\n  Height = 300\n"
                                         "  object Bar: TNewMenu\n"
                                         "    Width = 300\n    Height = 24\n    MirrorMenu = Menu\n"
                                         "  end\n"
                                         "  object Menu: TQuickPopupMenu\n"
                                         "    object File: TQuickMenuItem\n      Caption = '&File'\n"
                                         "      object Open: TQuickMenuItem\n        Caption = '&Open'\n      end\n"
                                         "    end\n"
                                         "    object Edit: TQuickMenuItem\n      Caption = '&Edit'\n"
                                         "      object Cut: TQuickMenuItem\n        Caption = 'Cu&t'\n      end\n"
                                         "    end\n"
                                         "  end\n"
                                         "end\n";
  std::ofstream(folder + "/script.txt") << "press left 110 112\nrelease left 110 112\ndump Bar\nkey RIGHT\n"
                                           "dump Bar\nkey ESCAPE\ndump Bar\n";
  const TQcDemoRun run =
      RunQcDemo("run --form " + folder + "/form.sfm --script " + folder + "/script.txt --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> dumps;
  std::istringstream in(run.Output);
  for (std::string line; std::getline(in, line);)
    if (Contains(line, "\"components\"")) dumps.push_back(line);
  ASSERT_EQ(dumps.size(), 3u) << run.Output;
  EXPECT_TRUE(Contains(dumps[0], "\"cells\":[{\"item\":\"File\",\"text\":\"FILE\",\"width\":")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[0], "\"left\":0,")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[0], "{\"item\":\"Edit\",\"text\":\"EDIT\",")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[0], "\"right\":300}]")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[0], "\"hot\":0,\"InPopup\":true,\"ActiveBar\":true")) << dumps[0];
  EXPECT_TRUE(Contains(dumps[1], "\"hot\":1,\"InPopup\":true,\"ActiveBar\":true")) << dumps[1];
  EXPECT_TRUE(Contains(dumps[2], "\"hot\":-1,\"InPopup\":false,\"ActiveBar\":false")) << dumps[2];
}

}  // namespace
