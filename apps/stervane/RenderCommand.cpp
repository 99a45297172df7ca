/*
 * Renders an audio file through the module. RenderFile checks the options and the input, picks an
 * output format, creates the session at the input's rate and prints its settings. It writes into a
 * temporary file and renames it to the output only after Render and the close succeed; on any
 * exception it removes that file. Render reads blocks, copies mono input to both channels, runs
 * the module in place and writes stereo frames. It checks for interrupts and read errors around
 * each read.
 */
#include "apps/stervane/RenderCommand.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <locale>
#include <memory>
#include <vector>

#include <boost/algorithm/string/case_conv.hpp>

#include "apps/stervane/Interrupts.h"
#include "platform/host/PlugAbi.h"
#include "platform/toolkit/Exceptions.h"

namespace {

struct TSndFileCloser {
  void operator()(SNDFILE* File) const { sf_close(File); }
};
using TSndFile = std::unique_ptr<SNDFILE, TSndFileCloser>;

// The container chosen by the output's extension, from libsndfile's own list.
int MajorFormatFor(const std::string& Path) {
  // Compared lowercased without its dot: "Song.WAV" gives "wav". A size above 1 rules out no
  // extension and a lone dot.
  const std::string extension =
      boost::algorithm::to_lower_copy(std::filesystem::path(Path).extension().string(), std::locale::classic());
  if (extension.size() > 1) {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
      SF_FORMAT_INFO info{};
      info.format = i;
      sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
      if (info.extension && extension.substr(1) == info.extension) return info.format;
    }
    // Spellings that libsndfile's list does not give as a format's extension.
    if (extension == ".aiff") return SF_FORMAT_AIFF;
    if (extension == ".oga") return SF_FORMAT_OGG;
  }
  throw Exception("cannot tell the audio format of " + Path + " from its extension");
}

// The input's sample format when the output container can hold it, else the best it can.
int OutputFormatFor(const std::string& Path, const SF_INFO& Input) {
  const int major = MajorFormatFor(Path);
  // Tried in order: the input's own subtype keeps 24-bit WAV as 24-bit FLAC. A float input goes to
  // PCM_24 for FLAC, which holds no float. Vorbis and Opus are reached only for containers that
  // take nothing else.
  const int candidates[] = {Input.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT, SF_FORMAT_PCM_24,
                            SF_FORMAT_PCM_16, SF_FORMAT_VORBIS, SF_FORMAT_OPUS};
  for (int subtype : candidates) {
    SF_INFO probe{};
    probe.samplerate = Input.samplerate;
    // The output is always stereo, so only stereo formats count.
    probe.channels = 2;
    probe.format = major | subtype;
    if (sf_format_check(&probe)) return probe.format;
  }
  throw Exception("the format of " + Path + " cannot hold stereo audio at " +
                  std::to_string(Input.samplerate) + " Hz");
}

class TProgressBar {
 public:
  // Total must be positive because Update divides by it.
  TProgressBar(sf_count_t Total, bool Wanted) : Total(Total), Shown(Wanted && Total > 0 && isatty(2)) {}
  void Update(sf_count_t Done) {
    if (!Shown) return;
    // Done 1500 of 6000 gives 25% and 7 of 30 marks; the bar is redrawn only when the percentage
    // changes.
    const int percent = static_cast<int>(Done * 100 / Total);
    if (percent == Last) return;
    Last = percent;
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\rrendering [%-30s] %3d%%", std::string(filled, '#').c_str(), percent);
    std::fflush(stderr);
  }
  ~TProgressBar() {
    // Ends the carriage-return line only if a bar was drawn.
    if (Shown && Last >= 0) std::fputc('\n', stderr);
  }

 private:
  sf_count_t Total;
  bool Shown;
  int Last = -1;
};

void Render(TSession& Session, SNDFILE* In, const SF_INFO& InInfo, SNDFILE* Out,
            const TRenderOptions& Options) {
  const int frames = Options.BlockFrames;
  // input holds interleaved frames with the file's channels; block always holds two channels.
  std::vector<float> input(static_cast<size_t>(frames) * InInfo.channels);
  std::vector<float> block(static_cast<size_t>(frames) * 2);
  TProgressBar progress(InInfo.frames, Options.Progress);
  sf_count_t done = 0;
  for (;;) {
    // Checked before and after the read, which can block for a while.
    if (Interrupted()) throw Exception("interrupted");
    const sf_count_t got = sf_readf_float(In, input.data(), frames);
    if (Interrupted()) throw Exception("interrupted");
    // Read now: the next read clears it. A decoder may fail after delivering part of a block.
    if (sf_error(In) != SF_ERR_NO_ERROR)
      throw Exception("cannot read " + Options.Input + ": " + sf_strerror(In));
    // Zero frames read ends the file.
    if (got <= 0) break;
    if (InInfo.channels == 1) {
      // Mono input: each sample goes to both channels.
      for (sf_count_t i = 0; i < got; ++i) block[2 * i] = block[2 * i + 1] = input[i];
    } else {
      // Stereo input is already interleaved as the module takes it: got frames are got × 2
      // samples.
      std::copy_n(input.begin(), got * 2, block.begin());
    }
    // The module processes the block in place: the same buffer is input and output.
    Session.Plug().Render(block.data(), block.data(), static_cast<int32_t>(got));
    if (sf_writef_float(Out, block.data(), got) != got)
      throw Exception(std::string("cannot write the output: ") + sf_strerror(Out));
    done += got;
    progress.Update(done);
  }
  if (Interrupted()) throw Exception("interrupted");
  // Some decoders stop at damaged data without reporting an error: the frame count tells.
  if (done < InInfo.frames)
    throw Exception("cannot read " + Options.Input + ": it ends after " + std::to_string(done) +
                    " of its " + std::to_string(InInfo.frames) + " frames");
}

}  // namespace

void RenderFile(TSessionOptions SessionOptions, const TRenderOptions& Options) {
  // Bounds the buffer sizes Render allocates.
  if (Options.BlockFrames < 1 || Options.BlockFrames > 65536)
    throw Exception("--block must be from 1 to 65536 frames");
  SF_INFO inInfo{};
  TSndFile in(sf_open(Options.Input.c_str(), SFM_READ, &inInfo));
  if (!in) throw Exception("cannot read " + Options.Input + ": " + sf_strerror(nullptr));
  if (inInfo.samplerate < SampleRateMin || inInfo.samplerate > SampleRateMax)
    throw Exception(Options.Input + " has a sample rate of " + std::to_string(inInfo.samplerate) +
                    " Hz; the effect works at " + std::to_string(SampleRateMin) + " to " +
                    std::to_string(SampleRateMax) + " Hz");
  if (inInfo.channels > 2)
    throw Exception(Options.Input + " has " + std::to_string(inInfo.channels) +
                    " channels; only mono and stereo files can be rendered");

  SF_INFO outInfo{};
  outInfo.samplerate = inInfo.samplerate;
  outInfo.channels = 2;
  outInfo.format = OutputFormatFor(Options.Output, inInfo);
  // The session learns the file's rate before state and settings load.
  SessionOptions.SampleRate = inInfo.samplerate;
  TSession session(SessionOptions);
  // Flushed so the settings appear before any progress output on stderr.
  std::printf("%s\n", session.SettingsLine().c_str());
  std::fflush(stdout);

  // Before the unfinished file exists: an interrupt that came between its making and the guard
  // would end the program with the file left behind.
  const TInterruptGuard interrupts;
  // Written beside the output and renamed at the end, so a failed render leaves no output.
  const std::string temporary = Options.Output + ".part-" + std::to_string(getpid());
  TSndFile out(sf_open(temporary.c_str(), SFM_WRITE, &outInfo));
  if (!out) throw Exception("cannot write " + Options.Output + ": " + sf_strerror(nullptr));
  try {
    Render(session, in.get(), inInfo, out.get(), Options);
    // Released before closing, so the catch below cannot close it twice; a failed close means the
    // file may be incomplete.
    if (sf_close(out.release()) != 0) throw Exception("cannot finish " + Options.Output);
    std::error_code error;
    std::filesystem::rename(temporary, Options.Output, error);
    if (error) throw Exception("cannot write " + Options.Output + ": " + error.message());
  } catch (...) {
    // Closes the file if Render failed while it was still open, before it is removed.
    out.reset();
    std::remove(temporary.c_str());
    throw;
  }
}
