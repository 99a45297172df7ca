/*
 * Gives scroller tests a factory that places a TQuickScroller, or a class given as the template
 * argument, on the shared form and points its OnChange and OnRelease at a log of TScrollerEvent
 * entries. Each handler records the event name together with the sender's Position at the moment
 * it fires. Taken hands over the log and empties it, and Count tallies one kind of event. Key
 * sends a headless key and pumps messages, so its effects are in place on return.
 */
#pragma once
// Scrollers on the headless paint root of the value-control tests, with a log of their
// OnChange and OnRelease calls (the position at each).

#include <string>
#include <vector>

#include "ValueControlsTestSupport.h"
#include "controls/Numb.h"
#include "controls/QuickScroller.h"

struct TScrollerEvent {
  std::string Event;  // "change" or "release"
  double Position = 0;
  bool operator==(const TScrollerEvent&) const = default;
};

// Lets gtest print an event as, for example, "change 50" when a comparison fails.
inline void PrintTo(const TScrollerEvent& E, std::ostream* Out) { *Out << E.Event << ' ' << E.Position; }

using TScrollerEvents = std::vector<TScrollerEvent>;

class ScrollerTest : public ValueControlTest {
 protected:
  static constexpr int32_t ScrollerLeft = 20, ScrollerTop = 20;

  // Options replaces the defaults entirely, so a caller that passes only nbHideArrows also drops
  // nbSlideKnob.
  template <typename TScrollerClass = TQuickScroller>
  TScrollerClass* AddScroller(int32_t Width, int32_t Height, TNumBarOptions Options = nbHideArrows | nbSlideKnob) {
    auto* scroller = new TScrollerClass(Form);
    scroller->SetBounds(ScrollerLeft, ScrollerTop, Width, Height);
    // Bounds are applied again once the orientation is vertical.
    if (Height > Width) {
      scroller->SetOrientation(trVertical);
      scroller->SetBounds(ScrollerLeft, ScrollerTop, Width, Height);
    }
    // The handlers are attached only after the parent and options are set, so nothing these steps
    // fire reaches Events.
    scroller->SetParent(Form);
    scroller->SetOptions(Options);
    scroller->OnChange = MakeEvent<&ScrollerTest::Changed>(this);
    scroller->OnRelease = MakeEvent<&ScrollerTest::Released>(this);
    return scroller;
  }
  TScrollerEvents Taken() {
    TScrollerEvents taken;
    taken.swap(Events);
    return taken;
  }
  int32_t Count(const char* Event) const {
    int32_t n = 0;
    for (const TScrollerEvent& e : Events) n += e.Event == Event;
    return n;
  }
  static void Key(int32_t VirtualKey, bool Down) {
    WinSysHeadlessKey(VirtualKey, Down, 0);
    Pump();
  }

  TScrollerEvents Events;

 private:
  // The cast treats every sender as a TQuickScroller, so only that class or classes derived from
  // it may be created through AddScroller.
  void Changed(void* Sender) { Events.push_back({"change", static_cast<TQuickScroller*>(Sender)->Position()}); }
  void Released(void* Sender) { Events.push_back({"release", static_cast<TQuickScroller*>(Sender)->Position()}); }
};
