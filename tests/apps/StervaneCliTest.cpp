// The command-line tool as a user runs it: real files in, real files out, exit codes and
// one-line errors.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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
#include <locale>
#include <vector>

#include <boost/algorithm/string/case_conv.hpp>

#include "presets/FactoryPresets.h"
#include "presets/PresetTable.h"

namespace fs = std::filesystem;

namespace {

struct TRun {
  int ExitCode;
  std::string Output;  // stdout and stderr together
};

// The arguments pass through the shell, so quoted preset names and paths with spaces must be
// quoted by the caller.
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
  // The random seed and the test's name together make the folder unique to this run and this test.
  fs::path Folder = fs::temp_directory_path() /
                    ("stervane-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(Folder); }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Path(const std::string& Name) const { return (Folder / Name).string(); }

  // Writes Frames frames of a sine per channel, as 32-bit float (or Format).
  std::string WriteWave(const std::string& Name, int Channels, int Frames, int Rate = 44100,
                        int Format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = Channels;
    info.format = Format;
    SNDFILE* file = sf_open(Path(Name).c_str(), SFM_WRITE, &info);
    // The samples are interleaved by frame. Sample i is sin(0.01·i)·0.5, so all channels carry the
    // same wave with a small offset between them.
    std::vector<float> samples(static_cast<size_t>(Frames) * Channels);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.01f * i) * 0.5f;
    sf_writef_float(file, samples.data(), Frames);
    sf_close(file);
    return Path(Name);
  }

  std::string ReadText(const std::string& Name) const {
    std::ifstream file(Path(Name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // On failure the test is marked and an empty vector is returned, so callers must check the size
  // before indexing.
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
  // A block of 333 frames does not divide 6000, so the last block is a short one.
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
  // Phase 512 stands for 500 ms, which at this file's rate of 48000 Hz is 24000 frames of delay on
  // the right channel.
  const TRun run = Stervane("render " + in + " " + Path("out.wav") + " --set phase=512");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  SF_INFO info, inInfo;
  const auto out = ReadWave("out.wav", info);
  const auto source = ReadWave("in48.wav", inInfo);
  EXPECT_EQ(out[2 * 23999 + 1], 0.0f) << "nothing arrives before 500 ms";
  // Checking starts 2000 frames after the delay, so that the glide into the new setting is over.
  for (size_t f = 24000 + 2000; f < 30000; ++f) ASSERT_EQ(out[2 * f + 1], source[2 * (f - 24000) + 1]) << f;
}

TEST_F(StervaneCli, MonoInputFeedsBothChannels) {
  const std::string in = WriteWave("mono.wav", 1, 3000);
  // The output is FLAC because of the file's extension, and it is stereo even though the input is
  // mono.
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
  // A rate the module ignores would render with the delays of another rate.
  const std::string fast = WriteWave("fast.wav", 2, 100, 1600000);
  struct Case {
    std::string Arguments;
    std::string Message;
  };
  const Case cases[] = {
      {"render " + surround + " OUT", "3 channels"},
      {"render " + Path("missing.wav") + " OUT", "cannot read"},
      {"render " + stereo + " OUT --set loudness=3", "unknown parameter 'loudness'"},
      {"render " + stereo + " OUT --set pan=", "the module does not accept '' for pan"},
      {"render " + stereo + " OUT --set inversion=bogus", "'bogus' names no inversion (NONE, LEFT, RIGHT)"},
      {"render " + stereo + " OUT --set volume=999", "outside 0 to 320"},
      {"render " + stereo + " OUT --set pan", "NAME=VALUE"},
      {"render " + stereo + " OUT --block 0", "--block"},
      {"render " + stereo + " OUT --block x", "--block"},
      {"render " + stereo + " OUT --loud", "--loud"},
      {"render " + stereo + " OUT --state " + stereo, "state block is 24"},
      {"render " + stereo + " OUT --state " + Folder.string(), Folder.string() + ": Is a directory"},
      {"render " + fast + " OUT", "sample rate of 1600000 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    std::string arguments = c.Arguments;
    // OUT is replaced by the output path, which no case may create.
    arguments.replace(arguments.find("OUT"), 3, Path("out.wav"));
    const TRun run = Stervane(arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_FALSE(fs::exists(Path("out.wav")));
  }
  // The three files are the three inputs written above: in.wav, surround.wav and fast.wav.
  // Anything more is a leftover of a failed render.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 3)
      << "no temporary files left behind";
}

TEST_F(StervaneCli, StateSavedAndLoadedAgain) {
  ASSERT_EQ(Stervane("state save " + Path("s.state") + " --set pan=-40 --set phase=300 --set position=0").ExitCode, 0);
  std::ifstream file(Path("s.state"), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 24u);
  int32_t values[6];
  // The 24 bytes are read as six int32 in the machine's byte order, in the order pan, volume,
  // separation, phase, position, inversion. Values that were not set keep the defaults, such as
  // 256 for volume.
  std::memcpy(values, bytes.data(), 24);
  EXPECT_EQ(std::vector<int32_t>(values, values + 6), (std::vector<int32_t>{-40, 256, 0, 300, 0, 0}));
  const TRun info = Stervane("info --state " + Path("s.state"));
  ASSERT_EQ(info.ExitCode, 0) << info.Output;
  // Pan -40 is expected to read as "31% left", and position 0 as "PRE".
  EXPECT_NE(info.Output.find("31% left"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("PRE"), std::string::npos) << info.Output;
}

TEST_F(StervaneCli, InfoListsTheDescriptorAndParameters) {
  const TRun run = Stervane("info");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* expected : {"Pelto Stervane (Stervane): 6 parameters", " Phase inversion", "-512..512",
                               "Centered", "80%", "Original", "0.0ms right", "POST", "NONE"})
    EXPECT_NE(run.Output.find(expected), std::string::npos) << expected << "\n" << run.Output;
  // Plain output has the names with their ^ markup removed, while --raw keeps it as the module
  // gives it.
  EXPECT_EQ(run.Output.find('^'), std::string::npos) << "plain names\n" << run.Output;
  const TRun raw = Stervane("info --raw");
  ASSERT_EQ(raw.ExitCode, 0) << raw.Output;
  EXPECT_NE(raw.Output.find("^b^aPhase inversion"), std::string::npos) << raw.Output;
}

// Lines for a developer (the window system's, the cursor library's warning) stay in the debug
// log; with a display named or not, stderr stays empty.
TEST_F(StervaneCli, InfoAndSnapshotWriteNothingOnStderr) {
  // The first environment has no display at all. The second names one that cannot be reached. In
  // both, with STERVANE_DEBUG unset, stderr must stay empty.
  for (const std::string environment : {"env -u STERVANE_DEBUG -u DISPLAY ", "env -u STERVANE_DEBUG DISPLAY=:nowhere "})
    for (const std::string& command : {std::string("info"), "snapshot " + Path("editor.png")}) {
      SCOPED_TRACE(environment + command);
      const std::string line = environment + STERVANE_DIST_DIR + "/bin/stervane " + command + " >/dev/null 2>" + Path("errors");
      EXPECT_EQ(std::system(line.c_str()), 0);
      EXPECT_EQ(ReadText("errors"), "");
    }
}

// What the module made of the settings is shown on one line, before anything else: a text it
// reads as something else than meant shows there.
TEST_F(StervaneCli, RenderAndInfoShowTheSettingsInForce) {
  const std::string in = WriteWave("in.wav", 2, 100);
  // A phase of "abc" is accepted. The first line shows what the module made of it, 0.0 ms, rather
  // than an error.
  const std::string settings = " --set pan=-64 --set position=0 --set phase=abc";
  for (const std::string& command : {"info" + settings, "render " + in + " " + Path("out.wav") + settings}) {
    SCOPED_TRACE(command);
    const TRun run = Stervane(command);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::string first = run.Output.substr(0, run.Output.find('\n'));
    EXPECT_EQ(first, "pan 50% left, volume 80%, separation Original, phase 0.0ms right, "
                     "position PRE, inversion NONE");
  }
}

TEST_F(StervaneCli, HelpAndVersionAnswerAndUnknownOptionsAreRefused) {
  const std::string tools = std::string(STERVANE_DIST_DIR) + "/bin/";
  const TRun version = Stervane("--version");
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Output, "stervane " STERVANE_VERSION "\n");
  for (const char* tool : {"graphics-sheet", "text-sheet"}) {
    SCOPED_TRACE(tool);
    // Each tool runs with the test folder as its working directory. Any picture it wrote for an
    // option it should have refused would land there, which the count below would catch.
    const std::string program = "cd " + Folder.string() + " && " + tools + tool;
    EXPECT_EQ(std::system((program + " --help >/dev/null").c_str()), 0);
    EXPECT_NE(std::system((program + " --frobnicate " + Path("x") + " 2>/dev/null").c_str()), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 0)
        << "no picture written for an option";
  }
}

// A damaged input ends the render with an error: no truncated output, and an existing output
// file is left as it was.
TEST_F(StervaneCli, DamagedInputFailsAndKeepsTheExistingOutput) {
  // 200000 frames of 16-bit FLAC. Overwriting 4096 bytes in the middle of the file damages the
  // frames there.
  const std::string in = WriteWave("in.flac", 2, 200000, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  {
    std::fstream file(in, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(fs::file_size(in) / 2));
    const std::string garbage(4096, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  std::ofstream(Path("out.wav")) << "an earlier render";
  // With long blocks the decoder's error comes with the frames before it, and the next read
  // would clear it.
  const TRun run = Stervane("render --block 65536 " + in + " " + Path("out.wav"));
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("cannot read " + in), std::string::npos) << run.Output;
  EXPECT_EQ(ReadText("out.wav"), "an earlier render");
  // Only the damaged input and the earlier output are left, so the render left no part file.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 2);
}

// A termination request or a hang-up is handled as an interrupt: the unfinished file goes.
TEST_F(StervaneCli, TerminationRemovesTheUnfinishedOutput) {
  const std::string wave = WriteWave("in.wav", 2, 1000);
  const std::string header = ReadText("in.wav");
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string fifo = Path("in-pipe.wav");
    // The input is a named pipe, so the render blocks in the middle of reading and the signal
    // arrives while a part file exists.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string output = Path("out.wav");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string program = std::string(STERVANE_DIST_DIR) + "/bin/stervane";
      // stdout goes to /dev/null. stderr stays with the test's own.
      dup2(open("/dev/null", O_WRONLY), 1);
      execl(program.c_str(), program.c_str(), "render", "--no-progress", fifo.c_str(), output.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    {
      // The whole file but its last frames: the render waits for more in the middle.
      std::ofstream pipe(fifo, std::ios::binary);
      // 800 bytes are 100 stereo float frames held back, so the input never ends while the signal
      // is on its way.
      pipe.write(header.data(), static_cast<std::streamsize>(header.size() - 800));
      pipe.flush();
      // The part file's name carries the child's process id, for example out.wav.part-1234.
      const std::string part = output + ".part-" + std::to_string(child);
      for (int wait = 0; wait < 500 && !fs::exists(part); ++wait) usleep(10000);
      ASSERT_TRUE(fs::exists(part));
      kill(child, signal);
      usleep(50000);
    }  // closing the pipe lets a blocked read return
    int status = 0;
    waitpid(child, &status, 0);
    // For SIGTERM, SIGHUP and SIGINT alike, the render must exit with status 1 rather than be
    // ended by the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    fs::remove(fifo);
    // The fifo has been removed and the part file must be gone too, so only in.wav remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 1)
        << "only the input is left";
  }
}

TEST_F(StervaneCli, StateSaveErrorsNameTheFileAndTheCause) {
  fs::create_directories(Path("folder"));
  struct Case {
    std::string File;
    std::string Message;
  };
  const Case cases[] = {
      {Path("folder"), Path("folder") + ": Is a directory"},
      {Path("folder") + "/", Path("folder") + "/: Is a directory"},
      {Path("missing/s.state"), Path("missing/s.state") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const TRun run = Stervane("state save " + c.File);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    // The folder stays empty in every case, including when the target is the folder itself.
    EXPECT_TRUE(fs::is_empty(Path("folder"))) << "no part file left";
  }
  // The file system refuses; the message gives its reason, not that of the clean-up after it.
  const TRun refused = Stervane("state save /sys/stervane-test.state");
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_NE(refused.Output.find("/sys/stervane-test.state: "), std::string::npos) << refused.Output;
  EXPECT_EQ(refused.Output.find("No such file"), std::string::npos) << refused.Output;
}

}  // namespace

// Every factory preset, by each of its names in every shipped language (and in other case),
// gives exactly its state block from the one list of presets.
TEST_F(StervaneCli, EveryPresetByEveryNameGivesItsStateBlock) {
  // The generated table is searched by identifier, so a preset missing from it fails here rather
  // than in the loop below.
  for (const TFactoryPreset& preset : FactoryPresets) {
    const TPresetEntry* entry = nullptr;
    for (const TPresetEntry& generated : PresetTable)
      if (std::string(generated.Id) == preset.Id) entry = &generated;
    ASSERT_NE(entry, nullptr) << preset.Id << " is missing from the generated table";
    // A preset is tried by its identifier, every generated name (English first), and the English
    // name in upper case under the classic locale. With the quotes added below, names with spaces
    // reach the tool as one argument.
    std::vector<std::string> names{preset.Id};
    for (const TPresetName& name : entry->Names) names.push_back(name.Text);
    names.push_back(boost::algorithm::to_upper_copy(std::string(preset.Name), std::locale::classic()));
    // Names[1] is the first translation. It must differ from the English name, so at least one
    // catalogue really translated every preset.
    EXPECT_NE(std::string(entry->Names[1].Text), preset.Name) << "a translated name for " << preset.Id;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const TRun run = Stervane("state save " + Path("p.state") + " --preset \"" + name + "\"");
      ASSERT_EQ(run.ExitCode, 0) << run.Output;
      const std::string bytes = ReadText("p.state");
      ASSERT_EQ(bytes.size(), 24u);
      std::array<int32_t, 6> values{};
      std::memcpy(values.data(), bytes.data(), 24);
      EXPECT_EQ(values, preset.Values);
    }
  }
}

// The list shows each preset's settings as the module reads them, in the language asked for,
// and every command that takes settings takes a preset; --set still applies after it.
TEST_F(StervaneCli, PresetsListAndLoadInEveryCommand) {
  const TRun english = Stervane("presets");
  ASSERT_EQ(english.ExitCode, 0) << english.Output;
  EXPECT_NE(english.Output.find("Haas widening, 12 ms right: pan Centered, volume 80%, separation Original, "
                                "phase 12.1ms right, position POST, inversion NONE\n"),
            std::string::npos)
      << english.Output;
  EXPECT_NE(english.Output.find("Balance 30% left: pan 30% left,"), std::string::npos) << english.Output;
  // One line per preset, which is eight for the current list.
  EXPECT_EQ(std::count(english.Output.begin(), english.Output.end(), '\n'),
            static_cast<long>(std::size(FactoryPresets)));
  const TRun german = Stervane("presets --lang de");
  ASSERT_EQ(german.ExitCode, 0) << german.Output;
  EXPECT_NE(german.Output.find("Polarität links berichtigt: "), std::string::npos) << german.Output;
  EXPECT_NE(german.Output.find("inversion LINKS"), std::string::npos) << german.Output;

  // The identifier is much-wider, but the name "much wider" in lower case still matches. The later
  // --set volume=128 overrides the preset's 256 and shows as 40%, while the preset's separation
  // stays.
  const TRun info = Stervane("info --preset 'much wider' --set volume=128");
  ASSERT_EQ(info.ExitCode, 0) << info.Output;
  EXPECT_EQ(info.Output.substr(0, info.Output.find('\n')),
            "pan Centered, volume 40%, separation 75% separated, phase 0.0ms right, position POST, "
            "inversion NONE");
  const std::string in = WriteWave("in.wav", 2, 100);
  // A French name is accepted even though the output is read in English.
  const TRun render = Stervane("render " + in + " " + Path("out.wav") + " --preset 'Presque mono'");
  ASSERT_EQ(render.ExitCode, 0) << render.Output;
  EXPECT_NE(render.Output.find("separation 100% merged"), std::string::npos) << render.Output;
  const TRun snapshot = Stervane("snapshot " + Path("p.png") + " --preset 'left polarity fix'");
  EXPECT_EQ(snapshot.ExitCode, 0) << snapshot.Output;
}

TEST_F(StervaneCli, AnUnknownPresetIsOneLineNamingTheKnownOnes) {
  // Both an unknown name and an empty one are refused, with the one error line listing every
  // English name in double quotes.
  for (const std::string& command : {std::string("info --preset wide"), "state save " + Path("x.state") + " --preset ''"}) {
    SCOPED_TRACE(command);
    const TRun run = Stervane(command);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    EXPECT_NE(run.Output.find("unknown preset"), std::string::npos) << run.Output;
    for (const TFactoryPreset& preset : FactoryPresets)
      EXPECT_NE(run.Output.find(std::string("\"") + preset.Name + "\""), std::string::npos) << run.Output;
  }
  EXPECT_FALSE(fs::exists(Path("x.state")));
  // A preset and a state file are refused together.
  const TRun both = Stervane("info --preset defaults --state " + Path("x.state"));
  EXPECT_NE(both.ExitCode, 0) << "a preset and a state file are one too many";
}
