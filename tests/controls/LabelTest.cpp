// The label: its text flags, sizing to the caption, the extent it paints, and the emboss.

#include <gtest/gtest.h>

#include <memory>

#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_Label.h"
#include "framework/QuickControls.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSys.h"

namespace {

// Builds labels without a parent, sets options, alignment, caption and bounds, and checks what
// they derive from these: the text flags, the quick flags, the rectangle the label grows to with
// its caption and the extent it paints. It also checks which areas are repainted when the extent
// shrinks, that sizing waits while the form is read, and which pixels the painted caption lights
// or darkens. MakeLabel builds every label that is sized or painted here. The tests that only read
// flags construct bare labels. Each test owns its labels and frees them at scope end, so no state
// passes between tests.
constexpr uint32_t Background = 0xFF404040;
// Grey is the colour given to the label; Background is that same grey as Pixel reads it back from
// a painted surface, with the top byte set.
constexpr TColor Grey = 0x404040;

// Bounds is taken as left, top, right, bottom and passed on as left, top, width and height. The
// caption is set last, after the options and alignment it is laid out with.
std::unique_ptr<TQuickLabel> MakeLabel(TQuickLabelOptions Options, TAlignment Alignment, const std::u16string& Caption,
                                       TRect Bounds) {
  auto label = std::make_unique<TQuickLabel>(nullptr);
  label->QuickFont().SetName("P_Normal");
  label->QuickFont().SetColor(0xFFFFFF);
  label->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  label->SetOptions(Options);
  label->SetAlignment(Alignment);
  label->SetCaption(Caption);
  return label;
}

TEST(Label, TextFlagsFollowOptionsAndAlignment) {
  // Vertical upper centring, end ellipsis, transparency, no clicks and no move-up: the option set
  // whose flags the last case checks.
  const TQuickLabelOptions editor = loVCenterUpper | loEndEllipsis | loTransparent | loNoClicks | loNoMoveUp;
  // Each expected value is the base 32768 plus bits from the options, with alignment adding 0, 1
  // or 2. The editor case shows loEndEllipsis adding 64 and loVCenterUpper 32, while transparency,
  // no clicks and no move-up add nothing. loKeepInside adds 33554432 only when right-justified.
  // loHCenter forces the centre bit even under taLeftJustify, and with it loKeepInside adds
  // nothing.
  const struct {
    const char* Name;
    TQuickLabelOptions Options;
    TAlignment Alignment;
    int32_t Flags;
  } cases[] = {
      {"left", 0, taLeftJustify, 32768},
      {"right", 0, taRightJustify, 32769},
      {"centre", 0, taCenter, 32770},
      {"keep inside", loKeepInside, taRightJustify, 32769 + 33554432},
      {"keep inside, centred", loKeepInside, taCenter, 32770},
      {"vertical centre", loVCenter, taLeftJustify, 32768 + 24},
      {"upper centre wins", loVCenter | loVCenterUpper, taLeftJustify, 32768 + 32},
      {"wrap and ellipses", loWordWrap | loEndEllipsis | loPathEllipsis, taLeftJustify, 32768 + 2048 + 64 + 256},
      {"horizontal centre forced", loHCenter | loKeepInside, taLeftJustify, 32770},
      {"the editor's", editor, taLeftJustify, 32768 + 32 + 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TQuickLabel label(nullptr);
    label.SetOptions(c.Options);
    label.SetAlignment(c.Alignment);
    // TextFlags is read with no bounds, caption or font set, so it depends only on options and
    // alignment.
    EXPECT_EQ(label.TextFlags(), c.Flags);
  }
}

TEST(Label, OptionsSetTheQuickFlagsAndHorizontalCentreWins) {
  TQuickLabel label(nullptr);
  // A new label has loAutoSize alone, and it is solid and flicker-free until the options change.
  EXPECT_EQ(label.Options(), loAutoSize);
  EXPECT_TRUE(label.NoFlicker());
  EXPECT_TRUE(label.Solid());
  EXPECT_FALSE(label.Transparent());
  // loTransparent turns Solid off, and loHCenter sets the alignment to centre. The SetAlignment
  // call below shows that loHCenter keeps it there.
  label.SetOptions(loTransparent | loNoClicks | loHCenter);
  EXPECT_TRUE(label.Transparent());
  EXPECT_FALSE(label.Solid());
  EXPECT_EQ(label.Alignment(), taCenter);
  label.SetAlignment(taLeftJustify);
  EXPECT_EQ(label.Alignment(), taCenter);
}

// Both transparent and opaque labels are checked, so the extent does not depend on transparency.
TEST(Label, ExtentWithoutAutoSizeIsTheBoundsOnePixelWider) {
  for (TQuickLabelOptions options : {TQuickLabelOptions(loTransparent), TQuickLabelOptions(0)}) {
    SCOPED_TRACE(options);
    auto label = MakeLabel(options, taLeftJustify, u"Pan", {10, 10, 60, 26});
    // Bounds 10,10 to 60,26 give a 50 × 16 label. The extent runs one column further on each side,
    // from −1 to 51, in the label's own coordinates.
    EXPECT_EQ(label->Extent(), (TRect{-1, 0, 51, 16}));
    EXPECT_EQ(label->GetRect_Outside(), label->Extent());
  }
}

TEST(Label, AutoSizeFollowsTheCaptionAndKeepsTheAlignedEdge) {
  const struct {
    const char* Name;
    TQuickLabelOptions Options;
    TAlignment Alignment;
  } cases[] = {
      {"left, auto size", loAutoSize | loTransparent, taLeftJustify},
      {"right, auto width", loAutoWidth | loTransparent, taRightJustify},
      {"centred, auto size", loAutoSize | loTransparent, taCenter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The 40 × 20 label starts out fitted to a one-letter caption, since the auto-size option is
    // set before SetCaption.
    auto label = MakeLabel(c.Options, c.Alignment, u"A", {100, 10, 140, 30});
    // Auto-sizing measures with the font object, so without it the widths below would say nothing.
    ASSERT_NE(label->QuickFont().FontObject(), nullptr) << "the font is ready";
    const TRect small = label->BoundsRect();
    label->SetCaption(u"A much longer caption");
    const TRect large = label->BoundsRect();
    // The longer caption must widen the label by more than 50 pixels; the top never moves.
    EXPECT_GT(large.Width(), small.Width() + 50);
    EXPECT_EQ(large.Top, small.Top);
    if (c.Alignment == taLeftJustify) {
      EXPECT_EQ(large.Left, small.Left);
    } else if (c.Alignment == taRightJustify) {
      EXPECT_EQ(large.Right, small.Right);
    } else {
      // Comparing Left + Right lets the midpoint drift by one pixel when the width change is odd.
      EXPECT_NEAR(large.Left + large.Right, small.Left + small.Right, 2);
    }
    if (c.Options & loAutoWidth) {
      // The bounds were 20 high, so loAutoWidth changes only the width.
      EXPECT_EQ(large.Height(), 20) << "auto width keeps the height";
    }
    // The extent holds the text: about the bounds, never much more.
    const TRect extent = label->Extent();
    // These three checks keep the extent within a few pixels of the new width, starting at or
    // before the label's column 1.
    EXPECT_LE(extent.Left, 1);
    EXPECT_GE(extent.Right, large.Width() - 1);
    EXPECT_LE(extent.Right - extent.Left, large.Width() + 4);
  }
}

// The extent reaches a pixel beyond the bounds on either side: shrinking the label must repaint
// that column of the old extent too, which the old bounds alone do not cover.
TEST(Label, AChangedExtentInvalidatesTheOldAndTheNew) {
  const auto form = std::make_unique<TQuickCustomControl>(nullptr);
  form->SetBounds(100, 100, 300, 80);
  form->SetQuickFlags(form->QuickFlags() | qcPaintRoot);
  WsShowWindow(form->Handle(), WsSW_SHOWNA);
  const auto label = MakeLabel(loTransparent, taLeftJustify, u"Caption", {20, 20, 120, 36});
  label->SetParent(form.get());
  Application().ProcessMessages();
  WsValidateRect(form->Handle(), nullptr);
  // The label shrinks from 100 to 50 wide in the window that was just marked fully valid, so the
  // update rectangle holds only what this call invalidated.
  label->SetBounds(20, 20, 50, 16);
  // The new extent is again one column wider on each side than the 50-pixel bounds.
  EXPECT_EQ(label->Extent(), (TRect{-1, 0, 51, 16}));
  WsRECT dirty{};
  ASSERT_TRUE(WsGetUpdateRect(form->Handle(), &dirty));
  // The new extent starts at −1, and 20 − 1 = 19 in the form.
  EXPECT_EQ(dirty.left, 19);
  // The old extent's right edge is 100 + 1 in the label, at 20 + 101 = 121 in the form.
  EXPECT_EQ(dirty.right, 20 + 100 + 1) << "the old extent's right column";
  // The label is taken off the form before the form is freed, because the two unique_ptrs would
  // otherwise free them in declaration order.
  label->SetParent(nullptr);
}

TEST(Label, NoSizingWhileTheFormIsRead) {
  auto label = MakeLabel(loAutoSize, taLeftJustify, u"A", {0, 0, 40, 20});
  const int32_t width = label->Width();
  // While reading, SetCaption must not resize: the width stays at its fitted value for "A".
  label->BeginReading();
  label->SetCaption(u"A much longer caption");
  EXPECT_EQ(label->Width(), width);
  label->EndReading();
  // Loaded is called through a TComponent reference. The width catches up only there, not at
  // EndReading.
  static_cast<TComponent&>(*label).Loaded();
  EXPECT_GT(label->Width(), width + 50);
}

// The number of pixels brighter and darker than the background.
std::pair<int, int> LighterAndDarker(const TDIB& Surface) {
  // Channel 1 is compared with 0x40, the grey background's level, so pixels left at the background
  // are counted in neither sum.
  int lighter = 0, darker = 0;
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x) {
      const int32_t g = ChannelOf(Pixel(Surface, x, y), 1);
      lighter += g > 0x40;
      darker += g < 0x40;
    }
  return {lighter, darker};
}

TEST(Label, OnlyShowDisabledEmbossesDisabledLabelsPaintInFull) {
  const struct {
    const char* Name;
    TQuickLabelOptions Options;
    bool Enabled;
    bool Embossed;
  } cases[] = {
      {"enabled", 0, true, false},
      {"disabled", 0, false, false},
      {"show disabled", loShowDisabled, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A 60 × 24 label with the three-letter caption, painted at full size onto a matching surface.
    auto label = MakeLabel(c.Options, taLeftJustify, u"Wag", {0, 0, 60, 24});
    // The label's colour is the grey that LighterAndDarker measures against.
    label->SetColor(Grey);
    label->SetEnabled(c.Enabled);
    // Disabling does not fade the label: the paint alpha stays 256 in every case.
    EXPECT_EQ(label->PaintAlpha(), 256);
    TDIB surface(60, 24);
    // The surface starts black, so an unpainted corner would fail the Background check below.
    FillSurface(surface, 0xFF000000);
    PaintControlTo(*label, surface, 0, 0);
    EXPECT_EQ(Pixel(surface, 59, 23), Background) << "the background fills the bounds";
    const auto [lighter, darker] = LighterAndDarker(surface);
    EXPECT_GT(lighter, 10);
    // loShowDisabled embosses even when the label is enabled. A label that is only disabled,
    // without the option, paints like an enabled one.
    if (c.Embossed) {
      EXPECT_GT(darker, 10) << "the caption is dark over its light copy";
    } else {
      EXPECT_EQ(darker, 0) << "white text only";
    }
  }
}

}  // namespace
