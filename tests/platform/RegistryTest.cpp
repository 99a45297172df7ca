/*
 * Tests for TRegistry and the settings file behind it. The fixture's Settings member points the
 * store at a file in a fresh temporary folder. RegistryStoreReloadForTesting makes the next
 * TRegistry parse that file again, so a reload after writing proves the values went through the
 * file text. The tests cover round trips, hand-written files, the rules for opening keys, refused
 * writes, damaged or unreadable files, concurrent writers, and how the file path follows the
 * environment.
 */
#include "platform/toolkit/Registry.h"

#include "platform/toolkit/Exceptions.h"
#include "TemporarySettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace {

using testing::HasSubstr;

// The key that most tests write and read back, given as an absolute path under either root.
const char* const SharedKey = "Software\\Korrin\\Shared\\General";

class RegistryTest : public testing::Test {
 protected:
  // Its constructor points the store at an empty temporary file. Its destructor restores the
  // previous path variable and deletes the folder, so the tests do not see each other's values.
  TTemporarySettings Settings;
};

// The search restarts one character after each match, so overlapping matches count too:
// CountOf("aaa", "aa") is 2. It is used to check that a warning is printed exactly once.
int CountOf(const std::string& Text, const std::string& Part) {
  int count = 0;
  for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++count;
  return count;
}

TEST_F(RegistryTest, ValuesSurviveANewStoreWithNamesInAnyCase) {
  {
    TRegistry user(TRegistryRoot::HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKey(SharedKey, true));
    user.WriteString("Folder", "C:\\Program Files\\\"Velmora\"\\");
    user.WriteString("", "default value");
    user.WriteInteger("Main PPI", 144);
    user.WriteInteger("Negative", -5);
    TRegistry machine(TRegistryRoot::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(SharedKey, true));
    machine.WriteInteger("Main PPI", 96);
  }
  // Both registries have been destroyed at the end of the block before the file is read.
  const std::string text = Settings.ReadFile();
  EXPECT_TRUE(text.starts_with("REGEDIT4\n")) << text;
  // In the file, each backslash is doubled and each quote gets a leading backslash.
  EXPECT_THAT(text, HasSubstr("\"Folder\"=\"C:\\\\Program Files\\\\\\\"Velmora\\\"\\\\\"\n"));
  // 144 is 0x90, written as eight lowercase hex digits.
  EXPECT_THAT(text, HasSubstr("\"Main PPI\"=dword:00000090\n"));
  EXPECT_THAT(text, HasSubstr("\"Negative\"=dword:fffffffb\n"));

  RegistryStoreReloadForTesting();
  TRegistry user(TRegistryRoot::HKEY_CURRENT_USER);
  // Key names match regardless of case, and the value names on the lines below match the same way.
  ASSERT_TRUE(user.OpenKeyReadOnly("SOFTWARE\\korrin\\SHARED\\general"));
  EXPECT_EQ(user.ReadString("folder"), "C:\\Program Files\\\"Velmora\"\\");
  EXPECT_EQ(user.ReadString(""), "default value");
  EXPECT_EQ(user.ReadInteger("MAIN ppi"), 144);
  EXPECT_EQ(user.ReadInteger("Negative"), -5);
  EXPECT_TRUE(user.ValueExists("main PPI"));
  EXPECT_FALSE(user.ValueExists("Popups PPI"));
  // A value of the other type reads as missing, so callers fall back to their defaults.
  EXPECT_EQ(user.ReadInteger("Folder"), std::nullopt);
  EXPECT_EQ(user.ReadString("Main PPI"), std::nullopt);

  // The two roots keep separate values under the same path, and Folder was written only under the
  // current user.
  TRegistry machine(TRegistryRoot::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKeyReadOnly(SharedKey));
  EXPECT_EQ(machine.ReadInteger("Main PPI"), 96);
  EXPECT_FALSE(machine.ValueExists("Folder"));
}

TEST_F(RegistryTest, ReadsAHandWrittenFile) {
  // The parser accepts CRLF line endings, lines starting with ';', blank lines, and spaces around
  // a section header. A lowercase root, a doubled backslash and a trailing backslash all name the
  // same key. '@' names the default value, a raw tab inside a string is kept, the dword prefix is
  // matched regardless of case, and the last line needs no newline.
  Settings.WriteFile(
      "REGEDIT4\r\n"
      "; written by hand\r\n"
      "\r\n"
      "  [HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Language]  \r\n"
      "\"Program Language\"=\"de\"\r\n"
      "@=\"x\"\r\n"
      "[hkey_current_user\\\\software\\korrin\\shared\\language\\]\r\n"
      "\"Tab\"=\"a\tb\"\r\n"
      "\"Flags\"=DWORD:0000002A");
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\Korrin\\Shared\\Language"));
  EXPECT_EQ(registry.ReadString("Program Language"), "de");
  EXPECT_EQ(registry.ReadString(""), "x");
  EXPECT_EQ(registry.ReadString("Tab"), "a\tb");
  EXPECT_EQ(registry.ReadInteger("Flags"), 42);
}

TEST_F(RegistryTest, KeysOpenByTheToolkitRules) {
  Settings.WriteFile("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Paths]\n");
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  // Keys above a listed key exist; others, and the same path under the other root, do not.
  EXPECT_TRUE(registry.OpenKeyReadOnly("Software\\Korrin"));
  // Without a leading "\" a name is taken from the open key.
  EXPECT_TRUE(registry.OpenKeyReadOnly("Shared\\Paths"));
  // The open key is now Software\Korrin\Shared\Paths, and it has no Software child. The leading
  // backslash on the next line starts the lookup from the root instead.
  EXPECT_FALSE(registry.OpenKeyReadOnly("Software"));
  EXPECT_TRUE(registry.OpenKeyReadOnly("\\Software"));
  registry.CloseKey();
  // After CloseKey, relative names start from the root, and "Kor" does not match the longer
  // component "Korrin".
  EXPECT_FALSE(registry.OpenKeyReadOnly("Software\\Kor"));
  EXPECT_FALSE(registry.OpenKey("Software\\Korrin\\Shared\\General", false));
  EXPECT_FALSE(TRegistry(TRegistryRoot::HKEY_LOCAL_MACHINE).OpenKeyReadOnly("Software"));

  // A created key persists even while it holds no value.
  ASSERT_TRUE(registry.OpenKey("Software\\Korrin\\Shared\\General", true));
  // The key that was just created holds no values, so finding it after a reload shows that it was
  // written out anyway.
  RegistryStoreReloadForTesting();
  EXPECT_TRUE(TRegistry(TRegistryRoot::HKEY_CURRENT_USER)
                  .OpenKeyReadOnly("Software\\Korrin\\Shared\\General"));
}

// Writes with no key open, into a key opened read-only, or after CloseKey all throw. The file
// stays byte-for-byte the same as before.
TEST_F(RegistryTest, WritesNeedAKeyOpenedForWriting) {
  Settings.WriteFile("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\General]\n");
  const std::string before = Settings.ReadFile();
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  EXPECT_THROW(registry.WriteInteger("Main PPI", 1), Exception);
  ASSERT_TRUE(registry.OpenKeyReadOnly(SharedKey));
  EXPECT_THROW(registry.WriteString("Program Language", "fr"), Exception);
  EXPECT_THROW(registry.WriteInteger("Main PPI", 1), Exception);
  registry.CloseKey();
  EXPECT_THROW(registry.WriteInteger("Main PPI", 1), Exception);
  EXPECT_EQ(Settings.ReadFile(), before);
}

TEST_F(RegistryTest, TextsTheFileCannotHoldAreRefused) {
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(SharedKey, true));
  registry.WriteString("Kept", "yes");
  EXPECT_THROW(registry.WriteString("Broken", "two\nlines"), Exception);
  EXPECT_THROW(registry.WriteInteger("Bro\rken", 1), Exception);
  // A control character in a key name makes the open fail instead of throwing.
  EXPECT_FALSE(registry.OpenKey("Bad\x01Key", true));
  EXPECT_FALSE(registry.ValueExists("Broken"));

  // The refused texts left nothing in the file, so it reloads without a warning and keeps the
  // accepted value.
  RegistryStoreReloadForTesting();
  testing::internal::CaptureStderr();
  TRegistry reread(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(reread.OpenKeyReadOnly(SharedKey));
  EXPECT_EQ(reread.ReadString("Kept"), "yes");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RegistryTest, ADamagedFileReadsAsEmptyWithOneWarning) {
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"binary junk", std::string("REGEDIT4\n\x7f" "ELF\x02\x01\x01\0\0\0", 19)},
      {"missing header", "[HKEY_CURRENT_USER\\Software]\n\"a\"=\"b\"\n"},
      {"empty file", ""},
      {"truncated string", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"abc"},
      {"truncated dword", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=dword:0000"},
      {"truncated key", "REGEDIT4\n[HKEY_CURRENT_USER\\Softw"},
      {"value outside a key", "REGEDIT4\n\"a\"=\"b\"\n"},
      {"unknown root", "REGEDIT4\n[HKEY_USERS\\Software]\n"},
      {"unknown escape", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"\\n\"\n"},
      {"binary value", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=hex:01,02\n"},
      {"text after a string", "REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"b\" c\n"},
  };
  // The warning names the file path. The reason after the colon is not checked.
  const std::string warning =
      "stervane: settings file " + Settings.FilePath + " is damaged, using defaults: ";
  for (const auto& damaged : cases) {
    SCOPED_TRACE(damaged.Name);
    Settings.WriteFile(damaged.Text);
    testing::internal::CaptureStderr();
    TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
    // Two opens still produce exactly one warning, so the damage is reported once per load and not
    // on each access.
    EXPECT_FALSE(registry.OpenKeyReadOnly("Software"));
    EXPECT_FALSE(registry.OpenKeyReadOnly("Software"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(errors.starts_with(warning)) << errors;
    EXPECT_EQ(CountOf(errors, "stervane:"), 1) << errors;

    // The store still works, and its first write replaces the damaged file with a sound one.
    ASSERT_TRUE(registry.OpenKey("Software", true));
    registry.WriteInteger("After", 7);
    // Reloading without a warning proves that the write replaced the damaged text with a file that
    // parses.
    RegistryStoreReloadForTesting();
    testing::internal::CaptureStderr();
    TRegistry reread(TRegistryRoot::HKEY_CURRENT_USER);
    ASSERT_TRUE(reread.OpenKeyReadOnly("Software"));
    EXPECT_EQ(reread.ReadInteger("After"), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST_F(RegistryTest, AnUnreadablePathReadsAsEmptyAndRefusesWrites) {
  // A directory at the file's path means the file can neither be read nor written.
  std::filesystem::create_directories(Settings.FilePath);
  RegistryStoreReloadForTesting();
  testing::internal::CaptureStderr();
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.OpenKeyReadOnly("Software"));
  EXPECT_FALSE(registry.OpenKey("Software", true));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(errors, HasSubstr(Settings.FilePath + " is damaged, using defaults: "));
  EXPECT_EQ(CountOf(errors, "stervane:"), 1) << errors;

  ASSERT_TRUE(registry.OpenKey("\\", false));
  try {
    registry.WriteInteger("Value", 1);
    ADD_FAILURE() << "the write went through";
  } catch (const Exception& error) {
    EXPECT_THAT(error.what(), HasSubstr("Could not write settings file " + Settings.FilePath));
  }
  // The failed write is not kept in memory either.
  EXPECT_FALSE(registry.ValueExists("Value"));
}

// Four threads, each with its own TRegistry, write 25 distinct names into one key. After a reload
// all 100 values must be present, so no thread's save may drop another thread's values.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  constexpr int Writers = 4;
  constexpr int ValuesEach = 25;
  std::vector<std::thread> threads;
  for (int writer = 0; writer < Writers; ++writer) {
    threads.emplace_back([writer] {
      TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
      // A failed open skips that writer's values, and the checks after the reload report them as
      // missing.
      if (!registry.OpenKey(SharedKey, true)) return;
      for (int index = 0; index < ValuesEach; ++index)
        registry.WriteInteger(std::to_string(writer) + "/" + std::to_string(index), index);
    });
  }
  for (std::thread& thread : threads) thread.join();

  RegistryStoreReloadForTesting();
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKeyReadOnly(SharedKey));
  for (int writer = 0; writer < Writers; ++writer) {
    for (int index = 0; index < ValuesEach; ++index)
      EXPECT_EQ(registry.ReadInteger(std::to_string(writer) + "/" + std::to_string(index)), index);
  }
}

// Sets an environment variable for the life of the object.
class TScopedVariable {
 public:
  // The earlier value is kept so that the destructor can restore it. A null Value unsets the
  // variable.
  TScopedVariable(const char* Name, const char* Value) : Name(Name) {
    if (const char* previous = std::getenv(Name)) Previous = previous;
    Set(Value);
  }
  ~TScopedVariable() { Set(Previous ? Previous->c_str() : nullptr); }

 private:
  void Set(const char* Value) const {
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  const char* Name;
  // Empty when the variable was unset, in which case the destructor unsets it again.
  std::optional<std::string> Previous;
};

// A non-empty STERVANE_REGISTRY is used as the path. An empty or unset one falls back to
// XDG_CONFIG_HOME, and a relative or missing XDG_CONFIG_HOME falls back to HOME plus ".config".
TEST(RegistryFilePathTest, FollowsTheEnvironment) {
  const struct {
    const char* Registry;
    const char* ConfigHome;
    std::string Expected;
  } cases[] = {
      {"/tmp/a.reg", "/cfg", "/tmp/a.reg"},
      {"", "/cfg", "/cfg/stervane/registry.ini"},
      {nullptr, "/cfg", "/cfg/stervane/registry.ini"},
      {nullptr, "relative", "/home/u/.config/stervane/registry.ini"},
      {nullptr, nullptr, "/home/u/.config/stervane/registry.ini"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Expected);
    // The three variables are set in order and restored in reverse order at the end of each pass.
    const TScopedVariable registry("STERVANE_REGISTRY", entry.Registry);
    const TScopedVariable configHome("XDG_CONFIG_HOME", entry.ConfigHome);
    const TScopedVariable home("HOME", "/home/u");
    EXPECT_EQ(RegistryFilePath(), entry.Expected);
  }
}

}  // namespace
