// Translating a form read from form text: its translatable string properties take their German
// texts; names, font names, theme ids, file names and excluded components keep theirs.

#include <gtest/gtest.h>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationComponents.h"
#include "tests/toolkit/TestComponents.h"

namespace {

TEST(ComponentTranslation, TranslatesPublishedTextsOnly) {
  RegisterTestComponents();
  SetUpTranslation({STERVANE_FORMS_LANG_DIR, "de", {}});
  TTestForm form(nullptr);
  ASSERT_TRUE(ReadFormText(form));
  TComponentTranslation translation;
  translation.Exclude(u"LogoLabel");
  translation.Translate(form);
  SetUpTranslation({"", "en", {}});

  EXPECT_EQ(form.Caption(), u"Stervane (Deutsch)");
  auto& title = static_cast<TTestWidget&>(*form.FindComponent(u"TitleLabel"));
  EXPECT_EQ(title.Caption(), u"Stereobild");
  EXPECT_EQ(title.Hint(), u"Verbreitert oder verengt das Stereobild");
  EXPECT_EQ(title.Name(), u"TitleLabel");
  EXPECT_EQ(title.ThemeID(), u"Title");
  EXPECT_EQ(title.FileName(), u"Logo.png");
  EXPECT_EQ(title.Font()->Name(), "P_SmallBold");
  auto& logo = static_cast<TTestWidget&>(*form.FindComponent(u"LogoLabel"));
  EXPECT_EQ(logo.Caption(), u"Stereo image") << "excluded by name";
}

}  // namespace
