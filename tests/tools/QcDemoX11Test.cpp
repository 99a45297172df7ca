// qcdemo x11 under a real X server: the window shows exactly the headless picture at every
// scale, a dragged card moves, Q quits, and --embed puts the scene into another program's
// window. The knobs page logs what a pointer does to its knobs and selectors; the buttons page
// shows what the workbench draws of it; the scrollers page logs drags, arrows, wheel and keys;
// the demo page's menu bar opens and switches its menus.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/QcDemoRun.h"
#include "tests/win/X11Session.h"

namespace {

// A program started with its stdout on a pipe; stopped when the object goes.
class TChild {
 public:
  explicit TChild(const std::vector<std::string>& Arguments) {
    int pipes[2];
    if (pipe(pipes) != 0) return;
    FPid = fork();
    if (FPid == 0) {
      dup2(pipes[1], STDOUT_FILENO);
      close(pipes[0]);
      close(pipes[1]);
      std::vector<char*> argv;
      for (const std::string& argument : Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(pipes[1]);
    FOutput = pipes[0];
  }
  ~TChild() {
    if (FPid > 0 && !FExited) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
    if (FOutput >= 0) close(FOutput);
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  // The next line of its output, waiting up to ten seconds; empty when none came.
  std::string Line() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FBuffered.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd wait{FOutput, POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char block[256];
      const ssize_t got = read(FOutput, block, sizeof block);
      if (got <= 0) break;
      FBuffered.append(block, static_cast<size_t>(got));
    }
    const size_t end_of_line = FBuffered.find('\n');
    if (end_of_line == std::string::npos) return "";
    std::string line = FBuffered.substr(0, end_of_line);
    FBuffered.erase(0, end_of_line + 1);
    return line;
  }
  // Waits up to five seconds for the exit; its status, or -1.
  int Exit() {
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FExited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t FPid = -1;
  int FOutput = -1;
  bool FExited = false;
  std::string FBuffered;
};

class QcDemoX11 : public TX11Session {
 protected:
  // Starts "qcdemo x11 ARGUMENTS" and answers the X window id it reports, or 0.
  uint32_t Start(std::vector<std::string> Arguments) {
    Arguments.insert(Arguments.begin(), {QcDemoPath(), "x11"});
    Demo = std::make_unique<TChild>(Arguments);
    const std::string line = Demo->Line();
    if (line.rfind("window ", 0) != 0) return 0;
    return static_cast<uint32_t>(std::stoul(line.substr(7)));
  }
  // What the server shows of the window, through xwd and xwdtopnm.
  TPicture Shot(uint32_t Window) const {
    const std::string path = ::testing::TempDir() + "qcdemo-x11-" + std::to_string(getpid()) + ".ppm";
    if (Run("xwd -silent -id " + std::to_string(Window) + " | xwdtopnm > " + path + " 2>/dev/null") != 0) return {};
    TPicture picture = ReadPpm(path);
    std::remove(path.c_str());
    return picture;
  }
  // Takes pictures until Done holds for one, for up to five seconds; answers the last.
  TPicture ShotUntil(uint32_t Window, const std::function<bool(const TPicture&)>& Done) const {
    TPicture picture;
    for (int i = 0; i < 50; ++i) {
      picture = Shot(Window);
      if (!picture.Pixels.empty() && Done(picture)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return picture;
  }
  // The headless scene at a scale.
  static TPicture Headless(const std::string& Scale) {
    const std::string folder = TestFolder();
    const TQcDemoRun run = RunQcDemo("scene --scale " + Scale + " --out " + folder);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    return ReadPng(folder + "/scene@" + Scale + "x.png");
  }
  // xdotool words that put the pointer on a point of the window and give the demo time to read
  // it.
  std::function<std::string(int32_t, int32_t)> PointerOnto(uint32_t Window) const {
    const auto [left, top] = ScreenPosition(Window);
    return [left = left, top = top](int32_t X, int32_t Y) {
      return "mousemove " + std::to_string(left + X) + " " + std::to_string(top + Y) + " sleep 0.3 ";
    };
  }
  // The window's top-left on the screen.
  std::pair<int32_t, int32_t> ScreenPosition(uint32_t Window) const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Probe)).data;
    auto* reply = xcb_translate_coordinates_reply(
        Probe, xcb_translate_coordinates(Probe, Window, screen->root, 0, 0), nullptr);
    if (!reply) return {0, 0};
    const std::pair<int32_t, int32_t> position{reply->dst_x, reply->dst_y};
    std::free(reply);
    return position;
  }

  std::unique_ptr<TChild> Demo;
};

size_t CountDifferences(const TPicture& A, const TPicture& B) {
  if (A.Width != B.Width || A.Height != B.Height) return SIZE_MAX;
  size_t count = 0;
  for (size_t i = 0; i < A.Pixels.size(); ++i) count += A.Pixels[i] != B.Pixels[i];
  return count;
}

TEST_F(QcDemoX11, WindowShowsTheHeadlessSceneExactlyAndQQuits) {
  for (const char* scale : {"1", "1.5", "2"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    const TPicture expected = Headless(scale);
    ASSERT_FALSE(expected.Pixels.empty());
    const uint32_t window = Start({"--scale", scale});
    ASSERT_NE(window, 0u);
    const TPicture shown = ShotUntil(window, [&](const TPicture& p) { return CountDifferences(p, expected) == 0; });
    EXPECT_EQ(shown.Width, expected.Width);
    EXPECT_EQ(shown.Height, expected.Height);
    EXPECT_EQ(CountDifferences(shown, expected), 0u);
    // The focus follows the pointer on a bare server.
    const auto [left, top] = ScreenPosition(window);
    ASSERT_EQ(Run("xdotool mousemove " + std::to_string(left + 4) + " " + std::to_string(top + 4) + " key q"), 0);
    EXPECT_EQ(Demo->Exit(), 0) << "Q quits";
  }
}

TEST_F(QcDemoX11, DraggingACardMovesIt) {
  const uint32_t window = Start({"--scale", "1"});
  ASSERT_NE(window, 0u);
  const TPicture before = ShotUntil(window, [](const TPicture&) { return true; });
  ASSERT_FALSE(before.Pixels.empty());
  // A point on the card "Front" (60, 40, 110 × 70), and where it lands 100 pixels to the right.
  constexpr int32_t X = 80, Y = 90, Dx = 100;
  ASSERT_NE(before.At(X + Dx, Y), before.At(X, Y)) << "the card's colour is not there yet";
  const auto [left, top] = ScreenPosition(window);
  std::ostringstream drag;
  drag << "xdotool mousemove " << left + X << " " << top + Y << " mousedown 1";
  for (int32_t step = 20; step <= Dx; step += 20) drag << " mousemove " << left + X + step << " " << top + Y;
  drag << " mouseup 1";
  ASSERT_EQ(Run(drag.str()), 0);
  const TPicture after = ShotUntil(window, [&](const TPicture& p) { return p.At(X + Dx, Y) == before.At(X, Y); });
  EXPECT_EQ(after.At(X + Dx, Y), before.At(X, Y)) << "the card moved with the pointer";
  EXPECT_NE(after.At(X, Y), before.At(X, Y)) << "and left its old place";
}

TEST_F(QcDemoX11, EmbedsAsAChildOfAForeignWindow) {
  const TPicture expected = Headless("1");
  // Without the substructure events xev would take our map request like a window manager and
  // never map the scene; its output goes through a pipe, so line by line.
  TChild xev({"stdbuf", "-oL", "xev", "-geometry", "640x400+10+10", "-event", "keyboard", "-event", "mouse"});
  // "Outer window is 0x…, inner window is 0x…": the outer one is large enough for the scene
  // (the inner one is xev's small box, its only child so far).
  const std::string line = xev.Line();
  const size_t from = line.find("0x"), to = line.find(',');
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << line;
  const std::string host = line.substr(from, to - from);
  const uint32_t window = Start({"--embed", host});
  ASSERT_NE(window, 0u);
  ShotUntil(window, [&](const TPicture& p) { return CountDifferences(p, expected) == 0; });

  const std::string listing = ::testing::TempDir() + "qcdemo-xwininfo-" + std::to_string(getpid());
  ASSERT_EQ(Run("xwininfo -children -id " + host + " > " + listing), 0);
  std::ifstream in(listing);
  std::vector<std::string> sceneSized;
  for (std::string entry; std::getline(in, entry);)
    if (entry.find(" 480x300+0+0 ") != std::string::npos) sceneSized.push_back(entry);
  std::remove(listing.c_str());
  char id[32];
  std::snprintf(id, sizeof id, "0x%x ", window);
  ASSERT_EQ(sceneSized.size(), 1u) << "one child of the scene's size, at the host's top-left";
  EXPECT_NE(sceneSized[0].find(id), std::string::npos) << sceneSized[0];
  EXPECT_EQ(CountDifferences(Shot(window), expected), 0u) << "its pixels are in place";
}

TEST_F(QcDemoX11, ButtonsPageShowsTheWorkbenchPictureAndLogsAClick) {
  const std::string folder = TestFolder();
  const TQcDemoRun run = RunQcDemo("run --out " + folder);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const TPicture expected = ReadPng(folder + "/buttons@1x.png");
  ASSERT_FALSE(expected.Pixels.empty());
  // Away from the page: a button under the pointer lights up.
  ASSERT_EQ(Run("xdotool mousemove 0 0"), 0);
  const uint32_t window = Start({"--page", "buttons"});
  ASSERT_NE(window, 0u);
  const TPicture shown = ShotUntil(window, [&](const TPicture& p) { return CountDifferences(p, expected) == 0; });
  EXPECT_EQ(CountDifferences(shown, expected), 0u);
  // The first style's button at rest (10, 10, 96 × 24) clicks.
  const auto [left, top] = ScreenPosition(window);
  ASSERT_EQ(Run("xdotool mousemove " + std::to_string(left + 40) + " " + std::to_string(top + 20) + " click 1"), 0);
  // The release clicks before it sets the button up: the click sees it down.
  EXPECT_EQ(Demo->Line(), "OnClick Style0 1");
  ASSERT_EQ(Run("xdotool key q"), 0);
  EXPECT_EQ(Demo->Exit(), 0) << "Q quits";
}

TEST_F(QcDemoX11, KnobsPageLogsDragsWheelResetsAndCellClicks) {
  const uint32_t window = Start({"--page", "knobs"});
  ASSERT_NE(window, 0u);
  ASSERT_FALSE(ShotUntil(window, [](const TPicture&) { return true; }).Pixels.empty());
  const auto [left, top] = ScreenPosition(window);
  const auto at = PointerOnto(window);
  // Each step waits for its log lines before the next, so the demo reads the pointer between
  // the steps as it would under a hand. The endless knob (10, 120, 58 × 58) moves one step per
  // pixel; its third step crosses y = 32, the 1024-pixel screen's confinement edge, and the
  // pointer wraps to the bottom while the motion still counts. Then a wheel notch and an
  // Alt+click on the volume knob (338, 45, 58 × 58), a middle click on the endless knob, a click
  // on the lowest cell of the 1 × 3 selector (216, 17, 43 × 48), and a click at the top of the
  // volume knob with the right Ctrl key held, which jumps to that angle.
  struct TStep {
    std::string Xdotool;
    std::vector<std::string> Lines;
    bool PointerBackAtThePress = false;
  };
  const TStep steps[] = {
      {at(39, 149) + "mousedown 1 sleep 0.5", {}},
      {"mousemove_relative -- 0 -100", {"OnChange EndlessWheel 100"}},
      {"mousemove_relative -- 0 -100", {"OnChange EndlessWheel 200"}},
      {"mousemove_relative -- 0 -30", {"OnChange EndlessWheel 230"}},
      {"mousemove_relative -- 0 -20", {"OnChange EndlessWheel 250"}},
      {"mouseup 1", {"OnRelease EndlessWheel 250"}, true},
      {at(367, 74) + "click 4", {"OnChange VolWheel 272", "OnRelease VolWheel 272"}},
      {"keydown alt click 1 keyup alt", {"OnChange VolWheel 256", "OnRelease VolWheel 256"}},
      {at(39, 149) + "click 2", {"OnChange EndlessWheel 0", "OnRelease EndlessWheel 0"}},
      {at(226, 57) + "click 1", {"OnChange InvSelect 2"}},
      {at(366, 47) + "keydown Control_R click 1 keyup Control_R", {"OnChange VolWheel 159", "OnRelease VolWheel 159"}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Xdotool);
    ASSERT_EQ(Run("xdotool " + step.Xdotool), 0);
    std::vector<std::string> lines;
    for (size_t i = 0; i < step.Lines.size(); ++i) lines.push_back(Demo->Line());
    EXPECT_EQ(lines, step.Lines);
    if (step.PointerBackAtThePress) {
      EXPECT_EQ(Output("xdotool getmouselocation --shell | head -2"),
                "X=" + std::to_string(left + 39) + "\nY=" + std::to_string(top + 149) + "\n");
    }
  }
  ASSERT_EQ(Run("xdotool key q"), 0);
  EXPECT_EQ(Demo->Exit(), 0) << "Q quits";
}

TEST_F(QcDemoX11, ScrollersPageLogsADragAnArrowTheWheelAndAKey) {
  const uint32_t window = Start({"--page", "scrollers"});
  ASSERT_NE(window, 0u);
  ASSERT_FALSE(ShotUntil(window, [](const TPicture&) { return true; }).Pixels.empty());
  const auto at = PointerOnto(window);
  // The first scroller (10, 10, 300 x 17, range 0 ... 100) has arrows 23 long: its track starts
  // at 24 and is 252 long, its knob 22 long at 23. The number bar (560, 50, 300 x 20) shows 42.
  struct TStep {
    std::string Xdotool;
    std::vector<std::string> Lines;
  };
  const TStep steps[] = {
      {at(44, 18) + "mousedown 1 sleep 0.3", {}},
      {"mousemove_relative -- 58 0", {"OnChange HDefault 25 0"}},
      {"mouseup 1", {"OnRelease HDefault 25"}},
      {at(300, 18) + "click 1", {"OnChange HDefault 26 0", "OnRelease HDefault 26"}},
      {"key End", {"OnChange HDefault 100 0", "OnRelease HDefault 100"}},
      {at(700, 60) + "click 5", {"OnChange Number 45 0", "OnRelease Number 45"}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Xdotool);
    ASSERT_EQ(Run("xdotool " + step.Xdotool), 0);
    std::vector<std::string> lines;
    for (size_t i = 0; i < step.Lines.size(); ++i) lines.push_back(Demo->Line());
    EXPECT_EQ(lines, step.Lines);
  }
  ASSERT_EQ(Run("xdotool key q"), 0);
  EXPECT_EQ(Demo->Exit(), 0) << "Q quits";
}

// The menus page: a right-click maps an override-redirect popup-menu window that the right
// release leaves open; Down and Return choose; Escape closes; a click on the root window closes.
TEST_F(QcDemoX11, MenusPageOpensAMenuTheKeysAndClicksClose) {
  const uint32_t window = Start({"--page", "menus"});
  ASSERT_NE(window, 0u);
  ASSERT_FALSE(ShotUntil(window, [](const TPicture&) { return true; }).Pixels.empty());
  const auto [left, top] = ScreenPosition(window);
  // The pointer opens the menu at the page's top-left and then leaves it, so that only keys move.
  const std::string open = "xdotool mousemove " + std::to_string(left + 10) + " " + std::to_string(top + 10) +
                           " click 3 sleep 0.5 mousemove " + std::to_string(left + 400) + " " +
                           std::to_string(top + 300) + " sleep 0.3";
  const auto levelWindows = [&] {
    return Output("xwininfo -root -tree | grep -c '\"TQuickPopupMenuWindow\"' || true");
  };
  ASSERT_EQ(Run(open), 0);
  ASSERT_EQ(levelWindows(), "1\n") << "mapped, and still after the right release";
  const std::string id = Output("xwininfo -root -tree | grep '\"TQuickPopupMenuWindow\"' | awk '{print $1}'");
  EXPECT_NE(Output("xwininfo -id " + id).find("Override Redirect State: yes"), std::string::npos);
  EXPECT_NE(Output("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_POPUP_MENU"),
            std::string::npos);
  // Home makes "Undo" hot; Down passes the disabled "Redo" and the line to "Open"; Return chooses.
  ASSERT_EQ(Run("xdotool key Home sleep 0.2 key Down sleep 0.2 key Return"), 0);
  EXPECT_EQ(Demo->Line(), "popup DemoMenu returned");
  EXPECT_EQ(Demo->Line(), "click Open");
  ASSERT_EQ(Run(open + " key Escape sleep 0.5"), 0);
  EXPECT_EQ(Demo->Line(), "popup DemoMenu returned");
  EXPECT_EQ(levelWindows(), "0\n");
  ASSERT_EQ(Run(open + " mousemove 2 2 click 1 sleep 0.5"), 0);
  EXPECT_EQ(Demo->Line(), "popup DemoMenu returned") << "the root window's click reached the menu";
  EXPECT_EQ(levelWindows(), "0\n");
  ASSERT_EQ(Run("xdotool mousemove " + std::to_string(left + 10) + " " + std::to_string(top + 10) + " key q"), 0);
  EXPECT_EQ(Demo->Exit(), 0) << "Q quits";
}

// The demo page's menu bar: a click on FILE maps one override-redirect menu window hanging from
// the cell's left edge, and the release leaves it open; Right replaces it with EDIT's, further
// right; Escape closes it, and a second Escape finds nothing left to close.
TEST_F(QcDemoX11, DemoBarOpensFileThenEditAndEscapeClosesThem) {
  const uint32_t window = Start({"--page", "demo"});
  ASSERT_NE(window, 0u);
  ASSERT_FALSE(ShotUntil(window, [](const TPicture&) { return true; }).Pixels.empty());
  const auto [left, top] = ScreenPosition(window);
  struct TLevel {
    std::string Id;
    int32_t X = 0, Y = 0;
  };
  // The mapped menu windows: "0x… "TQuickPopupMenuWindow": (…)  WxH+X+Y  +X+Y", read until
  // Done holds for them, for up to five seconds.
  const auto levelsUntil = [&](const std::function<bool(const std::vector<TLevel>&)>& Done) {
    std::vector<TLevel> levels;
    for (int i = 0; i < 50; ++i) {
      levels.clear();
      std::istringstream in(Output("xwininfo -root -tree | grep '\"TQuickPopupMenuWindow\"' || true"));
      for (std::string line; std::getline(in, line);) {
        TLevel level;
        std::istringstream words(line);
        words >> level.Id;
        const size_t at = line.rfind(" +");
        if (at == std::string::npos || std::sscanf(line.c_str() + at, " +%d+%d", &level.X, &level.Y) != 2) continue;
        levels.push_back(level);
      }
      if (Done(levels)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return levels;
  };
  const auto one = [](const std::vector<TLevel>& Levels) { return Levels.size() == 1; };
  // The screen as it stood, kept with the other end-to-end grabs of the build and named in the
  // test's report.
  const std::string folder = std::string(STERVANE_GRABS_DIR) + "/demo";
  std::filesystem::create_directories(folder);
  const auto keep = [&](const std::string& Name) {
    const std::string path = folder + "/" + Name + ".png";
    EXPECT_EQ(Run("xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > " + path), 0);
    RecordProperty(Name, path);
  };
  // FILE is the first cell, from the bar's left edge; the bar is 24 pixels high.
  ASSERT_EQ(Run("xdotool mousemove " + std::to_string(left + 30) + " " + std::to_string(top + 12) + " click 1"), 0);
  const std::vector<TLevel> file = levelsUntil(one);
  ASSERT_EQ(file.size(), 1u) << "FILE's menu is mapped, and still after the release";
  EXPECT_EQ(file[0].X, left);
  EXPECT_GT(file[0].Y, top);
  EXPECT_NE(Output("xwininfo -id " + file[0].Id).find("Override Redirect State: yes"), std::string::npos);
  keep("file-open");

  ASSERT_EQ(Run("xdotool key Right"), 0);
  const std::vector<TLevel> edit =
      levelsUntil([&](const std::vector<TLevel>& Levels) { return one(Levels) && Levels[0].Id != file[0].Id; });
  ASSERT_EQ(edit.size(), 1u) << "EDIT's menu replaced FILE's";
  EXPECT_NE(edit[0].Id, file[0].Id);
  EXPECT_GT(edit[0].X, file[0].X);
  EXPECT_EQ(edit[0].Y, file[0].Y);
  keep("edit-open");

  const auto none = [](const std::vector<TLevel>& Levels) { return Levels.empty(); };
  ASSERT_EQ(Run("xdotool key Escape"), 0);
  EXPECT_TRUE(levelsUntil(none).empty());
  ASSERT_EQ(Run("xdotool key Escape sleep 0.3"), 0);
  EXPECT_TRUE(levelsUntil(none).empty()) << "nothing opens again";
  // The focus follows the pointer on a bare server.
  const std::string away = std::to_string(left + 300) + " " + std::to_string(top + 200);
  ASSERT_EQ(Run("xdotool mousemove " + away + " sleep 0.2 key q"), 0);
  EXPECT_EQ(Demo->Exit(), 0) << "Q quits";
}

}  // namespace

namespace {

// A number xwininfo reports of a window ("Width: ", "Depth: "), or 0.
int32_t WindowFact(const TX11Session& Session, uint32_t Window, const std::string& Name) {
  const std::string info = Session.Output("xwininfo -id " + std::to_string(Window));
  const size_t at = info.find(Name);
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + Name.size()));
}

std::pair<int32_t, int32_t> WindowSize(const TX11Session& Session, uint32_t Window) {
  return {WindowFact(Session, Window, "Width: "), WindowFact(Session, Window, "Height: ")};
}

}  // namespace

// The vector form sizes itself from its own frame: a drag of its bottom-right corner grows the
// X window by the drag, and with Shift held it stays square.
TEST_F(QcDemoX11, FormsPageSizesTheVectorFormFromItsCorner) {
  struct TCase {
    const char* Title;
    const char* Modifier;  // held by xdotool during the drag
    int32_t Dx, Dy;
    std::pair<int32_t, int32_t> Expected;
  };
  // The form is 360 × 240 with a 6-pixel border; its bottom-right pixel is the corner zone.
  const TCase cases[] = {
      {"plain", nullptr, 60, 40, {420, 280}},
      {"Shift: square from the width", "shift", 60, 10, {420, 420}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    const uint32_t window = Start({"--page", "forms"});
    ASSERT_NE(window, 0u);
    ASSERT_FALSE(ShotUntil(window, [](const TPicture&) { return true; }).Pixels.empty());
    ASSERT_EQ(WindowSize(*this, window), (std::pair<int32_t, int32_t>{360, 240}));
    EXPECT_EQ(WindowFact(*this, window, "Depth: "), 24) << "no compositing manager: the root visual";
    const auto [left, top] = ScreenPosition(window);
    const int32_t x = left + 358, y = top + 238;
    std::ostringstream drag;
    drag << "xdotool mousemove " << x << " " << y << " sleep 0.2";
    if (c.Modifier) drag << " keydown " << c.Modifier;
    drag << " mousedown 1";
    for (int step = 1; step <= 4; ++step)
      drag << " sleep 0.1 mousemove " << x + c.Dx * step / 4 << " " << y + c.Dy * step / 4;
    drag << " sleep 0.2 mouseup 1";
    if (c.Modifier) drag << " keyup " << c.Modifier;
    ASSERT_EQ(Run(drag.str()), 0);
    std::pair<int32_t, int32_t> size;
    for (int i = 0; i < 50 && (size = WindowSize(*this, window)) != c.Expected; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(size, c.Expected);
    ASSERT_EQ(Run("xdotool key q"), 0);
    EXPECT_EQ(Demo->Exit(), 0);
  }
}

// While a compositing manager runs, the forms' windows take the 32-bit visual, so that their
// premultiplied pixels show translucent. The test stands in for the manager: it owns the
// screen's compositing selection.
TEST_F(QcDemoX11, UnderACompositingManagerTheFormsTakeTheArgbVisual) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Probe)).data;
  const xcb_window_t owner = xcb_generate_id(Probe);
  xcb_create_window(Probe, 0, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                    0, nullptr);
  const std::string name = "_NET_WM_CM_S0";
  auto* atom = xcb_intern_atom_reply(Probe, xcb_intern_atom(Probe, 0, uint16_t(name.size()), name.c_str()), nullptr);
  ASSERT_NE(atom, nullptr);
  xcb_set_selection_owner(Probe, owner, atom->atom, XCB_CURRENT_TIME);
  std::free(atom);
  xcb_flush(Probe);

  const uint32_t window = Start({"--page", "forms"});
  ASSERT_NE(window, 0u);
  const std::string panel = Demo->Line(), glass = Demo->Line();
  ASSERT_EQ(glass.rfind("glass ", 0), 0u) << glass;
  ASSERT_FALSE(ShotUntil(window, [](const TPicture&) { return true; }).Pixels.empty());
  EXPECT_EQ(WindowFact(*this, window, "Depth: "), 32);
  EXPECT_EQ(WindowFact(*this, static_cast<uint32_t>(std::stoul(glass.substr(6))), "Depth: "), 32);
  // Keys go to the window under the pointer.
  const auto [left, top] = ScreenPosition(window);
  ASSERT_EQ(Run("xdotool mousemove " + std::to_string(left + 100) + " " + std::to_string(top + 100) + " key q"), 0);
  EXPECT_EQ(Demo->Exit(), 0);
  xcb_destroy_window(Probe, owner);
  xcb_flush(Probe);
}
