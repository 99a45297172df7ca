// Components: ownership, names, states and free notification.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Utf.h"

namespace {

using TLog = std::vector<std::string>;

// Logs its destruction and the notifications it receives.
class TLoggingComponent : public TComponent {
 public:
  // The name is set in the body, after TComponent(AOwner) has joined the owner, so it is checked
  // against the owner's other names like any rename.
  TLoggingComponent(TComponent* AOwner, const std::u16string& AName, TLog& ALog)
      : TComponent(AOwner), Log(ALog) {
    SetName(AName);
  }
  // Runs before ~TComponent frees what this component owns, which is why "free X" comes before the
  // lines of X's own components.
  ~TLoggingComponent() override { Log.push_back("free " + Utf16ToUtf8(Name())); }
  TComponent* Reference = nullptr;

 protected:
  // Logs "Owner +Name" on insert and "Owner -Name" on remove, as in "A -Other". Clearing Reference
  // on removal keeps it from pointing at a freed component; the base handling still runs
  // afterwards.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    Log.push_back(Utf16ToUtf8(Name()) + (Operation == TOperation::opInsert ? " +" : " -") +
                  Utf16ToUtf8(AComponent->Name()));
    if (Operation == TOperation::opRemove && AComponent == Reference) Reference = nullptr;
    TComponent::Notification(AComponent, Operation);
  }

 private:
  TLog& Log;
};

TEST(Component, OwnerFreesNewestFirstAndPartnersHearOfTheEnd) {
  struct TCase {
    const char* Title;
    // Builds a tree under Root and answers the component to delete.
    TComponent* (*Build)(TLoggingComponent& Root, TLog& Log);
    TLog Expected;
  };
  const TCase cases[] = {
      // A class's own destructor runs before its owned components go, so the dying owner
      // hears nothing: what it owns is going with it.
      {"an owner frees what it owns, newest first, each before its own components",
       [](TLoggingComponent& Root, TLog& Log) -> TComponent* {
         auto* a = new TLoggingComponent(&Root, u"A", Log);
         new TLoggingComponent(a, u"A1", Log);
         new TLoggingComponent(&Root, u"B", Log);
         // Clearing drops the insert lines logged while the tree was built, so only the teardown
         // is compared.
         Log.clear();
         return &Root;
       },
       {"free Root", "free B", "free A", "free A1"}},
      {"a freed partner is forgotten on the other side",
       [](TLoggingComponent& Root, TLog& Log) -> TComponent* {
         auto* a = new TLoggingComponent(&Root, u"A", Log);
         auto* other = new TLoggingComponent(nullptr, u"Other", Log);
         a->Reference = other;
         // Other has no owner and so no other link to A; only this registration makes A hear "A
         // -Other" when Other is freed.
         a->FreeNotification(other);
         Log.clear();
         return other;
       },
       {"free Other", "A -Other"}},
      {"free notification works both ways",
       [](TLoggingComponent& Root, TLog& Log) -> TComponent* {
         auto* a = new TLoggingComponent(&Root, u"A", Log);
         auto* other = new TLoggingComponent(&Root, u"Other", Log);
         // Other asks to hear when A goes. Root hears as well because it owns A, so freeing A logs
         // Other's and Root's remove lines after A's own.
         other->FreeNotification(a);
         Log.clear();
         return a;
       },
       {"free A", "Other -A", "Root -A"}},
      {"a removed free notification is silent",
       [](TLoggingComponent& Root, TLog& Log) -> TComponent* {
         auto* a = new TLoggingComponent(&Root, u"A", Log);
         auto* other = new TLoggingComponent(nullptr, u"Other", Log);
         a->FreeNotification(other);
         // Removing the registration from Other's side is enough for A to hear nothing when Other
         // goes.
         other->RemoveFreeNotification(a);
         Log.clear();
         return other;
       },
       {"free Other"}},
  };
  // Each case builds under a fresh Root, deletes the component Build returns and compares the log
  // with the expected lines in order.
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Title);
    TLog log;
    auto* root = new TLoggingComponent(nullptr, u"Root", log);
    TComponent* victim = test.Build(*root, log);
    delete victim;
    EXPECT_EQ(log, test.Expected);
    // When the victim was not Root, Root still owns what is left and frees it here.
    if (victim != root) delete root;
  }
}

TEST(Component, NamesAreIdentifiersUniquePerOwner) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  first->SetName(u"Knob1");
  auto* second = new TComponent(&owner);
  // KNOB1 differs from Knob1 only in case, so it clashes with the sibling's name.
  EXPECT_THROW(second->SetName(u"KNOB1"), EComponentError) << "names compare without case";
  EXPECT_EQ(second->Name(), u"") << "a refused name leaves the old one";
  // A leading digit, a space and a non-ASCII letter are each refused.
  for (const char16_t* bad : {u"1Knob", u"Knob 1", u"Knöb"}) {
    SCOPED_TRACE(Utf16ToUtf8(bad));
    EXPECT_THROW(second->SetName(bad), EComponentError);
  }
  second->SetName(u"_Knob2");
  EXPECT_EQ(owner.FindComponent(u"knob1"), first);
  EXPECT_EQ(owner.FindComponent(u"_KNOB2"), second);
  first->SetName(u"knob1");
  EXPECT_EQ(first->Name(), u"knob1") << "renaming to another case of its own name";

  TComponent stranger(nullptr);
  stranger.SetName(u"knob1");
  // The clash is checked on insertion as well as on renaming; a refused insert leaves the
  // component without an owner.
  EXPECT_THROW(owner.InsertComponent(&stranger), EComponentError);
  EXPECT_EQ(stranger.Owner(), nullptr);
  second->SetTag(-7);
  EXPECT_EQ(second->Tag(), -7);
}

TEST(Component, InsertMovesBetweenOwners) {
  TComponent left(nullptr), right(nullptr);
  auto* moving = new TComponent(&left);
  // Inserting into a new owner takes the component out of its old owner's list.
  right.InsertComponent(moving);
  EXPECT_EQ(moving->Owner(), &right);
  EXPECT_EQ(left.ComponentCount(), 0);
  ASSERT_EQ(right.ComponentCount(), 1);
  EXPECT_EQ(right.Components(0), moving);
}

TEST(Component, StatesAndLoaded) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  owner.SetDesigning(true);
  EXPECT_TRUE(child->InState(csDesigning)) << "designing reaches what the owner owns";
  // BeginReading sets both loading and reading; EndReading clears only reading, and Loaded then
  // clears loading.
  child->BeginReading();
  EXPECT_EQ(child->ComponentState() & (csLoading | csReading), csLoading | csReading);
  child->EndReading();
  EXPECT_TRUE(child->InState(csLoading));
  EXPECT_FALSE(child->InState(csReading));
  child->Loaded();
  EXPECT_FALSE(child->InState(csLoading));
}

struct TReceiver {
  int Calls = 0;
  void *LastSender = nullptr;
  void Changed(void* Sender) {
    ++Calls;
    LastSender = Sender;
  }
  void Other(void*) {}
};

TEST(Component, EventsAreComparableDelegates) {
  TReceiver receiver, another;
  // The method is a template argument bound to an object, so two events are equal only when both
  // the object and the method match.
  TNotifyEvent event = MakeEvent<&TReceiver::Changed>(&receiver);
  EXPECT_EQ(event, MakeEvent<&TReceiver::Changed>(&receiver));
  EXPECT_NE(event, MakeEvent<&TReceiver::Changed>(&another));
  EXPECT_NE(event, MakeEvent<&TReceiver::Other>(&receiver));
  int sender = 0;
  event(&sender);
  EXPECT_EQ(receiver.Calls, 1);
  EXPECT_EQ(receiver.LastSender, &sender);
  TNotifyEvent none;
  EXPECT_FALSE(none);
  none(&sender);  // an empty event calls nothing
}

}  // namespace
