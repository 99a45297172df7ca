#pragma once
// The built module's editor shown in a headless host window at (100, 100): pointer and wheel
// input in panel coordinates, animation ticks of the manual clock, and the panel's picture from
// the snapshot request, for tests of what a user and a host do with the editor.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "platform/win/WinSysHeadless.h"

// Top-down blue-green-red rows of the panel.
struct TPanelPicture {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Bgr;
  bool operator==(const TPanelPicture&) const = default;
  // Channel c (0 blue, 1 green, 2 red) of pixel (X, Y).
  int32_t At(int32_t X, int32_t Y, int C) const { return Bgr[(size_t(Y) * Width + X) * 3 + C]; }
};

const TPlugModule& EditorModule();

class TEditorSession {
 public:
  static constexpr int32_t HostLeft = 100, HostTop = 100;
  // Panel coordinates are design pixels; the module's screen density makes them this many
  // screen pixels.
  static inline int32_t Zoom = 1;
  // Shown at once unless Shown is false; the module's animation ticks every 16 ms.
  explicit TEditorSession(int64_t Tag = 1, bool Shown = true);
  ~TEditorSession();

  TStandInHost Host{TStandInHost::TOptions{}};
  std::unique_ptr<TPlugInstance> Plug;

  void Show();
  static void Pump();
  static void Tick(int32_t Count = 1);
  static void Move(int32_t X, int32_t Y);
  static void Button(WsButton Which, bool Down);
  static void Click(int32_t X, int32_t Y, WsButton Which = WsButtonLeft);
  // A right-click at a panel point; the context menu that opens takes the keys, one each time its
  // loop waits, and closes when none are left.
  static void ContextMenu(int32_t X, int32_t Y, std::vector<int32_t> Keys);
  static void Wheel(int32_t X, int32_t Y, int32_t Delta);
  // One touch batch of one finger (Kind a WsTOUCHEVENTF_ flag) at a panel point.
  static void Finger(uint32_t Kind, int32_t X, int32_t Y);
  // Pointer off the panel, and long enough for every glide and fade to end.
  static void Settle();
  TPanelPicture Picture();
  // The panel as its window shows it: the host window's store, which the editor's partial
  // repaints keep up to date.
  TPanelPicture Shown();
  // The six parameter values as the effect reports them.
  std::vector<int32_t> Values();
  // A fresh instance whose host set these parameters (index, value) before it was shown; shown
  // and settled.
  static std::unique_ptr<TEditorSession> Fresh(const std::vector<std::pair<int32_t, int32_t>>& Values,
                                               int64_t Tag = 9);
  // A seeded run of knob drags, wheel notches, lamp clicks (each flash over before the next) and
  // host changes, ending settled with the pointer outside.
  void PlaySeededRun(uint32_t Seed);

 private:
  WsHWND Window = nullptr;
};

// After a seeded run the window shows what a fresh instance set to the same six values shows,
// and what a full paint gives.
void ExpectPartialRepaintsEqualAFullPaint(uint32_t Seed);
