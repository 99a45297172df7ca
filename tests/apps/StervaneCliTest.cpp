// The command-line tool as a user runs it: real files in, real files out, exit codes and
// one-line errors.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TRun {
  int ExitCode;
  std::string Output;  // stdout and stderr together
};

TRun Stervane(const std::string& Arguments) {
  const std::string command =
      std::string(STERVANE_DIST_DIR) + "/bin/stervane " + Arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class StervaneCli : public ::testing::Test {
 protected:
  fs::path Folder = fs::temp_directory_path() /
                    ("stervane-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(Folder); }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Path(const std::string& Name) const { return (Folder / Name).string(); }

  // Writes Frames frames of a ramp per channel, as 32-bit float.
  std::string WriteWave(const std::string& Name, int Channels, int Frames, int Rate = 44100) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = Channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(Path(Name).c_str(), SFM_WRITE, &info);
    std::vector<float> samples(static_cast<size_t>(Frames) * Channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.01f * i) * 0.5f;
    sf_writef_float(file, samples.data(), Frames);
    sf_close(file);
    return Path(Name);
  }

  std::vector<float> ReadWave(const std::string& Name, SF_INFO& Info) {
    Info = {};
    SNDFILE* file = sf_open(Path(Name).c_str(), SFM_READ, &Info);
    EXPECT_NE(file, nullptr) << Name;
    if (!file) return {};
    std::vector<float> samples(static_cast<size_t>(Info.frames) * Info.channels);
    sf_readf_float(file, samples.data(), Info.frames);
    sf_close(file);
    return samples;
  }
};

TEST_F(StervaneCli, RendersStereoWithSettingsAndKeepsTheRate) {
  const std::string in = WriteWave("in.wav", 2, 6000, 48000);
  const TRun run = Stervane("render " + in + " " + Path("out.wav") + " --set inversion=1 --block 333");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  SF_INFO info;
  const auto out = ReadWave("out.wav", info);
  SF_INFO inInfo;
  const auto source = ReadWave("in.wav", inInfo);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 2);
  ASSERT_EQ(out.size(), source.size());
  // After the glide from silence the left channel is inverted and the right passes.
  for (size_t f = 3000; f < 6000; ++f) {
    ASSERT_EQ(out[2 * f], -source[2 * f]) << f;
    ASSERT_EQ(out[2 * f + 1], source[2 * f + 1]) << f;
  }
}

// The file's rate reaches the module before the settings: 500 ms at 48 kHz is 24000 samples.
TEST_F(StervaneCli, DelayIsSizedForTheFilesRate) {
  const std::string in = WriteWave("in48.wav", 2, 30000, 48000);
  const TRun run = Stervane("render " + in + " " + Path("out.wav") + " --set phase=512");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  SF_INFO info, inInfo;
  const auto out = ReadWave("out.wav", info);
  const auto source = ReadWave("in48.wav", inInfo);
  EXPECT_EQ(out[2 * 23999 + 1], 0.0f) << "nothing arrives before 500 ms";
  for (size_t f = 24000 + 2000; f < 30000; ++f) ASSERT_EQ(out[2 * f + 1], source[2 * (f - 24000) + 1]) << f;
}

TEST_F(StervaneCli, MonoInputFeedsBothChannels) {
  const std::string in = WriteWave("mono.wav", 1, 3000);
  ASSERT_EQ(Stervane("render " + in + " " + Path("out.flac") + " --set pan=64").ExitCode, 0);
  SF_INFO info;
  const auto out = ReadWave("out.flac", info);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_FLAC);
  // Pan half right: the left side at half level.
  for (size_t f = 2500; f < 3000; ++f) ASSERT_NEAR(out[2 * f], 0.5f * out[2 * f + 1], 2e-4f) << f;
}

TEST_F(StervaneCli, ErrorsAreOneLineAndLeaveNoOutput) {
  const std::string stereo = WriteWave("in.wav", 2, 100);
  const std::string surround = WriteWave("surround.wav", 3, 100);
  struct Case {
    std::string Arguments;
    std::string Message;
  };
  const Case cases[] = {
      {"render " + surround + " OUT", "3 channels"},
      {"render " + Path("missing.wav") + " OUT", "cannot read"},
      {"render " + stereo + " OUT --set loudness=3", "unknown parameter 'loudness'"},
      {"render " + stereo + " OUT --set pan=", "the module does not accept '' for pan"},
      {"render " + stereo + " OUT --set volume=999", "outside 0 to 320"},
      {"render " + stereo + " OUT --set pan", "NAME=VALUE"},
      {"render " + stereo + " OUT --block 0", "--block"},
      {"render " + stereo + " OUT --state " + stereo, "state block is 24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    std::string arguments = c.Arguments;
    arguments.replace(arguments.find("OUT"), 3, Path("out.wav"));
    const TRun run = Stervane(arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_FALSE(fs::exists(Path("out.wav")));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 2)
      << "no temporary files left behind";
}

TEST_F(StervaneCli, StateSavedAndLoadedAgain) {
  ASSERT_EQ(Stervane("state save " + Path("s.state") + " --set pan=-40 --set phase=300 --set position=0").ExitCode, 0);
  std::ifstream file(Path("s.state"), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 24u);
  int32_t values[6];
  std::memcpy(values, bytes.data(), 24);
  EXPECT_EQ(std::vector<int32_t>(values, values + 6), (std::vector<int32_t>{-40, 256, 0, 300, 0, 0}));
  const TRun info = Stervane("info --state " + Path("s.state"));
  ASSERT_EQ(info.ExitCode, 0) << info.Output;
  EXPECT_NE(info.Output.find("31% left"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("PRE"), std::string::npos) << info.Output;
}

TEST_F(StervaneCli, InfoListsTheDescriptorAndParameters) {
  const TRun run = Stervane("info");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* expected : {"Pelto Stervane (Stervane): 6 parameters", "^b^aPhase inversion", "-512..512",
                               "Centered", "80%", "Original", "0.0ms right", "POST", "NONE"})
    EXPECT_NE(run.Output.find(expected), std::string::npos) << expected << "\n" << run.Output;
}

}  // namespace
