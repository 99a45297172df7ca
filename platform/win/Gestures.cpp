// The gesture recogniser: follows each window's touch batches and queues WM_GESTURE after them.
// Its thresholds are in WinSys.h.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "platform/win/OpenHandles_p.h"
#include "platform/win/Touch_p.h"

namespace winsys {
namespace {

constexpr double StartSpread = 8;       // pixels the fingers' spread changes before a zoom
constexpr double StartAngle = 0.14;     // radians they turn before a rotate
constexpr double StartPan = 8;          // pixels their midpoint moves before a pan
constexpr double StillDistance = 8;     // a finger that strays less has not moved
constexpr uint64_t PairMs = 150;        // two fingers down within this are a pair (two-finger tap)
constexpr uint64_t TapMs = 300;         // a tap lifts within this
constexpr uint64_t HoldMs = 1000;       // a press-and-hold is held this long

struct TFinger {
  uint32_t Id = 0;
  double StartX = 0, StartY = 0, X = 0, Y = 0;  // pixels
  uint64_t Down = 0;
  bool Lifted = false;
  bool Moved = false;
};

// One window's touch, from its first finger down until its last is up.
struct TSession {
  WsHWND Window = nullptr;
  std::vector<TFinger> Fingers;  // every finger of the session, in the order they went down
  bool HoldAllowed = false;      // the window let the first finger press and hold
  uint32_t TurnedOff = 0;        // the WsGC_ gestures the window turned off at the first finger
  uint32_t Gesture = 0;          // zoom, rotate or pan while one runs
  bool Spent = false;            // a gesture ran, or a third finger came: nothing more to find
  double Spread0 = 0, Angle0 = 0, MidX0 = 0, MidY0 = 0;  // of the pair when the second went down
  WsGESTUREINFO Last{};          // the last event sent, to send only changes
};

struct TGestureBooks {
  std::mutex Lock;
  std::vector<TSession> Sessions;
  TOpenHandles<WsGESTUREINFO> Open;
};

TGestureBooks& GestureBooks() {
  static TGestureBooks* const books = new TGestureBooks;
  return *books;
}

double Spread(const TFinger& a, const TFinger& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }
// Counter-clockwise positive on a screen whose y runs down.
double Angle(const TFinger& a, const TFinger& b) { return std::atan2(a.Y - b.Y, b.X - a.X); }
double Turned(double from, double to) { return std::remainder(to - from, 2 * std::numbers::pi); }
WsPOINT Midpoint(const TFinger& a, const TFinger& b) {
  return WsPOINT{int32_t(std::lround((a.X + b.X) / 2)), int32_t(std::lround((a.Y + b.Y) / 2))};
}

// The window says whether a finger may press and hold there; other threads' windows may.
bool PressAndHoldAllowed(WsHWND hwnd, WsPOINT point) {
  if (WsGetWindowThreadId(hwnd) != CurrentThreadId()) return true;
  return !(WsSendMessage(hwnd, WsWM_TABLET_QUERYSYSTEMGESTURESTATUS, 0, WsMAKELPARAM(point.x, point.y)) &
           WsTABLET_DISABLE_PRESSANDHOLD);
}

// Which gestures the window turns off for a touch beginning there; other threads' windows none.
uint32_t GesturesTurnedOff(WsHWND hwnd, WsPOINT point) {
  if (WsGetWindowThreadId(hwnd) != CurrentThreadId()) return 0;
  return uint32_t(WsSendMessage(hwnd, WsWM_GESTURENOTIFY, 0, WsMAKELPARAM(point.x, point.y))) & WsGC_ALLGESTURES;
}

// The WsGC_ bit of a gesture id: the ids run from zoom in the same order as the bits.
uint32_t ConfigBitOf(uint32_t id) { return 1u << (id - WsGID_ZOOM); }

// The zoom, rotate or pan the pair makes now: begun once a threshold is passed, updated on change.
void FollowPair(TSession& session, std::vector<WsGESTUREINFO>& out) {
  const TFinger& a = session.Fingers[0];
  const TFinger& b = session.Fingers[1];
  WsGESTUREINFO info{};
  info.location = Midpoint(a, b);
  info.distance = int32_t(std::lround(Spread(a, b)));
  info.angle = Turned(session.Angle0, Angle(a, b));
  uint32_t flags = 0;
  if (!session.Gesture) {
    if (std::abs(Spread(a, b) - session.Spread0) > StartSpread)
      session.Gesture = WsGID_ZOOM;
    else if (std::abs(info.angle) > StartAngle)
      session.Gesture = WsGID_ROTATE;
    else if (std::hypot(info.location.x - session.MidX0, info.location.y - session.MidY0) > StartPan)
      session.Gesture = WsGID_PAN;
    else
      return;
    flags = WsGF_BEGIN;
  }
  info.id = session.Gesture;
  info.flags = flags;
  const WsGESTUREINFO& last = session.Last;
  if (!flags && info.location.x == last.location.x && info.location.y == last.location.y &&
      info.distance == last.distance && info.angle == last.angle)
    return;
  session.Last = info;
  out.push_back(info);
}

void EndGesture(TSession& session, std::vector<WsGESTUREINFO>& out) {
  WsGESTUREINFO info = session.Last;
  info.flags = WsGF_END;
  out.push_back(info);
  session.Gesture = 0;
  session.Spent = true;
}

// A finger lifts: a running gesture ends; taps and press-and-hold are decided.
void Lift(TSession& session, TFinger& finger, uint64_t time, std::vector<WsGESTUREINFO>& out,
          std::vector<WsPOINT>& rightClicks) {
  finger.Lifted = true;
  const size_t index = size_t(&finger - session.Fingers.data());
  if (session.Gesture && index < 2) EndGesture(session, out);
  const size_t count = session.Fingers.size();
  if (count == 1) {
    if (session.HoldAllowed && !finger.Moved && time - finger.Down >= HoldMs)
      rightClicks.push_back(WsPOINT{int32_t(std::lround(finger.X)), int32_t(std::lround(finger.Y))});
    return;
  }
  if (session.Spent || count != 2 || session.Fingers[0].Moved || session.Fingers[1].Moved) return;
  const TFinger& first = session.Fingers[0];
  const TFinger& second = session.Fingers[1];
  if (time - second.Down > TapMs) return;
  WsGESTUREINFO info{};
  info.flags = WsGF_BEGIN | WsGF_END;
  if (second.Down - first.Down <= PairMs) {
    if (!first.Lifted || !second.Lifted) return;  // the tap ends with the pair's last finger
    info.id = WsGID_TWOFINGERTAP;
    info.location = WsPOINT{int32_t(std::lround(session.MidX0)), int32_t(std::lround(session.MidY0))};
    info.distance = int32_t(std::lround(session.Spread0));
  } else {
    if (index != 1 || first.Lifted) return;  // the tapping finger lifts beside the held one
    info.id = WsGID_PRESSANDTAP;
    info.location = WsPOINT{int32_t(std::lround(first.X)), int32_t(std::lround(first.Y))};
    info.distance = int32_t(std::lround(Spread(first, second)));
  }
  session.Spent = true;
  out.push_back(info);
}

}  // namespace

void RecogniseGestures(WsHWND hwnd, const std::vector<WsTOUCHINPUT>& batch, uint64_t time,
                       std::vector<WsPOINT>& rightClicks) {
  // The window is asked outside the lock, before its first finger is taken in.
  bool holdAllowed = false;
  uint32_t turnedOff = 0;
  for (const WsTOUCHINPUT& input : batch)
    if ((input.flags & WsTOUCHEVENTF_DOWN) && (input.flags & WsTOUCHEVENTF_PRIMARY)) {
      holdAllowed = PressAndHoldAllowed(hwnd, PixelOf(input));
      turnedOff = GesturesTurnedOff(hwnd, PixelOf(input));
    }
  std::vector<WsGESTUREINFO> out;
  {
    std::lock_guard lock(GestureBooks().Lock);
    auto& sessions = GestureBooks().Sessions;
    auto session = std::find_if(sessions.begin(), sessions.end(), [&](const TSession& s) { return s.Window == hwnd; });
    for (const WsTOUCHINPUT& input : batch) {
      const double x = input.x / 100.0, y = input.y / 100.0;
      if (input.flags & WsTOUCHEVENTF_DOWN) {
        if (session == sessions.end()) {
          session = sessions.insert(sessions.end(), TSession{});
          session->Window = hwnd;
          session->HoldAllowed = holdAllowed;
          session->TurnedOff = turnedOff;
        }
        session->Fingers.push_back(TFinger{input.id, x, y, x, y, time});
        if (session->Fingers.size() == 2) {
          const TFinger& a = session->Fingers[0];
          const TFinger& b = session->Fingers[1];
          session->Spread0 = Spread(a, b);
          session->Angle0 = Angle(a, b);
          session->MidX0 = (a.X + b.X) / 2;
          session->MidY0 = (a.Y + b.Y) / 2;
        } else if (session->Fingers.size() > 2) {
          if (session->Gesture) EndGesture(*session, out);
          session->Spent = true;
        }
        continue;
      }
      if (session == sessions.end()) continue;
      auto finger = std::find_if(session->Fingers.begin(), session->Fingers.end(),
                                 [&](const TFinger& f) { return f.Id == input.id && !f.Lifted; });
      if (finger == session->Fingers.end()) continue;
      finger->X = x;
      finger->Y = y;
      if (std::hypot(x - finger->StartX, y - finger->StartY) >= StillDistance) finger->Moved = true;
      if (input.flags & WsTOUCHEVENTF_UP) Lift(*session, *finger, time, out, rightClicks);
    }
    if (session != sessions.end()) {
      turnedOff = session->TurnedOff;
      const auto& fingers = session->Fingers;
      if (!session->Spent && fingers.size() == 2 && !fingers[0].Lifted && !fingers[1].Lifted)
        FollowPair(*session, out);
      if (std::all_of(fingers.begin(), fingers.end(), [](const TFinger& f) { return f.Lifted; })) sessions.erase(session);
    }
  }
  for (const WsGESTUREINFO& info : out)
    if (!(turnedOff & ConfigBitOf(info.id))) SendGesture(hwnd, info, time);
}

void SendGesture(WsHWND hwnd, const WsGESTUREINFO& info, uint64_t time) {
  const uint64_t handle = GestureBooks().Open.Open(info);
  if (!QueueInput(hwnd, WsWM_GESTURE, info.id, WsLPARAM(handle), time, WsMI_SIGNATURE | WsMI_TOUCH))
    GestureBooks().Open.Close(handle);
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WsGetGestureInfo(WsHGESTUREINFO gesture, WsGESTUREINFO* info) {
  if (!info) return Fail(WsERROR_INVALID_PARAMETER, "WsGetGestureInfo"), false;
  if (GestureBooks().Open.Read(reinterpret_cast<uint64_t>(gesture), [&](const WsGESTUREINFO& open) {
        *info = open;
        return true;
      }))
    return true;
  Fail(WsERROR_INVALID_HANDLE, "WsGetGestureInfo");
  return false;
}

bool WsCloseGestureInfoHandle(WsHGESTUREINFO gesture) {
  if (GestureBooks().Open.Close(reinterpret_cast<uint64_t>(gesture))) return true;
  Fail(WsERROR_INVALID_HANDLE, "WsCloseGestureInfoHandle");
  return false;
}

}  // extern "C"
