// Controls without windows: alignment, anchors, scaling, following the parent, and control trees
// in form text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/GraphicControl.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/WinControl.h"

namespace {

// Prints "(Left, Top, Right, Bottom)", so a failed comparison shows all four sides of both
// rectangles: {0, 20, 200, 30} gives "(0, 20, 200, 30)".
std::string Describe(const TRect& R) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal put before a
  // temporary string.
  std::string text;
  for (int side : {R.Left, R.Top, R.Right, R.Bottom}) {
    text += text.empty() ? "(" : ", ";
    text += std::to_string(side);
  }
  return text + ")";
}

// Every case aligns its children inside a 200 × 100 parent and checks each child's bounds in the
// order the children were made.
TEST(Control, AlignsByKindWithMarginsAndPadding) {
  struct TChild {
    TAlign Align;
    int32_t Top, Width, Height;
    bool Visible;
    TRect Expected;
  };
  struct TCase {
    const char* Title;
    TRect Padding;  // left, top, right, bottom
    TRect Margins;  // the same for every child; AlignWithMargins when WithMargins
    bool WithMargins;
    std::vector<TChild> Children;
  };
  // Heights count for the top and bottom children, widths for the left and right children, and the
  // client child takes what is left.
  const std::vector<TChild> fiveKinds = {
      {alTop, 0, 0, 20, true, {}},   {alBottom, 0, 0, 10, true, {}}, {alLeft, 0, 30, 0, true, {}},
      {alRight, 0, 40, 0, true, {}}, {alClient, 0, 0, 0, true, {}}};
  // Copies the five kinds and gives each its expected bounds, in the same order as fiveKinds.
  auto expect = [&](std::vector<TRect> Bounds) {
    std::vector<TChild> children = fiveKinds;
    for (size_t index = 0; index < children.size(); ++index) children[index].Expected = Bounds[index];
    return children;
  };
  // In "every kind" the margins are ignored because WithMargins is false. Top takes rows 0 to 20
  // and bottom rows 90 to 100. Between them, left takes columns 0 to 30 and right 160 to 200, so
  // the client child gets (30, 20, 160, 90). In "with margins" the top child sits at (2, 3, 196,
  // 23) and uses the rows down to 28 with its bottom margin, so the left child starts at 28 + 3 =
  // 31.
  const TCase cases[] = {
      {"every kind", {}, {2, 3, 4, 5}, false,
       expect({{0, 0, 200, 20}, {0, 90, 200, 100}, {0, 20, 30, 90}, {160, 20, 200, 90},
               {30, 20, 160, 90}})},
      {"inside the padding", {5, 6, 7, 8}, {}, false,
       expect({{5, 6, 193, 26}, {5, 82, 193, 92}, {5, 26, 35, 82}, {153, 26, 193, 82},
               {35, 26, 153, 82}})},
      {"with margins", {}, {2, 3, 4, 5}, true,
       expect({{2, 3, 196, 23}, {2, 85, 196, 95}, {2, 31, 32, 77}, {156, 31, 196, 77},
               {38, 31, 150, 77}})},
      {"margins and padding", {5, 6, 7, 8}, {2, 3, 4, 5}, true,
       expect({{7, 9, 189, 29}, {7, 77, 189, 87}, {7, 37, 37, 69}, {149, 37, 189, 69},
               {43, 37, 143, 69}})},
      {"two tops keep their order by position", {}, {}, false,
       {{alTop, 50, 0, 10, true, {0, 20, 200, 30}}, {alTop, 0, 0, 20, true, {0, 0, 200, 20}}}},
      {"a hidden child takes no room", {}, {}, false,
       {{alTop, 0, 0, 20, false, {0, 0, 0, 20}}, {alClient, 0, 0, 0, true, {0, 0, 200, 100}}}},
      {"no room left gives empty sizes", {}, {}, false,
       {{alLeft, 0, 250, 0, true, {0, 0, 250, 100}}, {alClient, 0, 0, 0, true, {250, 0, 250, 100}}}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Title);
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    parent.Padding()->SetBounds(test.Padding.Left, test.Padding.Top, test.Padding.Right,
                                test.Padding.Bottom);
    std::vector<TControl*> children;
    // As when a form loads: the children are all there before the first alignment.
    parent.DisableAlign();
    for (const TChild& wanted : test.Children) {
      auto* child = new TGraphicControl(&parent);
      // Top is the only position given. For two top-aligned children it decides their order, so
      // the child at 50 ends up below the one at 0, at (0, 20, 200, 30).
      child->SetBounds(0, wanted.Top, wanted.Width, wanted.Height);
      // A hidden child keeps its own bounds, (0, 0, 0, 20), and takes no room, so the client child
      // fills the whole 200 × 100.
      child->SetVisible(wanted.Visible);
      child->Margins()->SetBounds(test.Margins.Left, test.Margins.Top, test.Margins.Right,
                                  test.Margins.Bottom);
      child->SetAlignWithMargins(test.WithMargins);
      child->SetParent(&parent);
      // A left child 250 wide keeps its width beyond the parent's 200, so the client child starts
      // at 250 with zero width.
      child->SetAlign(wanted.Align);
      children.push_back(child);
    }
    // Alignment runs once it is enabled again; the checks below read the bounds it left.
    parent.EnableAlign();
    for (size_t index = 0; index < children.size(); ++index) {
      SCOPED_TRACE("child " + std::to_string(index));
      EXPECT_EQ(Describe(children[index]->BoundsRect()), Describe(test.Children[index].Expected));
    }
  }
}

TEST(Control, AnchorsFollowTheParentsSize) {
  struct TCase {
    TAnchors Anchors;
    TRect Expected;  // after the parent grows by (20, 10) from 100 x 50
  };
  // Right and bottom anchors move the child by the whole growth of 20 and 10. Left and right
  // together stretch it instead. With no anchors it moves by half the growth, 10 and 5, to (20,
  // 15, 40, 35).
  const TCase cases[] = {
      {akLeft | akTop, {10, 10, 30, 30}},
      {akRight | akBottom, {30, 20, 50, 40}},
      {akLeft | akRight | akTop | akBottom, {10, 10, 50, 40}},
      {0, {20, 15, 40, 35}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Anchors);
    TWinControl parent(nullptr);
    parent.SetBounds(0, 0, 100, 50);
    auto* child = new TGraphicControl(&parent);
    child->SetParent(&parent);
    child->SetBounds(10, 10, 20, 20);
    child->SetAnchors(test.Anchors);
    // The growth the anchors react to: 20 wider and 10 taller than the 100 × 50 the child was
    // placed in.
    parent.SetBounds(0, 0, 120, 60);
    EXPECT_EQ(Describe(child->BoundsRect()), Describe(test.Expected));
  }
}

TEST(Control, ChangeScaleRoundsHalfAwayFromZero) {
  struct TCase {
    TRect Bounds;  // left, top, width, height
    int32_t M, D;
    TRect Expected;  // left, top, width, height
    int32_t FontHeight;
    int32_t Margin;  // every side, from 3
  };
  // Width and height are scaled as edges, not as sizes. In the first case the right edge 35
  // becomes 52.5 → 53, so the width is 53 − 15 = 38. The font height -11 and the margin 3 are
  // scaled with the same rounding: 3 × 3/2 = 4.5 → 5.
  const TCase cases[] = {
      {{10, 10, 25, 15}, 3, 2, {15, 15, 38, 23}, -17, 5},   // 52.5 → 53, 37.5 → 38, -16.5 → -17
      {{-5, -3, 5, 3}, 3, 2, {-8, -5, 8, 5}, -17, 5},       // -7.5 → -8, -4.5 → -5
      {{7, 9, 11, 13}, 1, 1, {7, 9, 11, 13}, -11, 3},
      {{100, 50, 41, 21}, 2, 3, {67, 33, 27, 14}, -7, 2},   // 141 × 2/3 = 94 → width 27
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(Describe(test.Bounds) + " × " + std::to_string(test.M) + "/" + std::to_string(test.D));
    TGraphicControl control(nullptr);
    control.SetBounds(test.Bounds.Left, test.Bounds.Top, test.Bounds.Right, test.Bounds.Bottom);
    // SetParentFont(false) makes the font the control's own, and ChangeScale scales it along with
    // the bounds.
    control.SetParentFont(false);
    control.ChangeScale(test.M, test.D);
    EXPECT_EQ(Describe({control.Left(), control.Top(), control.Width(), control.Height()}),
              Describe(test.Expected));
    EXPECT_EQ(control.Font()->Height(), test.FontHeight);
    EXPECT_EQ(control.Margins()->Left(), test.Margin);
  }
}

TEST(Control, ChangeScaleOfAParentScalesChildrenAndPaddingButNotFollowedFonts) {
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 100, 60);
  parent.Padding()->SetBounds(1, 1, 1, 1);
  auto* child = new TGraphicControl(&parent);
  child->SetParent(&parent);
  child->SetBounds(10, 20, 30, 10);
  parent.ChangeScale(2, 1);
  // Left 10 and top 20 double to 20 and 40, and width 30 and height 10 double to 60 and 20, giving
  // right 80 and bottom 60.
  EXPECT_EQ(Describe(child->BoundsRect()), Describe({20, 40, 80, 60}));
  EXPECT_EQ(parent.Width(), 200);
  EXPECT_EQ(parent.Padding()->Left(), 2);
  EXPECT_EQ(parent.Font()->Height(), -11) << "the parent has the default font and follows none";
  EXPECT_TRUE(child->ParentFont()) << "scaling does not break following";
}

TEST(Control, ColourFontAndHintFollowTheParentUntilSet) {
  TWinControl parent(nullptr);
  parent.SetColor(0x123456);
  parent.SetShowHint(true);
  auto* child = new TGraphicControl(&parent);
  // ParentColor is set before the child joins, so the parent's colour is taken up on SetParent.
  child->SetParentColor(true);
  child->SetParent(&parent);
  EXPECT_EQ(child->Color(), 0x123456u);
  EXPECT_TRUE(child->ShowHint());
  parent.Font()->SetName("Liberation Sans");
  parent.SetColor(0x654321);
  EXPECT_EQ(child->Font()->Name(), "Liberation Sans");
  EXPECT_EQ(child->Color(), 0x654321u);
  EXPECT_TRUE(child->ParentFont());

  child->Font()->SetHeight(-20);
  EXPECT_FALSE(child->ParentFont()) << "a font of its own";
  child->SetColor(0xFF);
  EXPECT_FALSE(child->ParentColor());
  parent.Font()->SetName("Open Sans");
  parent.SetColor(0x111111);
  EXPECT_EQ(child->Font()->Name(), "Liberation Sans");
  EXPECT_EQ(child->Color(), 0xFFu);
  // Following again takes the parent's whole font: its name and the default height -11, not the
  // -20 set on the child.
  child->SetParentFont(true);
  EXPECT_EQ(child->Font()->Name(), "Open Sans");
  EXPECT_EQ(child->Font()->Height(), -11);
}

TEST(Control, OpacityOutsideAndBackColour) {
  TWinControl parent(nullptr);
  auto* child = new TGraphicControl(&parent);
  child->SetBounds(0, 0, 20, 10);
  EXPECT_TRUE(child->GetRect_Opacity().IsEmpty()) << "not opaque by style";
  // With csOpaque the whole 20 × 10 bounds count both as opaque and as the outside.
  child->SetControlStyle(child->ControlStyle() | csOpaque);
  EXPECT_EQ(child->GetRect_Opacity(), Rect(0, 0, 20, 10));
  EXPECT_EQ(child->GetRect_Outside(), Rect(0, 0, 20, 10));
  EXPECT_EQ(child->GetBackColor(), 0xFF000000u) << "no parent: none asked";
  child->SetParent(&parent);
  EXPECT_EQ(parent.GetBackColor(), 0xFF000000u);
  // The base clip region is one rectangle reaching the child's right edge at 20; the test deletes
  // the region after use.
  WsHRGN region = child->GetRgn_BaseClip();
  WsRECT box;
  EXPECT_EQ(WsGetRgnBox(region, &box), WsSIMPLEREGION);
  EXPECT_EQ(box.right, 20);
  WsDeleteRgn(region);
}

TEST(Control, ContentExtentUnitesVisibleScrollingChildren) {
  TWinControl parent(nullptr);
  EXPECT_EQ(parent.ContentExtent(), Rect(MaxInt, MaxInt, 0, 0)) << "no children";
  auto* a = new TGraphicControl(&parent);
  a->SetParent(&parent);
  a->SetBounds(10, 5, 10, 10);
  auto* b = new TGraphicControl(&parent);
  b->SetParent(&parent);
  b->SetBounds(-4, 30, 2, 2);
  // The union of a's (10, 5)–(20, 15) and b's (-4, 30)–(-2, 32) gives (-4, 5, 20, 32).
  EXPECT_EQ(parent.ContentExtent(), Rect(-4, 5, 20, 32));
  a->Hide();
  b->Hide();
  EXPECT_EQ(parent.ContentExtent(), Rect(MaxInt, MaxInt, 0, 0)) << "hidden children";
}

TEST(Control, ControlTreesRoundTripThroughFormText) {
  // Registered so the reader can create the classes that the text names.
  RegisterClass(TWinControl::StaticClassInfo());
  RegisterClass(TPopupMenu::StaticClassInfo());
  RegisterClass(TMenuItem::StaticClassInfo());
  const std::string text =
      "object Panel: TWinControl\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  Padding.Left = 4\n"
      "  object Menu: TPopupMenu\n"
      "    object CopyItem: TMenuItem\n"
      "      Caption = 'Copy'\n"
      "    end\n"
      "    object MoreItem: TMenuItem\n"
      "      Caption = 'More'\n"
      "      object DeepItem: TMenuItem\n"
      "        Checked = True\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "  object Inner: TWinControl\n"
      "    Width = 50\n"
      "    Height = 40\n"
      "    Align = alClient\n"
      "    AlignWithMargins = True\n"
      "    Margins.Left = 8\n"
      "    Anchors = [akLeft, akBottom]\n"
      "    Color = 65280\n"
      "    ParentFont = False\n"
      "    Font.Name = 'Open Sans'\n"
      "    Hint = 'Inner panel'\n"
      "    PopupMenu = Menu\n"
      "  end\n"
      "end\n";
  TWinControl panel(nullptr);
  ReadFormTextFrom(panel, text, "Panel.sfm");
  auto* inner = static_cast<TWinControl*>(panel.FindComponent(u"Inner"));
  auto* menu = static_cast<TPopupMenu*>(panel.FindComponent(u"Menu"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Parent(), &panel);
  EXPECT_EQ(inner->PopupMenu(), menu);
  // Client alignment fills the 300 × 200 panel. The panel's left padding 4 plus the margin 8 gives
  // 12; the other sides keep the default margin 3, so the result is (12, 3, 297, 197).
  EXPECT_EQ(Describe(inner->BoundsRect()), Describe({12, 3, 297, 197})) << "aligned after loading";
  ASSERT_EQ(menu->Items()->Count(), 2);
  // Items(1) is MoreItem, and its only item is DeepItem: the nesting in the text survives reading.
  EXPECT_EQ(menu->Items()->Items(1)->Items(0)->Name(), u"DeepItem");

  std::string written = WriteFormText(panel);
  TWinControl again(nullptr);
  ReadFormTextFrom(again, written, "Panel.sfm");
  // Writing, reading back and writing again must give the same text, so the round trip neither
  // loses nor adds a property.
  EXPECT_EQ(WriteFormText(again), written);
  EXPECT_NE(written.find("Margins.Left = 8"), std::string::npos);
  EXPECT_EQ(written.find("Margins.Top"), std::string::npos) << "3 is the default";
  delete menu;
  EXPECT_EQ(inner->PopupMenu(), nullptr) << "the reference goes with the menu";
}

}  // namespace
