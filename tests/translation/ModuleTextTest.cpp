// Names, value texts and typed-in values through the built module, as a host sees them: GetText
// into a buffer and request 51 with its packed record, in English and in the host's language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "tests/translation/HostTranslators.h"

namespace {

const std::string ModulePath = std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so";

// Parameter indices 0 to 5 in the module's order; 6 and -1 are used below as indices of no
// parameter.
enum : int32_t { Pan, Volume, Separation, Phase, Position, Inversion };

// Loads the module once per test and builds host and instance through Start. Members are destroyed
// in reverse order, so the instance goes before its host, the host before the translator it points
// at, and the module last.
class ModuleText : public ::testing::Test {
 protected:
  // A fresh instance for a host with Translator (none: the module's own catalogue, here English).
  void Start(TFunctionTranslator::TFunction Translator = {}) {
    // Drops the old instance first, while the host and translator it uses still exist.
    Plug.reset();
    // An empty function leaves HostTranslator null, which makes options.Translator null a few
    // lines down.
    HostTranslator = Translator ? std::make_unique<TFunctionTranslator>(std::move(Translator)) : nullptr;
    TStandInHost::TOptions options;
    options.LanguageFolder = std::string(STERVANE_DIST_DIR) + "/Shared/Lang";
    options.Translator = HostTranslator ? HostTranslator->Object() : nullptr;
    Host = std::make_unique<TStandInHost>(options);
    Plug = std::make_unique<TPlugInstance>(Module, *Host, 3);
  }
  void SetUp() override { Start(); }

  // GetText into a buffer filled with 'x': what was written, or none when nothing was.
  std::optional<std::string> Text(int32_t Kind, int32_t Index, int32_t Value) {
    // Prefilled with 'x': a first byte still 'x' means nothing was written, while an empty text
    // puts a NUL there.
    std::vector<char> buffer(256, 'x');
    Plug->Object()->Ops->GetText(Plug->Object(), Kind, Index, Value, buffer.data());
    if (buffer[0] == 'x') return std::nullopt;
    // The string is built up to the first NUL, so that NUL must lie inside the 256 bytes.
    EXPECT_NE(std::find(buffer.begin(), buffer.end(), 0), buffer.end()) << "no terminating NUL";
    return std::string(buffer.data());
  }
  // Request 51 with the record at an odd address, as a packed record may lie; the result field
  // starts at 99 and must stay so when the text is rejected.
  std::optional<double> TypeIn(int32_t Index, const char* TypedText) {
    // 21 bytes with the record one byte in: the index at offset 0, the text pointer's 8 bytes at 4
    // and the double result at 12 all land misaligned, so every field goes in and out through
    // memcpy.
    uint8_t bytes[1 + 20];
    uint8_t* record = bytes + 1;
    const double untouched = 99;
    std::memcpy(record, &Index, 4);
    std::memcpy(record + 4, &TypedText, 8);
    std::memcpy(record + 12, &untouched, 8);
    // The record's address travels as the request's integer argument; 0 means rejected, and the
    // result is read back from offset 12 in either case.
    const intptr_t accepted = Plug->Request(PR_TextToValue, 0, reinterpret_cast<intptr_t>(record));
    double result;
    std::memcpy(&result, record + 12, 8);
    if (!accepted) {
      EXPECT_EQ(result, untouched) << "a rejected text leaves the result alone";
      return std::nullopt;
    }
    // An accepted text must answer exactly 1, not just any nonzero value.
    EXPECT_EQ(accepted, 1);
    return result;
  }

  TPlugModule Module{ModulePath};
  std::unique_ptr<TFunctionTranslator> HostTranslator;
  std::unique_ptr<TStandInHost> Host;
  std::unique_ptr<TPlugInstance> Plug;
};

struct TTextCase {
  int32_t Index;
  int32_t Value;
  const char* Expected;
};

TEST_F(ModuleText, ValueTextsInEnglish) {
  // Volume shows value*100/320: 256 gives 80%, 8 gives 2.5, shown as 3%. Pan measures against 128
  // (-64 is 50% left), separation against 96 (48 is 50% merged, negatives separate), and phase
  // reaches 15.3ms at 256 and its 500.0ms limit at 512, which 100000 does not pass. Position shows
  // PRE up to 0 and POST from 1; inversion NONE up to 0, LEFT at 1, RIGHT from 2.
  const TTextCase cases[] = {
      {Pan, 0, "Centered"},          {Pan, -64, "50% left"},        {Pan, 1, "1% right"},
      {Pan, 16, "12% right"},        {Pan, 48, "38% right"},        {Pan, -128, "100% left"},
      {Volume, 256, "80%"},          {Volume, 0, "0%"},             {Volume, 320, "100%"},
      {Volume, 8, "3%"},             {Volume, 24, "8%"},            {Volume, -1, "0%"},
      {Volume, 2147483647, "6.710886E+08%"},
      {Separation, 0, "Original"},   {Separation, 48, "50% merged"}, {Separation, -48, "50% separated"},
      {Separation, 12, "13% merged"}, {Separation, -96, "100% separated"},
      {Phase, 256, "15.3ms right"},  {Phase, 0, "0.0ms right"},     {Phase, -256, "15.3ms left"},
      {Phase, 512, "500.0ms right"}, {Phase, -512, "500.0ms left"}, {Phase, 1, "0.0ms right"},
      {Phase, 100000, "500.0ms right"},
      {Position, 0, "PRE"},          {Position, 1, "POST"},         {Position, -3, "PRE"},
      {Position, 9, "POST"},         {Inversion, 0, "NONE"},        {Inversion, 1, "LEFT"},
      {Inversion, 2, "RIGHT"},       {Inversion, 7, "RIGHT"},       {Inversion, -1, "NONE"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "parameter " << c.Index << " value " << c.Value);
    // Kind 1 asks for a value text; the next test uses kind 0 for names.
    EXPECT_EQ(Text(1, c.Index, c.Value), c.Expected);
  }
}

TEST_F(ModuleText, NamesAndWhatIsNotWritten) {
  const char* names[] = {"^b^aPanning",        "^b^aVolume",
                         "^b^aStereo separation", "^b^aPhase offset",
                         "^b^aPhase effect position", "^b^aPhase inversion"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Text(0, i, 0), names[i]) << i;
  // An out-of-range value text still writes an empty text, a lone NUL, so Text gives "" here;
  // out-of-range names and kind 2 leave the buffer untouched.
  EXPECT_EQ(Text(1, 6, 0), "") << "a value of no parameter is the empty text";
  EXPECT_EQ(Text(1, -1, 5), "");
  EXPECT_EQ(Text(0, 6, 0), std::nullopt) << "no name: nothing written";
  EXPECT_EQ(Text(0, -1, 0), std::nullopt);
  EXPECT_EQ(Text(2, 0, 0), std::nullopt) << "unknown kind: nothing written";
}

TEST_F(ModuleText, TypedTextsInEnglish) {
  struct Case {
    int32_t Index;
    const char* Typed;
    std::optional<double> Expected;
  };
  // 63 ones are accepted and clamp to full volume while 64 are rejected, for volume and pan alike:
  // the expected results limit typed texts to 63 bytes.
  const std::string chars63(63, '1'), chars64(64, '1');
  // Pan maps -100%..100% to 0..1, so "50% left" gives 0.25 and a bare "25" gives 0.625; "300"
  // clamps to 1. Texts with no readable number, like "abc", "+-20" or "left", give the centre
  // rather than a rejection. The 33% case subtracts a float constant, matching a result computed
  // in float precision.
  const Case cases[] = {
      {Pan, "50% left", 0.25},          {Pan, "-50", 0.25},             {Pan, "25% right", 0.625},
      {Pan, "25", 0.625},               {Pan, "left", 0.5},             {Pan, "300", 1.0},
      {Pan, "-300", 0.0},               {Pan, "CENTERED 80%", 0.5},     {Pan, " 50% LEFT ", 0.25},
      {Pan, "33% left", 0.5 - 0.165f},  {Pan, "+20", 0.6},              {Pan, "abc", 0.5},
      {Pan, "+-20", 0.5},
      {Volume, "80%", 0.8},             {Volume, " 40 % ", 0.4},        {Volume, "150", 1.0},
      {Volume, "-5%", 0.0},             {Volume, "12.5", 0.125},        {Volume, "1e1", 0.1},
      {Separation, "50% separated", 0.25}, {Separation, "oRiGiNaL -90%", 0.5},
      {Separation, "25% merged", 0.625},
      {Phase, "15.3 ms", 0.75},         {Phase, "15.3ms left", 0.25},   {Phase, "-15.3", 0.25},
      {Phase, "0", 0.5},                {Phase, "500ms", 1.0},          {Phase, "500ms LEFT", 0.0},
      {Phase, "1000ms", (563.0 + 512) / 1024}, {Phase, "1e39ms", std::nullopt},
      {Phase, "1e38ms", std::nullopt},
      {Position, "p", 0.0},             {Position, "po", 1.0},          {Position, "POST", 1.0},
      {Position, "pre", 0.0},           {Position, "1", 1.0},           {Position, "7", 1.0},
      {Position, "x", 0.0},
      {Inversion, "r", 1.0},            {Inversion, "1", 0.5},          {Inversion, "Left", 0.5},
      {Inversion, " none ", 0.0},       {Inversion, "-4", 0.0},
      {Pan, "", std::nullopt},          {Volume, "   ", std::nullopt},  {Pan, "   ", 0.5},
      {Volume, chars63.c_str(), 1.0},   {Volume, chars64.c_str(), std::nullopt},
      {Pan, chars64.c_str(), std::nullopt},
      {6, "1", std::nullopt},           {-1, "1", std::nullopt},
  };
  // Phase texts past 500ms map to positions past 512, so "1000ms" gives (563+512)/1024, while
  // "1e38ms" and "1e39ms" are rejected. Selector words may be shortened: "p" reads as PRE, "po" as
  // POST, and inversion "1" gives 0.5 of its three steps. Empty text is rejected; blank text is
  // rejected for volume but is the centre for pan.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "parameter " << c.Index << " '" << c.Typed << "'");
    const auto result = TypeIn(c.Index, c.Typed);
    // ASSERT rather than EXPECT, so *c.Expected is only read when both sides hold a value.
    ASSERT_EQ(result.has_value(), c.Expected.has_value());
    if (result) {
      EXPECT_DOUBLE_EQ(*result, *c.Expected);
    }
  }
}

TEST_F(ModuleText, RequestWithoutRecordOrText) {
  // A null record address is refused outright; a record whose text pointer is null is refused with
  // its result left at 99.
  EXPECT_EQ(Plug->Request(PR_TextToValue, 0, 0), 0);
  EXPECT_EQ(TypeIn(Pan, nullptr), std::nullopt);
}

TEST_F(ModuleText, ThePhaseTextOfEveryPositionReadsBackToIt) {
  for (int32_t value = -512; value <= 512; ++value) {
    if (value > -150 && value < 150) continue;  // below 3 ms one decimal is too coarse
    SCOPED_TRACE(value);
    const auto text = Text(1, Phase, value);
    ASSERT_TRUE(text);
    const auto position = TypeIn(Phase, text->c_str());
    ASSERT_TRUE(position);
    // The position is (value + 512) / 1024, so this undoes it; one step of tolerance covers the
    // one-decimal text, e.g. -256 gives "15.3ms left", read back as 0.25 and so -256.
    EXPECT_NEAR(*position * 1024 - 512, value, 1.0);
  }
}

// Per language: six value texts to expect, the hint shown after setting pan, and six typed texts
// with their exact results.
struct TLanguageCase {
  const char* Language;
  TTextCase Texts[6];
  const char* PanHint;
  struct {
    int32_t Index;
    const char* Typed;
    double Expected;
  } Typed[6];
};

TEST_F(ModuleText, TextsInTheHostsLanguage) {
  const TLanguageCase cases[] = {
      {"de",
       {{Pan, -64, "50% links"}, {Separation, 48, "50% zusammengeführt"}, {Phase, -256, "15.3ms links"},
        {Position, 0, "PRE"}, {Inversion, 0, "KEINE"}, {Pan, 0, "Mitte"}},
       "^b^aPanorama: 50% links",
       {{Pan, "50% Links", 0.25}, {Pan, "MITTE", 0.5}, {Phase, "15.3ms links", 0.25},
        {Separation, "50% getrennt", 0.25}, {Inversion, "rechts", 1.0}, {Inversion, "k", 0.0}}},
      {"fr",
       {{Pan, -64, "50% à gauche"}, {Separation, -48, "50% séparé"}, {Phase, 256, "15.3ms droite"},
        {Position, 0, "PRÉ"}, {Inversion, 2, "DROITE"}, {Pan, 0, "Centre"}},
       "^b^aPanoramique: 50% à gauche",
       {{Pan, "50% À GAUCHE", 0.25}, {Separation, "50% SÉPARÉ", 0.25}, {Phase, "15.3 ms Gauche", 0.25},
        {Position, "pré", 0.0}, {Inversion, "g", 0.5}, {Inversion, "AUCUNE", 0.0}}},
  };
  for (const TLanguageCase& c : cases) {
    SCOPED_TRACE(c.Language);
    // A fresh instance whose host translator answers from this language's catalogue in the install
    // tree.
    Start(CatalogueTranslation(c.Language));
    for (const TTextCase& text : c.Texts) {
      SCOPED_TRACE(::testing::Message() << "parameter " << text.Index << " value " << text.Value);
      EXPECT_EQ(Text(1, text.Index, text.Value), text.Expected);
    }
    for (const auto& typed : c.Typed) {
      SCOPED_TRACE(::testing::Message() << "parameter " << typed.Index << " '" << typed.Typed << "'");
      EXPECT_EQ(TypeIn(typed.Index, typed.Typed), typed.Expected);
    }
    // Every word of the selectors reads back as its own value.
    for (int32_t index : {Position, Inversion})
      for (int32_t value = 0; value <= (index == Position ? 1 : 2); ++value)
        EXPECT_EQ(TypeIn(index, Text(1, index, value)->c_str()), value / (index == Position ? 1.0 : 2.0))
            << index << " " << value;
    // Sets pan to -64 with a hint; the host keeps the hints it is shown, and the last must be the
    // translated name, a colon and the value text.
    Plug->ParamOp(Pan, -64, PO_Set | PO_ShowHint);
    ASSERT_FALSE(Host->Hints().empty());
    EXPECT_EQ(Host->Hints().back(), c.PanHint);
  }
}

// Hosts hand GetText a buffer of a size the module cannot know: every text stays short, also
// with extreme values and a host translator that answers very long texts.
TEST_F(ModuleText, TextsStayShort) {
  // INT32_MIN is written as -2147483647 - 1 because 2147483648 on its own is not an int literal.
  const int32_t extremes[] = {-2147483647 - 1, -1000000, -513, 513, 1000000, 2147483647};
  size_t longestName = 0, longestValue = 0, longestInRange = 0;
  for (const char* language : {"en", "de", "fr"}) {
    Start(CatalogueTranslation(language));
    for (int32_t index = 0; index < 6; ++index) {
      for (int32_t value = -512; value <= 512; ++value)
        longestInRange = std::max(longestInRange, Text(1, index, value)->size());
      for (int32_t value : extremes) longestValue = std::max(longestValue, Text(1, index, value)->size());
      longestName = std::max(longestName, Text(0, index, 0)->size());
    }
  }
  // The bound covers in-range and extreme values together; the recorded properties keep each
  // maximum in the test report.
  longestValue = std::max(longestValue, longestInRange);
  // At most 40 bytes for every name and value text in English, German and French.
  EXPECT_LE(std::max(longestName, longestValue), 40u);
  ::testing::Test::RecordProperty("LongestNameBytes", static_cast<int>(longestName));
  ::testing::Test::RecordProperty("LongestValueTextBytes", static_cast<int>(longestValue));
  ::testing::Test::RecordProperty("LongestInRangeValueTextBytes", static_cast<int>(longestInRange));

  // Answers with as many two-byte characters as fit below Size - 1 bytes; a cut at 63 bytes falls
  // in the middle of the 32nd, so 31 characters, 62 bytes, are expected.
  Start([](const char*, char* Dest, int32_t Size) {
    std::string text;
    while (text.size() + 2 < static_cast<size_t>(Size) - 1) text += "é";
    std::strcpy(Dest, text.c_str());
  });
  std::string expected;
  for (int i = 0; i < 31; ++i) expected += "é";
  EXPECT_EQ(Text(0, Pan, 0), expected) << "cut to 63 bytes at a character boundary";
}

TEST_F(ModuleText, AFaultyTranslatedPatternFallsBackToTheSource) {
  Start([](const char* Source, char* Dest, int32_t) {
    // Any source with a % gets a pattern with other placeholders than the source's; the English
    // result shows the module formats with the source pattern instead.
    std::strcpy(Dest, std::strchr(Source, '%') ? "%s %s %d" : Source);
  });
  EXPECT_EQ(Text(1, Pan, -64), "50% left");
}

}  // namespace
