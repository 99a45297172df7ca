// The LV2 editor when the display fails it, on X servers of the test's own: it is refused with
// an error naming the cause (no display, a parent window that does not exist), and when the
// server goes away under it, it logs that once and asks to be closed from then on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/lv2/Lv2UiTestHost.h"
#include "tests/support/XvfbServer.h"

namespace {

std::vector<std::string> ErrorsOf(const TLv2UiUnderTest& Ui) {
  std::vector<std::string> errors;
  for (const auto& [type, text] : Ui.LogEntries)
    if (type == LV2_LOG__Error) errors.push_back(text);
  return errors;
}

void UseDisplay(const std::string& Name) {
  setenv("DISPLAY", Name.c_str(), 1);
  setenv("STERVANE_X11_DISPLAY", Name.c_str(), 1);
  unsetenv("STERVANE_HEADLESS");
}

TEST(Lv2UiDisplay, WithoutADisplayTheEditorIsRefusedSayingSo) {
  std::string gone;
  {
    TXvfbServer ended({24, true, -1});
    ASSERT_TRUE(ended.Running());
    gone = ended.Name();
  }
  UseDisplay(gone);
  TUridMap urids;
  TLv2UiUnderTest ui(urids, 0x200001, DefaultParams);
  EXPECT_FALSE(ui.Made());
  const std::vector<std::string> errors = ErrorsOf(ui);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("There is no X display: \"" + gone + "\" cannot be opened"), std::string::npos) << errors[0];
}

TEST(Lv2UiDisplay, ABadParentIsRefusedAndALostDisplayEndsTheIdleWork) {
  std::optional<TXvfbServer> server(std::in_place, TXvfbServer::TOptions{24, true, -1});
  ASSERT_TRUE(server->Running());
  const std::string name = server->Name();
  UseDisplay(name);
  TX11Probe probe;
  ASSERT_TRUE(probe.Connected());
  TUridMap urids;
  {
    TLv2UiUnderTest refused(urids, 0x1FFFFFF0, DefaultParams);
    EXPECT_FALSE(refused.Made());
    const std::vector<std::string> errors = ErrorsOf(refused);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("window " + std::to_string(0x1FFFFFF0) + " for the editor does not exist"), std::string::npos)
        << errors[0];
  }

  TLv2UiUnderTest ui(urids, probe.MakeWindow(0, 0, 500, 300), DefaultParams);
  ASSERT_TRUE(ui.Made());
  for (int call = 0; call < 10; ++call) EXPECT_EQ(ui.Idle(), 0);
  EXPECT_TRUE(ErrorsOf(ui).empty());

  server.reset();
  int answer = 0;
  for (int call = 0; call < 200 && answer == 0; ++call) {
    answer = ui.Idle();
    usleep(5000);
  }
  EXPECT_NE(answer, 0) << "the editor asks to be closed";
  EXPECT_NE(ui.Idle(), 0) << "and goes on asking";
  const std::vector<std::string> errors = ErrorsOf(ui);
  const auto lost = std::count_if(errors.begin(), errors.end(), [&](const std::string& text) {
    return text.find("The X display \"" + name + "\" was lost") != std::string::npos;
  });
  EXPECT_EQ(lost, 1) << "logged once";
}

}  // namespace
