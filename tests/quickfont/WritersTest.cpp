// The property writers: clamping, what counts as a change, and which changes need a new font
// object (dirty) as against only a notification.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "QuickFontTestSupport.h"

namespace {

// NaN tests both clamping and change detection, since NaN never compares equal.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Each case writes once to a fresh default font (height 16, size 12, aspect 1, weight aspect 0, no
// colour). Height drops its sign and is clamped to 1…1000, with NaN stored as 1. Size is in
// points, so Height = |Size| × 4/3: 9 gives 12, and 9000 gives 12000, clamped to 1000. A negative
// or NaN weight aspect is stored as the default 0, so nothing changes. Colour notifies without
// dirtying.
TEST(QuickFontWriters, ClampAndNotifyOnlyOnChange) {
  UsePresets();
  const struct {
    const char* Name;
    std::function<void(TQuickFont&)> Write;
    std::function<float(const TQuickFont&)> Read;
    float Expected;
    bool Notifies, Dirties;
  } cases[] = {
      {"Height -11 stores 11", [](TQuickFont& F) { F.SetHeight(-11); }, &TQuickFont::Height, 11, true, true},
      {"Height 0.5 stores 1", [](TQuickFont& F) { F.SetHeight(0.5f); }, &TQuickFont::Height, 1, true, true},
      {"Height -0.2 stores 1", [](TQuickFont& F) { F.SetHeight(-0.2f); }, &TQuickFont::Height, 1, true, true},
      {"Height 5000 stores 1000", [](TQuickFont& F) { F.SetHeight(5000); }, &TQuickFont::Height, 1000, true, true},
      {"Height NaN stores 1", [](TQuickFont& F) { F.SetHeight(NaN); }, &TQuickFont::Height, 1, true, true},
      {"Height unchanged", [](TQuickFont& F) { F.SetHeight(16); }, &TQuickFont::Height, 16, false, false},
      {"Size 9 gives Height 12", [](TQuickFont& F) { F.SetSize(9); }, &TQuickFont::Height, 12, true, true},
      {"Size -9 gives Height 12", [](TQuickFont& F) { F.SetSize(-9); }, &TQuickFont::Height, 12, true, true},
      {"Size 12 is the default", [](TQuickFont& F) { F.SetSize(12); }, &TQuickFont::Height, 16, false, false},
      {"Size 0.1 gives Height 1", [](TQuickFont& F) { F.SetSize(0.1f); }, &TQuickFont::Height, 1, true, true},
      {"Size 9000 gives Height 1000", [](TQuickFont& F) { F.SetSize(9000); }, &TQuickFont::Height, 1000, true, true},
      {"Aspect", [](TQuickFont& F) { F.SetAspect(0.8f); }, &TQuickFont::Aspect, 0.8f, true, true},
      {"Aspect unchanged", [](TQuickFont& F) { F.SetAspect(1); }, &TQuickFont::Aspect, 1, false, false},
      {"Weight negative", [](TQuickFont& F) { F.SetWeight(-0.2f); }, &TQuickFont::Weight, -0.2f, true, true},
      {"WeightAspect negative stores 0", [](TQuickFont& F) { F.SetWeightAspect(-1); }, &TQuickFont::WeightAspect, 0,
       false, false},
      {"WeightAspect NaN stores 0", [](TQuickFont& F) { F.SetWeightAspect(NaN); }, &TQuickFont::WeightAspect, 0,
       false, false},
      {"WeightAspect 1", [](TQuickFont& F) { F.SetWeightAspect(1); }, &TQuickFont::WeightAspect, 1, true, true},
      {"Italic", [](TQuickFont& F) { F.SetItalic(0.5f); }, &TQuickFont::Italic, 0.5f, true, true},
      {"Sharpness", [](TQuickFont& F) { F.SetSharpness(1.5f); }, &TQuickFont::Sharpness, 1.5f, true, true},
      {"Filter", [](TQuickFont& F) { F.SetFilter(QFF_Glow); },
       [](const TQuickFont& F) { return float(F.Filter()); }, float(QFF_Glow), true, true},
      {"Filter unchanged", [](TQuickFont& F) { F.SetFilter(QFF_Default); },
       [](const TQuickFont& F) { return float(F.Filter()); }, float(QFF_Default), false, false},
      {"Hinting", [](TQuickFont& F) { F.SetHinting(QFH_LCD); },
       [](const TQuickFont& F) { return float(F.Hinting()); }, float(QFH_LCD), true, true},
      {"Color notifies without a new font object", [](TQuickFont& F) { F.SetColor(0x123456); },
       [](const TQuickFont& F) { return float(F.Color()); }, float(0x123456), true, false},
      {"Color unchanged", [](TQuickFont& F) { F.SetColor(QuickFontNoColor); },
       [](const TQuickFont& F) { return float(F.Color()); }, float(QuickFontNoColor), false, false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.Name);
    TQuickFont font;
    // Building the font object clears Dirty, so afterwards Dirty reflects only the write.
    font.FontObject();
    ASSERT_FALSE(font.Dirty());
    // The counter is attached after the build, so only the write is counted.
    TChangeCounter counter(font);
    testCase.Write(font);
    EXPECT_FLOAT_EQ(testCase.Read(font), testCase.Expected);
    EXPECT_EQ(counter.Calls, testCase.Notifies ? 1 : 0);
    if (testCase.Notifies) {
      EXPECT_EQ(counter.LastSender, &font);
    }
    EXPECT_EQ(font.Dirty(), testCase.Dirties);
  }
}

// NaN differs from itself, so writing it twice counts as two changes. No presets are needed for a
// default font.
TEST(QuickFontWriters, NotANumberIsAlwaysAChange) {
  TQuickFont font;
  TChangeCounter counter(font);
  font.SetAspect(NaN);
  font.SetAspect(NaN);
  EXPECT_EQ(counter.Calls, 2);
  EXPECT_TRUE(std::isnan(font.Aspect()));
}

// Size reads back as Height × 3/4: 16 gives 12 and 15 gives 11.25.
TEST(QuickFontWriters, SizeReadsBackInPoints) {
  TQuickFont font;
  EXPECT_FLOAT_EQ(font.Height(), 16);
  EXPECT_FLOAT_EQ(font.Size(), 12);
  font.SetHeight(15);
  EXPECT_FLOAT_EQ(font.Size(), 11.25f);
}

TEST(QuickFontWriters, DefaultsAndTheUnnamedFont) {
  const TQuickFont named;
  const TQuickFont unnamed(TQuickFont::TUnnamed{});
  EXPECT_EQ(named.Name(), "arial");
  EXPECT_EQ(unnamed.Name(), "");
  // Both the named and the unnamed default font must start with the same style and be dirty until
  // a font object is built.
  for (const TQuickFont* font : {&named, &unnamed}) {
    // The file path keeps its default even when the name is emptied.
    EXPECT_TRUE(font->FilePath().ends_with(u"arial.ttf"));
    EXPECT_EQ(font->Color(), QuickFontNoColor);
    EXPECT_EQ(font->Filter(), QFF_Default);
    EXPECT_EQ(font->Hinting(), QFH_Default);
    EXPECT_EQ(font->Descriptor().Reserved, 0u);
    EXPECT_FLOAT_EQ(font->Sharpness(), 1);
    EXPECT_DOUBLE_EQ(font->YSpacing, 1.0);
    EXPECT_DOUBLE_EQ(font->MaxXSpacing, 8.0);
    EXPECT_TRUE(font->Dirty());
  }
}

// CopyStyleFrom copies the name, the file path, the descriptor bytes, the spacings and the
// offsets, but keeps the target's colour. It dirties the target and notifies even when nothing
// differs. CopyFrom also copies the colour, and its single notification brings the count to 3.
TEST(QuickFontCopy, StyleCopiesEverythingButColourAndAlwaysNotifies) {
  UsePresets();
  TQuickFont source;
  source.SetName("P_Tiny");
  source.YOffset = 2;
  source.SetColor(0x00FF00);
  TQuickFont target;
  target.SetColor(0x0000FF);
  // The font object is built first, so the Dirty check afterwards shows the copy's effect.
  target.FontObject();
  TChangeCounter counter(target);
  target.CopyStyleFrom(source);
  EXPECT_EQ(target.Name(), "P_Tiny");
  EXPECT_EQ(target.FilePath(), source.FilePath());
  // memcmp compares the whole descriptor byte by byte, reserved fields included.
  EXPECT_EQ(std::memcmp(&target.Descriptor(), &source.Descriptor(), sizeof(TFontDescriptor)), 0);
  EXPECT_DOUBLE_EQ(target.XSpacing, source.XSpacing);
  EXPECT_DOUBLE_EQ(target.YOffset, 2);
  EXPECT_EQ(target.Color(), 0x0000FFu);
  EXPECT_EQ(counter.Calls, 1);
  EXPECT_TRUE(target.Dirty());

  // Nothing differs now, and it still notifies.
  target.CopyStyleFrom(source);
  EXPECT_EQ(counter.Calls, 2);
  // CopyFrom takes the colour too, without a notification of its own.
  target.CopyFrom(source);
  EXPECT_EQ(target.Color(), 0x00FF00u);
  EXPECT_EQ(counter.Calls, 3);
}

}  // namespace
