// Number texts keep "." as decimal separator when the host process runs under a locale whose
// separator is a comma, and typed texts are read with "." too.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#include "platform/host/PlugModule.h"

// glibc keeps the LOCPATH list it parsed for the rest of the process; in sanitizer builds that
// one allocation of the C library is not the module's leak.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n";
}

namespace {

// Puts the whole process under de_DE.UTF-8. When the system lacks it, it is compiled from the
// locales package's sources into a folder of this test's own (no root needed).
bool UseCommaLocale(const std::filesystem::path& Folder) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  std::filesystem::create_directories(Folder);
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + (Folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return false;
  setenv("LOCPATH", Folder.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(CommaLocale, NumberTextsKeepTheDot) {
  const auto folder = std::filesystem::temp_directory_path() / "stervane-comma-locale";
  if (!UseCommaLocale(folder))
    GTEST_SKIP() << "the de_DE.UTF-8 locale cannot be set up here: it needs the 'locales' package "
                    "(localedef and /usr/share/i18n/locales/de_DE)";
  std::locale::global(std::locale("de_DE.UTF-8"));
  char formatted[16];
  std::snprintf(formatted, sizeof formatted, "%.1f", 15.3);
  ASSERT_STREQ(formatted, "15,3") << "the process now formats numbers with a comma";

  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host(TStandInHost::TOptions{});
  TPlugInstance plug(module, host, 1);
  EXPECT_EQ(plug.ValueText(3, 256), "15.3ms right");
  EXPECT_EQ(plug.ValueText(3, -512), "500.0ms left");
  EXPECT_EQ(plug.ValueText(1, 2147483647), "6.710886E+08%");
  struct Case {
    int32_t Index;
    const char* Typed;
    double Expected;
  };
  const Case cases[] = {{3, "15.3ms", 0.75}, {1, "12.5%", 0.125}, {0, "-12.5", 0.4375},
                        {1, "12,5%", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TTextToValueRecord record{c.Index, c.Typed, -1};
    ASSERT_EQ(plug.Request(PR_TextToValue, 0, reinterpret_cast<intptr_t>(&record)), 1);
    const double result = record.Result;
    EXPECT_DOUBLE_EQ(result, c.Expected);
  }
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  std::filesystem::remove_all(folder);
}

}  // namespace
