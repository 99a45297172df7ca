// Form text: reading, writing and the round trip over every property kind, references, events,
// the Loaded order and the errors.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/toolkit/FormText.h"
#include "tests/toolkit/TestComponents.h"

namespace {

// Each test starts by registering the test component classes, because the reader makes every
// `object` line's component from its class name and fails with "class ... not found" otherwise.
class FormText : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestComponents(); }
  // Builds a fresh root form with no owner and fills it from the text. The resource name given
  // here, "Test.sfm", is the one every expected error message begins with.
  std::unique_ptr<TTestForm> Read(const std::string& Text) {
    auto form = std::make_unique<TTestForm>(nullptr);
    ReadFormTextFrom(*form, Text, "Test.sfm");
    return form;
  }
};

std::string Wrap(const std::string& Lines) {
  return "object Form1: TTestForm\n" + Lines + "end\n";
}

// Each case is read, written and compared with its expected text. Then the output is read again
// and must write the same, so one pass makes the text stable. Traced cases: hex $7FFFFFFF comes
// back as decimal 2147483647. An integer 3 on a float property comes back as 3.0. A caption split
// with + is joined into one string. Non-ASCII characters come back as # codes (ü as #252).
// ALCLIENT is matched regardless of case and written alClient. Set members are written in a fixed
// order. Each string-list item gets its own line. Hex data is joined and written in uppercase.
TEST_F(FormText, RoundTripKeepsEveryPropertyKind) {
  struct TCase {
    const char* Read;     // property lines inside Form1
    const char* Written;  // what writing gives back
  };
  const TCase cases[] = {
      {"  Left = -12\n", "  Left = -12\n"},
      {"  Left = $7FFFFFFF\n", "  Left = 2147483647\n"},
      {"  Weight = 0.33333334\n", "  Weight = 0.33333334\n"},
      {"  Weight = 3\n", "  Weight = 3.0\n"},
      {"  Ratio = 1.25e-7\n", "  Ratio = 1.25e-07\n"},
      {"  Visible = False\n", "  Visible = False\n"},
      {"  Caption = 'It''s ' +\n    'Caf'#233#13#10'!'\n", "  Caption = 'It''s Caf'#233#13#10'!'\n"},
      {"  Caption = 'Grüße'\n", "  Caption = 'Gr'#252#223'e'\n"},
      {"  ThemeID = 'Dark.Knob'\n", "  ThemeID = 'Dark.Knob'\n"},
      {"  Align = ALCLIENT\n", "  Align = alClient\n"},
      {"  Anchors = [akRight, akLeft]\n", "  Anchors = [akLeft, akRight]\n"},
      {"  Anchors = []\n", "  Anchors = []\n"},
      {"  Lines = (\n    'one'\n    '' 'three')\n", "  Lines = (\n    'one'\n    ''\n    'three')\n"},
      {"  Data = {0001FF\n    7f}\n", "  Data = {\n    0001FF7F}\n"},
      {"  ParentFont = False\n  Font.Name = 'P_Small'\n  Font.Height = 13.5\n",
       "  ParentFont = False\n  Font.Name = 'P_Small'\n  Font.Height = 13.5\n"},
      {"  OnClick = ButtonClick\n", "  OnClick = ButtonClick\n"},
      {"  Partner = Knob\n  object Knob: TTestWidget\n  end\n",
       "  Partner = Knob\n  object Knob: TTestWidget\n  end\n"},
      {"  object Panel: TTestWidget\n    object Inner: TTestWidget\n      Left = 3\n    end\n  end\n",
       "  object Panel: TTestWidget\n    object Inner: TTestWidget\n      Left = 3\n    end\n  end\n"},
  };
  for (const TCase& test : cases) {
    // Tags any failure with the input case, so a failing row can be told apart from the others in
    // the loop.
    SCOPED_TRACE(test.Read);
    auto form = Read(Wrap(test.Read));
    std::string written = WriteFormText(*form);
    EXPECT_EQ(written, Wrap(test.Written));
    // Reading the output back must not change anything further; this catches a writer whose text
    // the reader takes differently.
    auto again = Read(written);
    EXPECT_EQ(WriteFormText(*again), written) << "reading what was written gives the same tree";
  }
}

// The values read here arrive through the property setters. The code #8364 becomes U+20AC, {CAFE}
// becomes two bytes, and the child is parented to the root that owns it.
TEST_F(FormText, ReadsValuesThroughTheWriters) {
  auto form = Read(Wrap(
      "  Caption = 'A'#8364'B'\n  Weight = 0.5\n  Data = {CAFE}\n  OnClick = ButtonClick\n"
      "  object Knob: TTestWidget\n    Left = 7\n    OnClick = ButtonClick\n  end\n"));
  EXPECT_EQ(form->Caption(), u"A\u20ACB");
  EXPECT_EQ(form->Weight(), 0.5f);
  EXPECT_EQ(form->Data(), (TBinaryValue{0xCA, 0xFE}));
  EXPECT_EQ(form->Name(), u"Form1");
  auto* knob = static_cast<TTestWidget*>(form->FindComponent(u"Knob"));
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->Left(), 7);
  EXPECT_EQ(knob->Parent(), form.get());
  // WrittenWhileLoading shows the setters ran while the component was still loading. A
  // ComponentState of 0 afterwards shows the loading state is cleared once reading ends.
  EXPECT_TRUE(knob->WrittenWhileLoading) << "writers run while loading and reading";
  EXPECT_EQ(knob->ComponentState(), 0u);
  int sender = 0;
  // The text names ButtonClick for the knob's event, and the reader bound it to the root form's
  // method. Calling it therefore records the sender on the form, not on the knob.
  knob->OnClick(&sender);
  EXPECT_EQ(form->LastClicked, &sender) << "the event calls the root's method";
}

// Values the writer counts as default, or properties not stored in the current state, are left
// out. Here the changed font Height, a Weight of 1 and Anchors of left and top all produce no
// line, so the knob writes only its object header and end.
TEST_F(FormText, DefaultsAndUnstoredPropertiesAreNotWritten) {
  TTestForm form(nullptr);
  form.SetName(u"Form1");
  auto* knob = new TTestWidget(&form);
  knob->SetName(u"Knob");
  knob->Font()->SetHeight(20);  // stored only when the widget has its own font
  knob->SetWeight(1);
  knob->SetAnchors(taLeft | taTop);
  EXPECT_EQ(WriteFormText(form), Wrap("  object Knob: TTestWidget\n  end\n"));
  // With ParentFont off, the font is stored. Its Name is written although unchanged, and Height 20
  // comes out as 20.0 because it is a float property.
  knob->SetParentFont(false);
  EXPECT_EQ(WriteFormText(form),
            Wrap("  object Knob: TTestWidget\n    ParentFont = False\n    Font.Name = 'P_Normal'\n"
                 "    Font.Height = 20.0\n  end\n"))
      << "a font's name has no default: it is written whenever the font is";
  // A handler bound to a method of a form other than the root being written has no name in this
  // text, so OnClick is left out of the output.
  TTestForm stranger(nullptr);
  knob->OnClick = MakeEvent<&TTestForm::ButtonClick>(&stranger);
  EXPECT_EQ(WriteFormText(form).find("OnClick"), std::string::npos)
      << "only the root's methods can be named";
}

// Registering a global root lets references reach outside the form. "SharedModule.Menu" resolves
// to a component the module owns, and "SharedModule" alone resolves to the module itself. Form1
// refers to Last before Last appears, so references must be resolved only after the whole tree is
// built.
TEST_F(FormText, ResolvesForwardAndCrossModuleReferences) {
  TTestForm module(nullptr);
  module.SetName(u"SharedModule");
  auto* shared = new TTestWidget(&module);
  shared->SetName(u"Menu");
  AddGlobalRoot(&module);
  auto form = std::make_unique<TTestForm>(nullptr);
  ReadFormTextFrom(*form, Wrap("  Partner = Last\n"
                               "  object First: TTestWidget\n    Partner = SharedModule.Menu\n  end\n"
                               "  object Last: TTestWidget\n    Partner = SharedModule\n  end\n"),
                   "Test.sfm");
  auto* first = static_cast<TTestWidget*>(form->FindComponent(u"First"));
  auto* last = static_cast<TTestWidget*>(form->FindComponent(u"Last"));
  EXPECT_EQ(form->Partner(), last) << "a reference forward";
  EXPECT_EQ(first->Partner(), shared) << "a component of another module";
  EXPECT_EQ(last->Partner(), &module) << "another module itself";
  EXPECT_NE(WriteFormText(*form).find("Partner = SharedModule.Menu"), std::string::npos);
  // Deleting the referenced component clears the reference that points to it, so Partner reads
  // nullptr rather than the freed address.
  delete shared;
  EXPECT_EQ(first->Partner(), nullptr) << "the reference goes with the component";
  // The global root list outlives this test, while the module is destroyed at the end of this
  // scope, so the module is removed from the list here.
  RemoveGlobalRoot(&module);
}

// Logs Loaded into one process-wide list, so the components the reader makes take part.
std::vector<std::string> LoadedOrder;
// Every instance, including those the reader makes through the factory below, points its Loaded
// log at the one shared list, so all of them record the order of their Loaded calls.
class TOrderedWidget : public TTestWidget {
 public:
  explicit TOrderedWidget(TComponent* AOwner) : TTestWidget(AOwner) { LoadedLog = &LoadedOrder; }
  // The class info gives the class name, its parent's info and a factory the reader calls with the
  // new component's owner.
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info("TOrderedWidget", &TTestWidget::StaticClassInfo(),
                                 [](TComponent* Owner) -> TComponent* {
                                   return new TOrderedWidget(Owner);
                                 },
                                 {});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// Registering makes "TOrderedWidget" findable by the reader. The expected log shows the root's
// Loaded first, then each created component in creation order: A, its child A1, and then B.
TEST_F(FormText, LoadedRunsInCreationOrderAfterEverythingIsSet) {
  RegisterClass(TOrderedWidget::StaticClassInfo());
  LoadedOrder.clear();
  TTestForm form(nullptr);
  form.LoadedLog = &LoadedOrder;
  ReadFormTextFrom(form, Wrap("  object A: TOrderedWidget\n    object A1: TOrderedWidget\n    end\n  end\n"
                              "  object B: TOrderedWidget\n  end\n"),
                   "Test.sfm");
  EXPECT_EQ(LoadedOrder, (std::vector<std::string>{"Form1", "A", "A1", "B"}));
}

TEST_F(FormText, ErrorsNameResourceLineAndPropertyAndLeaveNothingBuilt) {
  struct TCase {
    const char* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {"  object Knob: TNoSuchWidget\n  end\n", "Test.sfm, line 2, Knob: class TNoSuchWidget not found"},
      {"  object Knob: TTestWidget\n    Colour = 5\n  end\n",
       "Test.sfm, line 3, Knob.Colour: property Colour does not exist"},
      {"  object Knob: TTestWidget\n    Font.Size = 5\n  end\n",
       "Test.sfm, line 3, Knob.Font.Size: property Size does not exist"},
      {"  object Knob: TTestWidget\n  end\n  OnClick = NoSuchClick\n",
       "Test.sfm, line 4, Form1.OnClick: method NoSuchClick not found"},
      {"  OnClick = CountChanged\n", "Test.sfm, line 2, Form1.OnClick: method CountChanged has another type"},
      {"  object Knob: TTestWidget\n    Left = 'ten'\n  end\n",
       "Test.sfm, line 3, Knob.Left: Invalid property value"},
      {"  object Knob: TTestWidget\n    Left = 4294967296\n  end\n",
       "Test.sfm, line 3, Knob.Left: Invalid property value"},
      {"  object Knob: TTestWidget\n    Align = alBottom\n  end\n",
       "Test.sfm, line 3, Knob.Align: Invalid property value"},
      {"  object Knob: TTestWidget\n    Anchors = [akLeft, akSideways]\n  end\n",
       "Test.sfm, line 3, Knob.Anchors: Invalid property value"},
      {"  object Knob: TTestWidget\n    Partner = Nobody\n  end\n",
       "Test.sfm, line 3, Knob.Partner: unresolved reference to Nobody"},
      {"  object Knob: TTestWidget\n  end\n  object Knob: TTestWidget\n  end\n",
       "Test.sfm, line 4, Knob: A component named Knob already exists"},
      {"  object Knob: TTestWidget\n    Caption = 'open\n  end\n", "Test.sfm, line 3: unterminated string"},
      {"  object Knob: TTestWidget\n    Data = {ABC}\n  end\n",
       "Test.sfm, line 3: pairs of hexadecimal digits expected"},
      {"  object Knob: TTestWidget\n", "Test.sfm, line 4: \"end\" expected"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Text);
    // A new root for each case, so components left over by one case could not hide a fault in the
    // next.
    TTestForm form(nullptr);
    try {
      ReadFormTextFrom(form, Wrap(test.Text), "Test.sfm");
      ADD_FAILURE() << "no error";
    } catch (const EFormTextError& error) {
      EXPECT_STREQ(error.what(), test.Message);
    }
    EXPECT_EQ(form.ComponentCount(), 0) << "nothing half built";
    EXPECT_EQ(form.ComponentState(), 0u);
  }
}

// The text lies in a buffer of exactly its length, as a resource does: the reader stops at its
// end.
TEST_F(FormText, ATextEndingInsideBinaryDataFailsAtItsEnd) {
  // The loop copies each literal into a std::string per pass. The text is then placed in a heap
  // buffer of exactly its size, with no terminating null after it. Both an empty and a partial hex
  // block must fail at the text's end with "}" expected, rather than reading past the buffer.
  for (const std::string text : {"object Form1: TTestForm\n  Data = {", "object Form1: TTestForm\n  Data = {AB"}) {
    SCOPED_TRACE(text);
    const auto exact = std::make_unique<char[]>(text.size());
    std::memcpy(exact.get(), text.data(), text.size());
    TTestForm form(nullptr);
    try {
      ReadFormTextFrom(form, std::string_view(exact.get(), text.size()), "Test.sfm");
      ADD_FAILURE() << "no error";
    } catch (const EFormTextError& error) {
      EXPECT_STREQ(error.what(), "Test.sfm, line 2: \"}\" expected");
    }
  }
}

// With no text given, ReadFormText looks up form text compiled in for the object's class, fills
// the object and returns true. A class with no such text makes it return false.
TEST_F(FormText, CompiledInTextIsFoundByClassName) {
  TTestForm form(nullptr);
  ASSERT_TRUE(ReadFormText(form));
  EXPECT_EQ(form.Name(), u"CompiledForm");
  auto* label = static_cast<TTestWidget*>(form.FindComponent(u"TitleLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), u"Stereo image");
  TTestWidget plain(nullptr);
  EXPECT_FALSE(ReadFormText(plain)) << "a class without form text";
}

}  // namespace
