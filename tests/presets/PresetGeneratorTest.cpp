// The generated presets do not depend on when or where they are made: two runs give the same
// bytes, and those are the bytes the build put into the bundle and the command-line tool.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& Path) {
  std::ifstream file(Path, std::ios::binary);
  // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a function that returns
  // void.
  EXPECT_TRUE(file.good()) << Path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Generate(const fs::path& Folder) {
  fs::create_directories(Folder);
  // GENERATOR, URI and STERVANE_DIST_DIR are compile-time macros. The generator writes three files
  // into Folder, with German and French texts from the shared language folder.
  const std::string command = std::string(GENERATOR) + " --uri " + URI + " --lang-folder " + STERVANE_DIST_DIR +
                              "/Shared/Lang --language de --language fr --ttl " + (Folder / "presets.ttl").string() +
                              " --manifest-lines " + (Folder / "manifest-presets.ttl").string() + " --table " +
                              (Folder / "PresetTable.h").string();
  // An ASSERT failure here returns from Generate only. The test then goes on and reports the
  // missing files through FileText.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(PresetGeneratorTest, TwoRunsGiveTheBytesTheBuildShips) {
  // The process id keeps runs that happen at the same time from sharing a scratch folder.
  const fs::path scratch = fs::temp_directory_path() / ("stervane-presets-" + std::to_string(::getpid()));
  Generate(scratch / "a");
  Generate(scratch / "b");
  const fs::path bundle = fs::path(STERVANE_DIST_DIR) / "lv2" / "stervane.lv2";
  for (const char* name : {"presets.ttl", "manifest-presets.ttl", "PresetTable.h"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileText(scratch / "a" / name), FileText(scratch / "b" / name));
  }
  // The bundle has no copy of the manifest lines on their own. Those are checked below as the tail
  // of manifest.ttl.
  EXPECT_EQ(FileText(scratch / "a" / "presets.ttl"), FileText(bundle / "presets.ttl"));
  EXPECT_EQ(FileText(scratch / "a" / "PresetTable.h"), FileText(GENERATED_TABLE));
  const std::string manifest = FileText(bundle / "manifest.ttl");
  const std::string lines = FileText(scratch / "a" / "manifest-presets.ttl");
  EXPECT_TRUE(manifest.ends_with(lines)) << "the manifest ends with the presets' lines";
  // The scratch folder is removed even when a comparison above failed, because EXPECT does not end
  // the test.
  fs::remove_all(scratch);
}

}  // namespace
