/*
 * Tests how native libraries are named and located. NativeLibraryFileName turns a bare or
 * Windows-style name into the platform's file name. FindSharedFolder searches start folders upward
 * and then the engine folder for a marker library, ChooseLibraryFile takes a file from the first
 * folder holding it, and ReadEngineFolder reads the engine folder from the settings store.
 * FolderTreeTest builds each case's files under a fresh temporary root. The last test points the
 * settings at a damaged library and checks that IppAudio() fails on every call.
 */
#include "graphics/NativeServices.h"

#include "graphics/NativeServices_p.h"
#include "platform/toolkit/Exceptions.h"
#include "TemporarySettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// With the 64-bit flag, a bare name or a .dll becomes name_x64.so, and a name with a folder part
// keeps only its file part ("a/b/x.so" gives "x_x64.so"), unless it already ends in _X64.so.
// Without the flag, a .dll is kept, a bare name gets ".so" with its folder kept, and a dot in a
// folder name ("lib.v2") is not taken as an extension.
TEST(NativeLibraryFileNameTest, FollowsTheNamingRules) {
  const struct {
    const char* Name;
    bool Is64;
    const char* Expected;
  } cases[] = {
      {"dsp_ippv2", true, "dsp_ippv2_x64.so"},
      {"VozuvIzuvOzuri", true, "VozuvIzuvOzuri_x64.so"},
      {"dsp_ippv2.dll", true, "dsp_ippv2_x64.so"},
      {"foo.dll", false, "foo.dll"},
      {"foo", false, "foo.so"},
      {"a/b/x_X64.so", true, "a/b/x_X64.so"},
      {"a/b/x.so", true, "x_x64.so"},
      {"a/b/x", true, "x_x64.so"},
      {"lib.v2/name", true, "name_x64.so"},
      {"lib.v2/name", false, "lib.v2/name.so"},
      {"x_x64.so", false, "x_x64.so"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(std::string(entry.Name) + (entry.Is64 ? " 64-bit" : ""));
    EXPECT_EQ(NativeLibraryFileName(entry.Name, entry.Is64), entry.Expected);
  }
}

class FolderTreeTest : public testing::Test {
 protected:
  FolderTreeTest() {
    std::string folderTemplate =
        (std::filesystem::temp_directory_path() / "stervane-tree-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place in the string's buffer, creating a new unique folder;
    // on failure the test fails and Root is still built from the template.
    if (!mkdtemp(folderTemplate.data())) ADD_FAILURE() << "mkdtemp failed";
    Root = folderTemplate + "/";
  }
  ~FolderTreeTest() override {
    // The error_code overload keeps teardown from throwing if the folder cannot be removed.
    std::error_code error;
    std::filesystem::remove_all(Root, error);
  }
  void Touch(const std::string& RelativePath) const {
    std::filesystem::create_directories(std::filesystem::path(Root + RelativePath).parent_path());
    // Writes one byte, so the file exists and is not empty.
    std::ofstream(Root + RelativePath) << "x";
  }
  // Empty stays empty: it stands for no folder.
  std::string At(const std::string& RelativeFolder) const {
    return RelativeFolder.empty() ? std::string() : Root + RelativeFolder;
  }

  std::string Root;
};

// From app/bin/ the search tries each folder, then its Shared subfolder, then goes one level up:
// app/bin/, app/bin/Shared/, app/, app/Shared/. Only after that does it try the engine folder and
// its Shared, never above them. The result keeps its trailing slash, and finding nothing throws.
TEST_F(FolderTreeTest, TheSharedFolderIsSearchedUpwardThenInTheEngineFolder) {
  const struct {
    const char* Name;
    std::vector<std::string> Files;
    const char* Engine;
    const char* Expected;
  } cases[] = {
      {"at the start folder", {"app/bin/VozuvIzuvOzuri_x64.so"}, "", "app/bin/"},
      {"one level up in Shared", {"app/Shared/VozuvIzuvOzuri_x64.so"}, "", "app/Shared/"},
      {"the nearer folder wins",
       {"app/bin/Shared/VozuvIzuvOzuri_x64.so", "app/VozuvIzuvOzuri_x64.so"}, "",
       "app/bin/Shared/"},
      {"the folder itself before its Shared",
       {"app/bin/VozuvIzuvOzuri_x64.so", "app/bin/Shared/VozuvIzuvOzuri_x64.so"}, "", "app/bin/"},
      {"engine folder", {"app/bin/x", "engine/VozuvIzuvOzuri_x64.so"}, "engine/", "engine/"},
      {"engine Shared folder", {"engine/Shared/VozuvIzuvOzuri_x64.so"}, "engine/",
       "engine/Shared/"},
      {"upward before engine",
       {"app/VozuvIzuvOzuri_x64.so", "engine/VozuvIzuvOzuri_x64.so"}, "engine/", "app/"},
      {"the mark must be the 64-bit file", {"app/bin/VozuvIzuvOzuri.so"}, "", nullptr},
      {"the engine folder is not searched upward", {"engine/VozuvIzuvOzuri_x64.so"},
       "engine/sub/", nullptr},
      {"nowhere", {"app/bin/x"}, "", nullptr},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    // Every case shares one Root, so both trees are cleared before each case's files are made.
    std::filesystem::remove_all(Root + "app");
    std::filesystem::remove_all(Root + "engine");
    for (const std::string& file : entry.Files) Touch(file);
    // A null Expected marks a case where no folder may be found.
    if (entry.Expected) {
      EXPECT_EQ(FindSharedFolder({Root + "app/bin/"}, At(entry.Engine)), Root + entry.Expected);
    } else {
      try {
        FindSharedFolder({Root + "app/bin/"}, At(entry.Engine));
        ADD_FAILURE() << "a shared folder was found";
      } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Shared folder not found");
      }
    }
  }
}

// The module's folder is searched upward before the host program's, and both before the engine.
TEST_F(FolderTreeTest, TheModulesFolderComesFirst) {
  // The start folders are searched in list order, so bundle/Plugins/ leads upward to
  // bundle/Shared/ before app/ is reached. In the second call, elsewhere/ does not exist and the
  // search from app/bin/ finds app/.
  Touch("bundle/Shared/VozuvIzuvOzuri_x64.so");
  Touch("app/VozuvIzuvOzuri_x64.so");
  Touch("engine/VozuvIzuvOzuri_x64.so");
  EXPECT_EQ(FindSharedFolder({Root + "bundle/Plugins/", Root + "app/bin/"}, Root + "engine/"),
            Root + "bundle/Shared/");
  EXPECT_EQ(FindSharedFolder({Root + "elsewhere/", Root + "app/bin/"}, Root + "engine/"),
            Root + "app/");
}

TEST_F(FolderTreeTest, ALibraryIsTakenFromTheFirstFolderHoldingIt) {
  Touch("engine/sub/x_x64.so");
  Touch("host/sub/x_x64.so");
  Touch("host/y_x64.so");
  // The empty entry and the missing shared/ folder do not stop the search.
  const std::vector<std::string> folders = {Root + "shared/", "", Root + "engine/",
                                            Root + "host/"};
  EXPECT_EQ(ChooseLibraryFile("sub/x_x64.so", folders), Root + "engine/sub/x_x64.so");
  EXPECT_EQ(ChooseLibraryFile("y_x64.so", folders), Root + "host/y_x64.so");
  // When no folder holds the file, the name comes back unchanged.
  EXPECT_EQ(ChooseLibraryFile("z_x64.so", folders), "z_x64.so");
}

// The value name matches regardless of case, and only the folder part of the path is kept, with
// its slash ("/opt/v/engine.bin" gives "/opt/v/"). A user key without the value falls through to
// the machine key. A bare name, an integer value or no key at all gives an empty string.
TEST(EngineFolderTest, ComesFromTheUserSettingsThenTheMachineSettings) {
  const std::string userKey = "[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Paths]\n";
  const std::string machineKey = "[HKEY_LOCAL_MACHINE\\Software\\Korrin\\Shared\\Paths]\n";
  const struct {
    const char* Name;
    std::string Text;
    const char* Expected;
  } cases[] = {
      {"user", userKey + "\"Velmora engine\"=\"/opt/v/engine.bin\"\n", "/opt/v/"},
      {"machine", machineKey + "\"velmora ENGINE\"=\"/usr/v/engine\"\n", "/usr/v/"},
      {"user first",
       userKey + "\"Velmora engine\"=\"/u/e\"\n" + machineKey + "\"Velmora engine\"=\"/m/e\"\n",
       "/u/"},
      {"user key without the value",
       userKey + "\"Other\"=\"/u/e\"\n" + machineKey + "\"Velmora engine\"=\"/m/e\"\n", "/m/"},
      {"no folder part", userKey + "\"Velmora engine\"=\"engine\"\n", ""},
      {"integer value", userKey + "\"Velmora engine\"=dword:00000001\n", ""},
      {"neither", "", ""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    // A new settings object each case, its text always opened by the REGEDIT4 header.
    TTemporarySettings settings;
    settings.WriteFile("REGEDIT4\n" + entry.Text);
    EXPECT_EQ(ReadEngineFolder(), entry.Expected);
  }
}

TEST(HostExecutableFolderTest, HoldsThisTestProgram) {
  const std::string folder = HostExecutableFolder();
  // The folder ends in a slash and holds this program's own binary.
  ASSERT_TRUE(folder.ends_with('/')) << folder;
  EXPECT_TRUE(std::filesystem::exists(folder + "platform_native_location_tests")) << folder;
}

// Runs in a process of its own under ctest; within this program nothing else binds or locates
// the libraries, so the engine folder and the binding are first read here. The library in the
// shared folder is damaged rather than missing: a missing one would be looked up by its bare name,
// and this program's own run path (it links the window system) leads to the real one.
TEST(IppAudioFailureTest, ALibraryThatCannotLoadIsReportedOnEveryCall) {
  TTemporarySettings settings;
  // By the rule above, the engine folder becomes settings.Folder itself, where the one-byte marker
  // makes it the shared folder.
  settings.WriteFile("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Paths]\n"
                     "\"Velmora engine\"=\"" + settings.Folder + "engine\"\n");
  std::ofstream(settings.Folder + "VozuvIzuvOzuri_x64.so") << "x";
  // A one-byte file with the library's name exists but cannot be loaded.
  std::ofstream(settings.Folder + "dsp_ippv2_x64.so") << "x";
  // A second call must throw again, so a failed binding is never kept as a usable table.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    try {
      IppAudio();
      ADD_FAILURE() << "IppAudio bound a library that is not there";
    } catch (const Exception& error) {
      EXPECT_THAT(error.what(), testing::StartsWith("Could not load dsp_ippv2_x64.so: "));
      // The message carries the full path of the file that failed, then the loader's reason after
      // ": ".
      EXPECT_THAT(error.what(), testing::HasSubstr(settings.Folder + "dsp_ippv2_x64.so: "));
    }
  }
}

}  // namespace
