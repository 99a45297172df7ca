// What a user's actions on the editor tell the host, in order, and what the effect then holds:
// the built module, headless, with the stand-in host.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/editor/EditorSession.h"

namespace {

// Panel points of the controls.
struct TPoint2 {
  int32_t X, Y;
};
constexpr TPoint2 Pan{306, 74}, Volume{367, 74}, Phase{173, 46}, Post{100, 41}, Right{226, 57}, Inversion{226, 41},
    EmptyPanel{250, 100}, SepCaption{40, 18};

using TSession = TEditorSession;
using TEdits = std::vector<std::pair<int32_t, int32_t>>;

struct TActionCase {
  const char* Name;
  std::function<void(TSession&)> Prepare;  // before the host's record is cleared
  std::function<void(TSession&)> Act;
  TEdits Edits;                            // ParamEdited calls, in order
  std::vector<std::string> Hints;          // hints sent after the action began
  std::vector<int32_t> Values;             // the effect's six values afterwards
  int32_t MenuAsks = 0;                    // HO_GetParamMenuItem calls
};

void Nothing(TSession&) {}

void Drag(TSession& S, TPoint2 From, int32_t Dy) {
  S.Move(From.X, From.Y);
  S.Button(WsButtonLeft, true);
  S.Move(From.X, From.Y + Dy);
  S.Button(WsButtonLeft, false);
}

void SetByHost(TSession& S, int32_t Index, int32_t Value) { S.Plug->ParamOp(Index, Value, 0x11); }

int32_t CountOp(const TStandInHost& Host, int32_t Op) {
  int32_t count = 0;
  for (const auto& call : Host.HostCalls()) count += call.Op == Op;
  return count;
}

TEST(EditorActions, TellTheHostThenStoreTheValue) {
  const std::vector<int32_t> defaults{0, 256, 0, 0, 1, 0};
  auto with = [&](int32_t Index, int32_t Value) {
    std::vector<int32_t> values = defaults;
    values[Index] = Value;
    return values;
  };
  const TActionCase cases[] = {
      {"volume: one wheel notch up", Nothing, [](TSession& S) { S.Wheel(Volume.X, Volume.Y, 120); }, {{1, 272}},
       {"^b^aVolume: 80%", "^b^aVolume: 85%"}, with(1, 272)},
      {"phase: a drag 10 px up", Nothing, [](TSession& S) { Drag(S, Phase, -10); }, {{3, 40}},
       {"^b^aPhase offset: 0.0ms right", "^b^aPhase offset: 0.4ms right"}, with(3, 40)},
      // The knob leaves fingers to the pointer they move, at three times the mouse rate; that
      // pointer reaches the knob after the change, so its hover hint repeats it.
      {"phase: a finger 5 px up turns it as far as the mouse does 15 px", Nothing,
       [](TSession& S) {
         S.Finger(WsTOUCHEVENTF_DOWN, Phase.X, Phase.Y);
         S.Finger(WsTOUCHEVENTF_MOVE, Phase.X, Phase.Y - 5);
         S.Finger(WsTOUCHEVENTF_UP, Phase.X, Phase.Y - 5);
       },
       {{3, 60}}, {"^b^aPhase offset: 0.6ms right", "^b^aPhase offset: 0.6ms right"}, with(3, 60)},
      {"volume: a still click", Nothing, [](TSession& S) { S.Click(Volume.X, Volume.Y); }, {}, {"^b^aVolume: 80%"},
       defaults},
      {"volume: a double-click", Nothing,
       [](TSession& S) {
         S.Click(Volume.X, Volume.Y);
         S.Click(Volume.X, Volume.Y);
       },
       {}, {"^b^aVolume: 80%"}, defaults},
      {"position: the selected POST toggles to PRE", Nothing, [](TSession& S) { S.Click(Post.X, Post.Y); }, {{4, 0}},
       {"^b^aPhase effect position: POST", "^b^aPhase effect position: PRE"}, with(4, 0)},
      {"inversion: RIGHT", Nothing, [](TSession& S) { S.Click(Right.X, Right.Y); }, {{5, 2}},
       {"^b^aPhase inversion: NONE", "^b^aPhase inversion: RIGHT"}, with(5, 2)},
      // The stand-in host lists Copy value and Paste value.
      {"pan: a right-click asks the host for its entries; Escape closes the menu", Nothing,
       [](TSession& S) { S.ContextMenu(Pan.X, Pan.Y, {WsVK_ESCAPE}); }, {}, {"^b^aPanning: Centered"}, defaults, 3},
      {"volume: R in its menu resets it", [](TSession& S) { SetByHost(S, 1, 300); },
       [](TSession& S) { S.ContextMenu(Volume.X, Volume.Y, {'R'}); }, {{1, 256}},
       // The hover hint, none while Reset is hot in the menu, the change, the hover hint again.
       {"^b^aVolume: 94%", "", "^b^aVolume: 80%", "^b^aVolume: 80%"}, defaults, 3},
      {"inversion wheel forward at 2", [](TSession& S) { SetByHost(S, 5, 2); },
       [](TSession& S) { S.Wheel(Inversion.X, Inversion.Y, 120); }, {{5, 1}},
       {"^b^aPhase inversion: RIGHT", "^b^aPhase inversion: LEFT"}, with(5, 1)},
      {"inversion wheel forward at 0", Nothing, [](TSession& S) { S.Wheel(Inversion.X, Inversion.Y, 120); }, {},
       {"^b^aPhase inversion: NONE"}, defaults},
      {"inversion wheel backward at 0", Nothing, [](TSession& S) { S.Wheel(Inversion.X, Inversion.Y, -120); },
       {{5, 1}}, {"^b^aPhase inversion: NONE", "^b^aPhase inversion: LEFT"}, with(5, 1)},
      {"inversion wheel backward at 0 with Shift", Nothing,
       [](TSession& S) {
         WinSysHeadlessSetModifiers(WsMK_SHIFT);
         S.Wheel(Inversion.X, Inversion.Y, -120);
         WinSysHeadlessSetModifiers(0);
       },
       {{5, 2}}, {"^b^aPhase inversion: NONE", "^b^aPhase inversion: RIGHT"}, with(5, 2)},
      {"hover: volume once, then the empty panel", Nothing,
       [](TSession& S) {
         S.Move(Volume.X, Volume.Y);
         S.Move(Volume.X + 2, Volume.Y);
         S.Move(EmptyPanel.X, EmptyPanel.Y);
       },
       {}, {"^b^aVolume: 80%", ""}, defaults},
      {"hover: volume, then a caption", Nothing,
       [](TSession& S) {
         S.Move(Volume.X, Volume.Y);
         S.Move(SepCaption.X, SepCaption.Y);
       },
       {}, {"^b^aVolume: 80%", ""}, defaults},
  };
  for (const TActionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSession session;
    c.Prepare(session);
    session.Pump();
    TStandInHost& host = session.Host;
    // Inside ParamEdited the effect still holds the old value.
    std::vector<int32_t> heldWhileTold;
    host.OnParamEdited = [&](int32_t Index, int32_t) { heldWhileTold.push_back(session.Plug->Get(Index)); };
    const size_t hintsBefore = host.Hints().size();
    const std::vector<int32_t> valuesBefore = session.Values();
    const int32_t asksBefore = CountOp(host, 18);
    c.Act(session);
    session.Tick(2);
    EXPECT_EQ(host.EditedParams(), c.Edits);
    const std::vector<std::string> hints = host.Hints();
    EXPECT_EQ(std::vector<std::string>(hints.begin() + long(hintsBefore), hints.end()), c.Hints);
    EXPECT_EQ(session.Values(), c.Values);
    EXPECT_EQ(CountOp(host, 18) - asksBefore, c.MenuAsks);
    std::vector<int32_t> heldBefore;
    for (const auto& [index, value] : c.Edits) heldBefore.push_back(valuesBefore[size_t(index)]);
    EXPECT_EQ(heldWhileTold, heldBefore) << "the effect stores a value after telling the host";
    host.OnParamEdited = nullptr;
  }
}

}  // namespace
