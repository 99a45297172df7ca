// The touch engine: batches of touch input on a headless quick window against the DoTouch calls
// each control hears (its contacts, their ids, positions and flags).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "framework/TouchTools.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

using TLines = std::vector<std::string>;

// A touch control that writes one line per DoTouch: "Name count=N id:x:y:flags …", and the
// travel of each contact since its down when asked to.
class TTouchCard : public TQuickGraphicControl {
 public:
  // Touch decides whether the card gets csTouch. P is built with false, so the scene has one
  // control that should hear nothing.
  TTouchCard(TComponent* AOwner, const char* AName, TLines& ALines, bool Touch)
      : TQuickGraphicControl(AOwner), Who(AName), Lines(ALines) {
    if (Touch) SetControlStyle(ControlStyle() | csTouch);
  }
  // The whole line is pushed before the optional throw, so a card that throws still records the
  // delivery that failed.
  void DoTouch() override {
    TTouchEngine& engine = TouchEngine();
    std::string line = Who + " count=" + std::to_string(engine.Count());
    char text[96];
    for (int32_t index = 0; index < engine.Count(); ++index) {
      TTouchContact& contact = engine.Contact(index);
      // Three decimals are printed, which is how fractional hundredths such as 13.450 show in the
      // expected lines.
      std::snprintf(text, sizeof text, " %d:%.3f:%.3f:%08x", contact.Id, contact.X, contact.Y, contact.Flags);
      line += text;
      // This is called on every delivery, yet the travel still measures from the down position.
      // Moving from 120 to 160 screen px reports 40 at 96 PPI.
      contact.StartFromCurrent();
      float dx, dy;
      if (ShowTravel && contact.Displacement(dx, dy)) {
        std::snprintf(text, sizeof text, " travel=%.3f,%.3f", dx, dy);
        line += text;
      }
    }
    Lines.push_back(line);
    // The flag is cleared before throwing, so the redelivery of the same contact goes through
    // normally.
    if (ThrowOnce) {
      ThrowOnce = false;
      throw std::runtime_error("a failing control");
    }
  }
  std::string Who;
  // Refers to the case's vector, which outlives the scene because the scene lives in an inner
  // block of the test loop.
  TLines& Lines;
  bool ShowTravel = false;
  bool ThrowOnce = false;
};

// A quick window at (100, 100) with touch cards K1 at (10, 10) and K2 at (100, 10), and P at
// (200, 10) without csTouch, each 50 x 50. Screen x of K1's left edge: 110.
struct TScene {
  // Every card gets Form as owner and as parent; the destructor deletes only Form.
  explicit TScene(TLines& Lines) {
    Form = new TQuickCustomControl(nullptr);
    Form->SetBounds(100, 100, 300, 200);
    K1 = Place(new TTouchCard(Form, "K1", Lines, true), 10);
    K2 = Place(new TTouchCard(Form, "K2", Lines, true), 100);
    P = Place(new TTouchCard(Form, "P", Lines, false), 200);
    // Creates the form's window now, so the first injected batch has a window to be sent to.
    Form->Handle();
    Application().ProcessMessages();
  }
  // Draining after the delete keeps messages from one case out of the next.
  ~TScene() {
    delete Form;
    Application().ProcessMessages();
  }
  TTouchCard* Place(TTouchCard* Card, int32_t Left) {
    Card->SetBounds(Left, 10, 50, 50);
    Card->SetParent(Form);
    return Card;
  }
  TQuickCustomControl* Form;
  TTouchCard *K1, *K2, *P;
};

// Short names for the flag values that At puts into each input.
constexpr uint32_t Down = WsTOUCHEVENTF_DOWN, Move = WsTOUCHEVENTF_MOVE, Up = WsTOUCHEVENTF_UP;

// One batch, screen positions in hundredths.
void Touch(std::initializer_list<WsTOUCHINPUT> Batch) {
  // ASSERT_TRUE in a void helper returns only from Touch. A rejected batch fails the test, but the
  // case's remaining batches still run.
  ASSERT_TRUE(WinSysHeadlessTouch(Batch.begin(), uint32_t(Batch.size())));
  // Dispatching at once makes each batch's DoTouch lines land in the order the batches were sent.
  Application().ProcessMessages();
}
WsTOUCHINPUT At(uint32_t Id, uint32_t Kind, int32_t X, int32_t Y) {
  WsTOUCHINPUT input{};
  input.id = Id;
  input.flags = Kind;
  input.x = X;
  input.y = Y;
  return input;
}

// Every touch handle a window is sent, to check that each gets closed.
void NoteHandle(void* Context, WsMSG* Message) {
  // The touch handle travels in lParam; only WsWM_TOUCH messages are noted.
  if (Message->message == WsWM_TOUCH)
    static_cast<std::vector<WsHTOUCHINPUT>*>(Context)->push_back(reinterpret_cast<WsHTOUCHINPUT>(Message->lParam));
}

TEST(TouchEngine, DeliversEachControlItsChangedContacts) {
  ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
  struct TCase {
    const char* Name;
    int32_t Ppi;
    std::function<void(TScene&)> Act;
    TLines Expected;
  };
  // Screen hundredths map to card points by dividing by 100 and taking off the form (100) and card
  // offsets. 12000 is x 120, which is 10 inside K1 at 110. 21000 lands 10 inside K2 at 200, and
  // 31000 lands on P at 300.
  const TCase cases[] = {
      {"two fingers on one card come in one call; a third on another card, down last, goes first", 96,
       [](TScene&) {
         Touch({At(1, Down, 12000, 12000)});
         Touch({At(2, Down, 13000, 13000), At(3, Down, 21000, 12000)});
         Touch({At(1, Up, 12000, 12000), At(2, Up, 13000, 13000), At(3, Up, 21000, 12000)});
       },
       {"K1 count=1 1:10.000:10.000:2000001a", "K2 count=1 3:10.000:10.000:2000000a",
        "K1 count=2 1:10.000:10.000:a0000019 2:20.000:20.000:0000000a", "K2 count=1 3:10.000:10.000:20000004",
        "K1 count=2 1:10.000:10.000:20000014 2:20.000:20.000:00000004"}},
      {"a resting finger is silent unless another of its card's fingers moved", 96,
       [](TScene&) {
         Touch({At(1, Down, 12000, 12000), At(2, Down, 13000, 13000), At(3, Down, 21000, 12000)});
         Touch({At(3, Move, 21500, 12000)});
         Touch({At(2, Move, 13000, 13500)});
         Touch({At(1, Up, 12000, 12000), At(2, Up, 13000, 13500), At(3, Up, 21500, 12000)});
       },
       {"K2 count=1 3:10.000:10.000:2000000a", "K1 count=2 1:10.000:10.000:2000001a 2:20.000:20.000:0000000a",
        "K2 count=1 3:15.000:10.000:20000009",
        "K1 count=2 1:10.000:10.000:a0000019 2:20.000:25.000:00000009", "K2 count=1 3:15.000:10.000:20000004",
        "K1 count=2 1:10.000:10.000:20000014 2:20.000:25.000:00000004"}},
      {"an input at 12345 hundredths keeps its fraction", 96,
       [](TScene&) {
         Touch({At(1, Down, 12345, 12000)});
         Touch({At(1, Up, 12345, 12099)});
       },
       {"K1 count=1 1:13.450:10.000:2000001a", "K1 count=1 1:13.450:10.990:20000014"}},
      {"a finger down on a card without csTouch reaches nobody, to its lift", 96,
       [](TScene&) {
         Touch({At(1, Down, 31000, 12000)});
         Touch({At(1, Move, 31500, 12000)});
         Touch({At(1, Up, 31500, 12000)});
       },
       {}},
      {"a card freed under a finger is never called again", 96,
       [](TScene& s) {
         Touch({At(1, Down, 21000, 12000)});
         // K2 is freed while finger 1 is still down on it. Its later move and lift produce no line
         // at all, while finger 2 on K1 is delivered as usual.
         delete s.K2;
         Touch({At(1, Move, 21500, 12000), At(2, Down, 12000, 12000)});
         Touch({At(1, Up, 21500, 12000), At(2, Up, 12000, 12000)});
       },
       {"K2 count=1 1:10.000:10.000:2000001a", "K1 count=1 2:10.000:10.000:2000000a",
        "K1 count=1 2:10.000:10.000:20000004"}},
      {"two inputs of one finger in a batch are delivered one at a time", 96,
       [](TScene&) {
         // One batch holds both the down and the move of finger 1, and the expected lines show two
         // separate calls.
         Touch({At(1, Down, 12000, 12000), At(1, Move, 12500, 12000)});
         Touch({At(1, Up, 12500, 12000)});
       },
       {"K1 count=1 1:10.000:10.000:2000001a", "K1 count=1 1:15.000:10.000:20000019",
        "K1 count=1 1:15.000:10.000:20000014"}},
      {"a batch that cannot be read delivers nothing, and the next one works", 96,
       [](TScene& s) {
         // 987654321 is no handle the backend handed out, so reading this batch fails. The
         // expected lines show only the two batches that follow.
         s.Form->Perform(WsWM_TOUCH, 1, 987654321);
         Touch({At(1, Down, 12000, 12000)});
         Touch({At(1, Up, 12000, 12000)});
       },
       {"K1 count=1 1:10.000:10.000:2000001a", "K1 count=1 1:10.000:10.000:20000014"}},
      {"an exception in DoTouch is swallowed; the undelivered contact comes again first", 96,
       [](TScene& s) {
         // The first delivery throws. The down contact is then delivered again with the move
         // batch, before the move itself.
         s.K1->ThrowOnce = true;
         Touch({At(1, Down, 12000, 12000)});
         Touch({At(1, Move, 12500, 12000)});
         Touch({At(1, Up, 12500, 12000)});
       },
       {"K1 count=1 1:10.000:10.000:2000001a", "K1 count=1 1:10.000:10.000:2000001a",
        "K1 count=1 1:15.000:10.000:20000019", "K1 count=1 1:15.000:10.000:20000014"}},
      {"travel is in unscaled pixels at 96 PPI", 96,
       [](TScene& s) {
         s.K1->ShowTravel = true;
         Touch({At(1, Down, 12000, 12000)});
         // 16000 is x 50 in K1, the card's right edge, and the finger still reports to K1.
         Touch({At(1, Up, 16000, 12000)});
       },
       {"K1 count=1 1:10.000:10.000:2000001a travel=0.000,0.000",
        "K1 count=1 1:50.000:10.000:20000014 travel=40.000,0.000"}},
      {"and at 192 PPI", 192,
       [](TScene& s) {
         s.K1->ShowTravel = true;
         Touch({At(1, Down, 12000, 12000)});
         // The same 40-pixel move at 192 PPI reports 20, so travel is divided by PPI / 96.
         Touch({At(1, Up, 16000, 12000)});
       },
       {"K1 count=1 1:10.000:10.000:2000001a travel=0.000,0.000",
        "K1 count=1 1:50.000:10.000:20000014 travel=20.000,0.000"}},
  };
  ASSERT_NE(MainMetrics, nullptr);
  // SetPPI changes the shared MainMetrics, so this copy is put back after every case.
  const TDispMetrics saved = *MainMetrics;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetPPI(*MainMetrics, c.Ppi, c.Ppi);
    TLines lines;
    std::vector<WsHTOUCHINPUT> handles;
    {
      // The scene lives in this block so that its destructor, with its message drain, runs before
      // the lines are compared.
      TScene scene(lines);
      const WsHHOOK hook = WsSetMessageHook(&NoteHandle, &handles);
      c.Act(scene);
      // Unhooked before the scene is destroyed, so messages sent during teardown are not noted.
      WsUnhookHook(hook);
    }
    EXPECT_EQ(lines, c.Expected);
    // A handle that can still be read after its batch was processed fails here.
    for (const WsHTOUCHINPUT handle : handles) {
      WsTOUCHINPUT input;
      EXPECT_FALSE(WsGetTouchInputInfo(handle, 1, &input, sizeof input)) << "every batch is closed";
    }
    *MainMetrics = saved;
  }
}

}  // namespace
