// Buttons under the shared "High Visibility" setting, which is read once per process: this
// program names a settings store with it on before the framework starts.

#include "ButtonTestSupport.h"

#include "framework/QuickFramework.h"
#include "tests/editor/EditorSettings.h"

namespace {

class THighVisibilityEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Settings.SetUp();
    WinSysSelectBackend(WsBackendHeadless);
    StartFramework();
  }
  void TearDown() override {
    StopFramework();
    Settings.TearDown();
  }

 private:
  TEditorSettingsEnvironment Settings{{{"High Visibility", 1}}};
};
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new THighVisibilityEnvironment);

TEST_F(ButtonTest, HighVisibilityLightsButtonsByTheirMode) {
  struct TCase {
    const char* Title;
    THighVisibilityMode Mode;
    bool LitAtRest, LitWhilePressed, LitAfterRelease;
  };
  const TCase cases[] = {
      {"always: lit from the moment it is set", HV_Always, true, true, true},
      {"on down: lit while down", HV_OnDown, false, true, false},
      {"off: the setting does not reach the button", HV_Off, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    delete Button;
    Button = NewButton(Form);
    // Lit only on demand, so that what lights it here is the setting.
    Button->SetFXType(FX_Blend);
    Button->SetFXWhen(FX_OnDemand);
    Button->SetHighVisibility(c.Mode);
    EXPECT_EQ(Button->FxTarget(), c.LitAtRest);
    MoveTo(10, 10);
    Press(WsButtonLeft, true);
    EXPECT_EQ(Button->FxTarget(), c.LitWhilePressed);
    Press(WsButtonLeft, false);
    EXPECT_EQ(Button->FxTarget(), c.LitAfterRelease);
  }
}

}  // namespace
