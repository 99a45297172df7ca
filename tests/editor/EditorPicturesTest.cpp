// What the editor shows: lamps, pause dots and the spotlight at the defaults, glides after host
// changes, the lamp's flash after a click, and partial repaints against a full paint. The built
// module, headless; pictures from the snapshot request.

#include <gtest/gtest.h>

#include <memory>

#include "tests/editor/EditorSession.h"

namespace {

constexpr int Blue = 0, Green = 1, Red = 2;

// Panel points: lamp centres (d = 12 at 96 PPI, so the centre is 5.5 px in).
constexpr int32_t LampX = 95;              // PosSelect's lamps
constexpr int32_t InvLampX = 221;          // InvSelect's lamps
constexpr int32_t PreY = 25, PostY = 41, NoneY = 25, LeftY = 41, RightY = 57;

bool Orange(const TPanelPicture& P, int32_t X, int32_t Y) { return P.At(X, Y, Red) > P.At(X, Y, Blue) + 60; }
bool Grey(const TPanelPicture& P, int32_t X, int32_t Y) {
  return std::abs(P.At(X, Y, Red) - P.At(X, Y, Blue)) < 24 && std::abs(P.At(X, Y, Green) - P.At(X, Y, Blue)) < 24;
}

// The reddest pixel of a box: red minus the larger of green and blue.
int32_t Reddest(const TPanelPicture& P, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  int32_t most = -255;
  for (int32_t y = Top; y < Bottom; ++y)
    for (int32_t x = Left; x < Right; ++x)
      most = std::max(most, P.At(x, y, Red) - std::max(P.At(x, y, Green), P.At(x, y, Blue)));
  return most;
}

bool SameBox(const TPanelPicture& A, const TPanelPicture& B, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  for (int32_t y = Top; y < Bottom; ++y)
    for (int32_t x = Left; x < Right; ++x)
      for (int c = 0; c < 3; ++c)
        if (A.At(x, y, c) != B.At(x, y, c)) return false;
  return true;
}

TEST(EditorPictures, LampsPauseDotsAndSpotlightAtTheDefaults) {
  TEditorSession session;
  session.Settle();
  const TPanelPicture start = session.Picture();
  ASSERT_EQ(start.Width, 400);
  EXPECT_TRUE(Orange(start, LampX, PostY)) << "POST, the default, is lit";
  EXPECT_TRUE(Grey(start, LampX, PreY));
  EXPECT_TRUE(Orange(start, InvLampX, NoneY));
  EXPECT_TRUE(Grey(start, InvLampX, LeftY));
  EXPECT_TRUE(Grey(start, InvLampX, RightY));
  // The pan knob pauses at 0: its dot above the knob is in the fill colour there, dark elsewhere.
  EXPECT_GT(Reddest(start, 300, 36, 312, 44), 80);
  EXPECT_LT(Reddest(start, 361, 36, 373, 44), 30) << "the volume knob has no pause";
  session.Plug->ParamOp(0, 10, 0x11);
  session.Settle();
  EXPECT_LT(Reddest(session.Picture(), 300, 36, 312, 44), 30);
  EXPECT_LT(Reddest(session.Shown(), 300, 36, 312, 44), 30) << "the window repaints the dot too";
  // The spotlight's top row is brighter than the row below it.
  for (int32_t x : {20, 200, 380})
    EXPECT_GT(start.At(x, 0, Green), start.At(x, 1, Green)) << x;
}

TEST(EditorPictures, AKnobDragChangesNoSelectorPixel) {
  TEditorSession session;
  session.Settle();
  const TPanelPicture before = session.Picture();
  session.Move(173, 46);
  session.Button(WsButtonLeft, true);
  session.Move(173, 30);
  session.Button(WsButtonLeft, false);
  session.Tick(5);
  const TPanelPicture after = session.Picture();
  EXPECT_FALSE(before == after);
  EXPECT_TRUE(SameBox(before, after, 90, 17, 134, 49));
  EXPECT_TRUE(SameBox(before, after, 216, 17, 270, 65));
}

TEST(EditorPictures, HostChangesGlideWithoutTellingTheHost) {
  const TPanelPicture atZero = TEditorSession::Fresh({{1, 0}}, 2)->Picture();

  TEditorSession session(3);
  session.Settle();
  const size_t hints = session.Host.Hints().size();
  session.Plug->ParamOp(1, 0, 0x11);
  EXPECT_TRUE(session.Host.EditedParams().empty());
  EXPECT_EQ(session.Host.Hints().size(), hints);
  EXPECT_EQ(session.Plug->Get(1), 0) << "the effect holds the value at once";
  session.Tick(9);
  EXPECT_FALSE(session.Picture() == atZero) << "still gliding after 9 ticks";
  session.Tick(6);
  EXPECT_TRUE(session.Picture() == atZero) << "arrived by the 15th";
  // Out of range: the control clamps what it shows.
  session.Plug->ParamOp(1, 500, 0x11);
  const TPanelPicture at320 = TEditorSession::Fresh({{1, 320}}, 4)->Picture();
  session.Settle();
  EXPECT_TRUE(session.Picture() == at320);
}

// Hovering the volume knob lights it over 300 ms and leaving dims it over 900 ms (99 % of the way),
// on 16 ms ticks: the level is exactly 1 after 32 ticks and 0 after 94. One or two ticks before,
// the remaining 1/2048 no longer shows.
TEST(EditorPictures, TheHoverHighlightRisesAndFallsOnTheAnimationClock) {
  constexpr int32_t VolumeX = 367, VolumeY = 74;
  TEditorSession session;
  session.Settle();
  const TPanelPicture rest = session.Shown();
  session.Move(VolumeX, VolumeY);
  session.Tick(200);
  const TPanelPicture lit = session.Shown();
  ASSERT_FALSE(lit == rest);
  session.Settle();

  session.Move(VolumeX, VolumeY);
  session.Tick(29);
  EXPECT_FALSE(session.Shown() == lit) << "still rising after 29 ticks";
  session.Tick(3);
  EXPECT_TRUE(session.Shown() == lit) << "full after 32";
  session.Move(-50, -50);
  session.Tick(91);
  EXPECT_FALSE(session.Shown() == rest) << "still falling after 91 ticks";
  session.Tick(3);
  EXPECT_TRUE(session.Shown() == rest) << "gone after 94";
}

TEST(EditorPictures, AClickedLampFadesInOverThirteenTicks) {
  TEditorSession session;
  session.Settle();
  const TPanelPicture rest = session.Shown();
  session.Move(226, RightY);
  session.Button(WsButtonLeft, true);
  session.Button(WsButtonLeft, false);
  // The rim of the RIGHT lamp (5 px left of its centre) reddens and never falls back.
  std::vector<TPanelPicture> frames{session.Picture()};
  for (int32_t tick = 1; tick <= 20; ++tick) {
    session.Tick(1);
    frames.push_back(session.Picture());
  }
  for (int32_t tick = 1; tick <= 12; ++tick)
    EXPECT_GE(frames[tick].At(InvLampX - 4, RightY, Red), frames[tick - 1].At(InvLampX - 4, RightY, Red)) << tick;
  EXPECT_LT(frames[1].At(InvLampX - 4, RightY, Red), frames[12].At(InvLampX - 4, RightY, Red));
  EXPECT_TRUE(frames[12] == frames[13]);
  EXPECT_TRUE(frames[13] == frames[20]);
  EXPECT_TRUE(Grey(frames[5], InvLampX, NoneY));
  EXPECT_TRUE(Grey(frames[5], InvLampX, LeftY));
  EXPECT_TRUE(SameBox(rest, session.Shown(), 90, 17, 134, 49)) << "the other selector keeps its picture";
  // A click on the other selector restarts the flash there.
  session.Move(100, PreY);
  session.Button(WsButtonLeft, true);
  session.Button(WsButtonLeft, false);
  const TPanelPicture restarted = session.Picture();
  session.Tick(13);
  EXPECT_LT(restarted.At(LampX - 4, PreY, Red), session.Picture().At(LampX - 4, PreY, Red));
}

TEST(EditorPictures, ReleasedMidFlashLeavesNoCallback) {
  auto session = std::make_unique<TEditorSession>();
  session->Click(226, RightY);
  session->Tick(3);
  session.reset();
  TEditorSession::Tick(20);  // a timer callback left behind would run on a freed form here
  TEditorSession other;
  EXPECT_EQ(other.Values()[5], 0);
}

TEST(EditorPictures, PartialRepaintsEqualAFullPaint) { ExpectPartialRepaintsEqualAFullPaint(20261213); }

}  // namespace

