// What form text sees of the value controls: which class publishes which part of the value
// model, the stored rules that leave out what follows from other properties, and the values
// that come back from a written text.

#include "ValueControlsTestSupport.h"

#include "platform/toolkit/FormText.h"

namespace {

class ControlsFormTextTest : public ValueControlTest {
 protected:
  // The lines of the written form text that set Property of the component Name.
  std::string Written(const std::string& Name, const std::string& Property) const {
    const std::string text = WriteFormText(*Form);
    const size_t object = text.find("object " + Name + ":");
    if (object == std::string::npos) return "no object";
    // The block ends at the next two-space "end", and property lines must start four spaces in, so
    // properties of objects nested deeper are not matched. "no object" means the component is not
    // in the text; "" means the property is not written.
    const size_t end = text.find("\n  end", object);
    const std::string part = text.substr(object, end - object);
    const std::string start = "\n    " + Property + " = ";
    const size_t line = part.find(start);
    if (line == std::string::npos) return "";
    // For a line "    Max = 2" the value is "2", taken up to the end of the line.
    const size_t value = line + start.size();
    return part.substr(value, part.find('\n', value) - value);
  }
};

TEST_F(ControlsFormTextTest, EachClassPublishesItsPartOfTheValueModel) {
  struct TCase {
    const TClassInfo& Class;
    const char* Property;
    bool Published;
  };
  const TCase cases[] = {
      {TVectorWheel::StaticClassInfo(), "Min", true},
      {TVectorWheel::StaticClassInfo(), "Max", true},
      {TVectorWheel::StaticClassInfo(), "OnRelease", true},
      {TVectorWheel::StaticClassInfo(), "TagEx", true},
      {TVectorWheel::StaticClassInfo(), "FXWhen", true},
      {TVectorWheel::StaticClassInfo(), "FXBlink", true},
      {TCustomWheel::StaticClassInfo(), "FXWhen", false},
      {TCustomWheel::StaticClassInfo(), "FXBlink", false},
      {TCustomWheel::StaticClassInfo(), "OnChange", true},
      {TNoPaintSelector::StaticClassInfo(), "Min", false},
      {TNoPaintSelector::StaticClassInfo(), "OnRelease", false},
      {TNoPaintSelector::StaticClassInfo(), "Max", true},
      {TNoPaintSelector::StaticClassInfo(), "Value", true},
      {TNoPaintSelector::StaticClassInfo(), "DefaultValue", true},
      {TNoPaintSelector::StaticClassInfo(), "OnChange", true},
      {TNoPaintSelector::StaticClassInfo(), "Hints", true},
      {TNoPaintSelector::StaticClassInfo(), "OnPaint", true},
      {TNoPaintSelector::StaticClassInfo(), "TagEx", true},
      {TNoPaintSelector::StaticClassInfo(), "HighVisibility", true},
      {TPaintBoxSelector::StaticClassInfo(), "Min", false},
      {TPaintBoxSelector::StaticClassInfo(), "OnPaintCell", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class.ClassName() + "." + c.Property);
    EXPECT_EQ(c.Class.FindProperty(c.Property) != nullptr, c.Published);
  }
  // The selector's own OnPaint hides the one it inherits: one property of the name.
  int paints = 0;
  // The count runs over every property the class info yields and expects OnPaint exactly once.
  TPaintBoxSelector::StaticClassInfo().ForEachProperty([&](const TPropertyInfo& P) { paints += P.Name == "OnPaint"; });
  EXPECT_EQ(paints, 1);
}

TEST_F(ControlsFormTextTest, WhatFollowsFromOtherPropertiesIsNotWritten) {
  auto* cells = Add<TPaintBoxSelector>(u"Cells", 10, 10, 60, 20);
  cells->SetNumRows(1);
  // Max 2 with one row means three columns, and without seNoAutoMax that Max is left out of the
  // text.
  EXPECT_EQ(cells->Max(), 2);
  EXPECT_EQ(Written("Cells", "Max"), "") << "Max follows from the grid";
  cells->SetOptions(seNoAutoMax);
  EXPECT_EQ(Written("Cells", "Max"), "2");
  EXPECT_EQ(Written("Cells", "Min"), "");

  TVectorWheel* knob = AddKnob(TKnob::Pan);
  knob->SetRailColor(0x3060A0);
  // Colours are written in decimal: 0x3060A0 is 3170464.
  EXPECT_EQ(Written("Pan", "RailColor"), "3170464");
  knob->SetVectorOptions(vwAutoRailColor);
  EXPECT_EQ(Written("Pan", "RailColor"), "") << "an automatic rail colour comes from the parent";
  knob->SetColor(0x102030);
  EXPECT_EQ(Written("Pan", "Color"), "") << "the knob's colour is kept as its three colours";
  // SetColor's 0x102030 comes out as CapColor, which is 1056816 in decimal.
  EXPECT_EQ(Written("Pan", "CapColor"), "1056816");
}

TEST_F(ControlsFormTextTest, TagExHintsAndTheSelectorsMaxReadBack) {
  for (const TClassInfo* info : {&TPaintBoxSelector::StaticClassInfo(), &TVectorWheel::StaticClassInfo()})
    RegisterClass(*info);
  auto* cells = Add<TPaintBoxSelector>(u"Cells", 10, 10, 60, 20);
  cells->SetOptions(seNoAutoMax);
  cells->SetNumRows(1);
  // Max 5 lies beyond the three cells, so only seNoAutoMax lets it and Value 4 stand, and both
  // must come back from the text.
  cells->SetMax(5);
  cells->SetValue(4);
  cells->TagEx = -7;
  cells->Hints = {u"Left", u"Both", u"Right"};
  TVectorWheel* knob = AddKnob(TKnob::Pan);
  // 2^40 does not fit in 32 bits, so the read must keep TagEx at full intptr_t width, while -7
  // checks the sign.
  knob->TagEx = intptr_t{1} << 40;
  knob->SetFXBlink(FX_BlinkOnOver);
  const std::string written = WriteFormText(*Form);

  TQuickCustomControl second(nullptr);
  // second takes Form's name, and the last check compares its whole written text with the first,
  // byte for byte.
  second.SetName(Form->Name());
  ReadFormTextFrom(second, written, "written");
  auto* readCells = dynamic_cast<TPaintBoxSelector*>(second.FindComponent(u"Cells"));
  auto* readKnob = dynamic_cast<TVectorWheel*>(second.FindComponent(u"Pan"));
  ASSERT_NE(readCells, nullptr);
  ASSERT_NE(readKnob, nullptr);
  EXPECT_EQ(readCells->Max(), 5);
  EXPECT_EQ(readCells->Value(), 4);
  EXPECT_EQ(readCells->TagEx, -7);
  EXPECT_EQ(readCells->Hints, (std::vector<std::u16string>{u"Left", u"Both", u"Right"}));
  EXPECT_EQ(readKnob->TagEx, intptr_t{1} << 40);
  EXPECT_EQ(readKnob->FXBlink(), FX_BlinkOnOver);
  EXPECT_EQ(WriteFormText(second), written);
}

}  // namespace
