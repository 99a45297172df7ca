// The wrapper driven by a lilv host, against the module driven directly through the binary
// contract: every output sample must be the same.

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "tests/lv2/Lv2TestHost.h"
#include "tests/support/SameSamples.h"

namespace {

// The values are in parameter order; tests set them on both the wrapper's ports and the reference,
// so the outputs must match sample for sample.
constexpr TParamValues Spread = {40, 256, -48, 226, 0, 0};     // pan, wider, 10 ms PRE
constexpr TParamValues Narrow = {-90, 300, 60, -100, 1, 2};   // POST delay on the left, inverted

// The module as the command-line tool drives it: what the wrapper must reproduce.
class TReference {
 public:
  explicit TReference(int32_t SampleRate = 44100)
      : Host(TStandInHost::TOptions{}),
        Module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so"),
        Plug(Module, Host, 1) {
    // The rate is sent before any render, so both sides start from the same sample rate.
    Plug.Request(PR_SampleRate, 0, SampleRate);
  }
  void Set(int32_t Index, int32_t Value) { Plug.Set(Index, Value); }
  void Set(const TParamValues& Values) {
    // Exactly six parameters are set, indices 0 to 5.
    for (int32_t i = 0; i < 6; ++i) Set(i, Values[i]);
  }
  // Renders one host block the way the wrapper does: in parts of at most PartFrames.
  void Run(const std::vector<float>& Input, size_t Offset, uint32_t Frames, uint32_t PartFrames,
           std::vector<float>& Output) {
    // A host block longer than PartFrames is split: Frames 200 with PartFrames 64 renders 64, 64,
    // 64 and then 8.
    for (uint32_t done = 0; done < Frames;) {
      const uint32_t part = std::min(Frames - done, PartFrames);
      // The input is interleaved stereo, two floats per frame, so frame offsets are doubled.
      std::vector<float> block(Input.begin() + 2 * (Offset + done),
                               Input.begin() + 2 * (Offset + done + part));
      // Rendering works in place on a copy, leaving the shared input unchanged.
      Plug.Render(block.data(), block.data(), static_cast<int32_t>(part));
      Output.insert(Output.end(), block.begin(), block.end());
      done += part;
    }
  }

 private:
  // Host and Module are declared before Plug, so they are built before the instance made from them
  // and destroyed after it.
  TStandInHost Host;
  TPlugModule Module;
  TPlugInstance Plug;
};

class Lv2WrapperTest : public testing::Test {
 protected:
  TLv2World World;
};

TEST_F(Lv2WrapperTest, TwoInstancesMatchTheModuleAtEveryBlockSize) {
  struct TCase {
    uint32_t HostBlock;
    uint32_t MaxBlock;  // announced by the host; 0 announces nothing
    TWorkerKind Worker;
  };
  // Blocks of 1 and 7 are shorter than announced, 64 matches, 200 exceeds it and 333 comes with no
  // announcement; the worker kind varies across cases.
  const TCase cases[] = {
      {1, 64, TWorkerKind::Immediate},   {7, 64, TWorkerKind::Immediate},
      {64, 64, TWorkerKind::None},       {200, 64, TWorkerKind::Immediate},  // longer than announced
      {333, 0, TWorkerKind::None},
  };
  // With nothing announced, the reference splits blocks at 4096 frames, so a 333-frame block
  // renders whole.
  constexpr uint32_t UnannouncedPart = 4096;
  const size_t frames = 2000;
  const std::vector<float> input = TestSignal(frames);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.HostBlock << ", announced " << c.MaxBlock
                                    << ", worker " << static_cast<int>(c.Worker));
    const TTestHostOptions options{c.Worker, c.MaxBlock};
    // Two instances of one world run side by side with different settings, so any state shared
    // between them would show as a mismatch.
    TLv2TestInstance first(World, options), second(World, options);
    TReference firstReference, secondReference;
    // Set after activation, so run() is what applies them.
    first.SetParams(Spread);
    second.SetParams(Narrow);
    firstReference.Set(Spread);
    secondReference.Set(Narrow);
    // The reference splits by the part size the wrapper is expected to use for the announced
    // maximum.
    const uint32_t part = c.MaxBlock ? c.MaxBlock : UnannouncedPart;
    std::vector<float> firstOut, secondOut, firstExpected, secondExpected;
    for (size_t offset = 0; offset < frames; offset += c.HostBlock) {
      // The last block is shorter when frames is not a multiple: with 333, the offsets reach 1998
      // and the last block is 2 frames.
      const auto block = static_cast<uint32_t>(std::min<size_t>(c.HostBlock, frames - offset));
      first.Run(input, offset, block, firstOut);
      second.Run(input, offset, block, secondOut);
      firstReference.Run(input, offset, block, part, firstExpected);
      secondReference.Run(input, offset, block, part, secondExpected);
    }
    EXPECT_TRUE(SameSamples(firstExpected, firstOut));
    EXPECT_TRUE(SameSamples(secondExpected, secondOut));
  }
}

// Every phase and position change lands on the block it was made for, whether or not the host
// offers a worker, while jobs of a worker would still be waiting: no block is left silent.
TEST_F(Lv2WrapperTest, DelayChangesLandOnTheirBlockWithOrWithoutAWorker) {
  // Both a host without a worker and one whose jobs stay pending (Deferred) must give the
  // reference output block by block.
  for (TWorkerKind worker : {TWorkerKind::None, TWorkerKind::Deferred}) {
    SCOPED_TRACE(static_cast<int>(worker));
    // Both sides run at 192000 Hz, so the same values mean the same delays in frames.
    TLv2TestInstance effect(World, {worker, 64}, 192000);
    TReference reference(192000);
    const std::vector<float> input = TestSignal(200 * 64);
    std::vector<float> out, expected;
    for (int32_t change = 0; change < 200; ++change) {
      TParamValues values = Spread;
      // The sign alternates and the magnitude grows: change 0 gives 100, change 1 gives -101 and
      // change 2 gives 102, so every block brings a new phase value.
      values[3] = (change % 2 ? -1 : 1) * (100 + change);
      // Index 4 flips every two blocks: 0, 0, 1, 1, 0 and so on.
      values[4] = change / 2 % 2;
      effect.SetParams(values);
      reference.Set(values);
      const size_t offset = static_cast<size_t>(change) * 64;
      effect.Run(input, offset, 64, out);
      reference.Run(input, offset, 64, 64, expected);
    }
    // With Deferred, PendingWork counts the jobs still held; zero means every change was applied
    // without them.
    EXPECT_EQ(effect.PendingWork(), 0u) << "nothing is left for later";
    EXPECT_TRUE(SameSamples(expected, out));
  }
}

TEST_F(Lv2WrapperTest, PortValuesAreRoundedAndKeptInRange) {
  struct TCase {
    const char* Symbol;
    float Port;
    int32_t Index;
    int32_t Applied;
  };
  const float notANumber = std::numeric_limits<float>::quiet_NaN();
  // Each case sets one port to an out-of-range, fractional or non-number value and sets the
  // reference to the value the test expects applied: 5000 and -1e30 give 512 and -512, 39.6 gives
  // 40, NaN gives 256 and 7 gives 2.
  const TCase cases[] = {
      {"phase", 5000.0f, 3, 512},  {"phase", -1e30f, 3, -512}, {"pan", 39.6f, 0, 40},
      {"volume", notANumber, 1, 256}, {"inversion", 7.0f, 5, 2},
  };
  const std::vector<float> input = TestSignal(25000);  // longer than the longest delay
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Symbol << " = " << c.Port);
    TLv2TestInstance effect(World, {TWorkerKind::Immediate, 4096});
    TReference reference;
    effect.SetPort(c.Symbol, c.Port);
    reference.Set(c.Index, c.Applied);
    std::vector<float> out, expected;
    // 25000 frames in 4096-frame blocks make six full blocks and a last block of 424 frames.
    for (size_t offset = 0; offset < 25000; offset += 4096) {
      const auto block = static_cast<uint32_t>(std::min<size_t>(4096, 25000 - offset));
      effect.Run(input, offset, block, out);
      reference.Run(input, offset, block, 4096, expected);
    }
    EXPECT_TRUE(SameSamples(expected, out));
  }
}

// Frames of silence at the start of one channel of an interleaved block.
size_t LeadingSilence(const std::vector<float>& Block, size_t Channel) {
  size_t frames = 0;
  while (2 * frames + Channel < Block.size() && Block[2 * frames + Channel] == 0.0f) ++frames;
  return frames;
}

TEST_F(Lv2WrapperTest, ActivationForgetsTheDelayedSignal) {
  constexpr TParamValues delayedRight = {0, 256, 0, 226, 0, 0};  // about 10 ms, before the mix
  const std::vector<float> input = TestSignal(2048);
  TReference fresh;
  fresh.Set(delayedRight);
  std::vector<float> freshOut;
  // A fresh reference gives the right channel's delay in frames; the 400-frame floor checks that
  // the setting really delays it.
  fresh.Run(input, 0, 1024, 1024, freshOut);
  const size_t delay = LeadingSilence(freshOut, 1);
  ASSERT_GT(delay, 400u);

  TLv2TestInstance effect(World, {TWorkerKind::Immediate, 512});
  effect.SetParams(delayedRight);
  std::vector<float> before;
  // The 2048 frames fill the delay line with signal before deactivation.
  for (size_t offset = 0; offset < 2048; offset += 512) effect.Run(input, offset, 512, before);
  // Deactivate and activate are the only steps between the runs; afterwards the right channel must
  // start with exactly the fresh delay of silence, so none of the earlier signal comes out.
  lilv_instance_deactivate(effect.Instance());
  lilv_instance_activate(effect.Instance());
  std::vector<float> after;
  effect.Run(input, 0, 1024, after);
  EXPECT_EQ(LeadingSilence(after, 1), delay);
  EXPECT_EQ(LeadingSilence(after, 0), 0u);
}

// ---- state -----------------------------------------------------------------------------------

struct TStoredValue {
  // Holds one key's value as the state interface hands it over; with Found false, RetrieveValue
  // answers nothing.
  uint32_t Key = 0;
  uint32_t Type = 0;
  uint32_t Flags = 0;
  std::vector<uint8_t> Bytes;
  bool Found = true;
};

LV2_State_Status StoreValue(LV2_State_Handle Handle, uint32_t Key, const void* Value, size_t Size,
                            uint32_t Type, uint32_t Flags) {
  auto* stored = static_cast<TStoredValue*>(Handle);
  const auto* bytes = static_cast<const uint8_t*>(Value);
  *stored = {Key, Type, Flags, std::vector<uint8_t>(bytes, bytes + Size), true};
  return LV2_STATE_SUCCESS;
}

const void* RetrieveValue(LV2_State_Handle Handle, uint32_t Key, size_t* Size, uint32_t* Type,
                          uint32_t* Flags) {
  const auto* stored = static_cast<const TStoredValue*>(Handle);
  // Only the stored key is answered; any other key, or a value marked not found, gets nullptr as
  // if absent.
  if (!stored->Found || Key != stored->Key) return nullptr;
  *Size = stored->Bytes.size();
  *Type = stored->Type;
  *Flags = stored->Flags;
  return stored->Bytes.data();
}

const LV2_State_Interface& StateOf(const TLv2TestInstance& Effect) {
  const auto* state = static_cast<const LV2_State_Interface*>(Effect.Extension(LV2_STATE__interface));
  // extension_data may give null; the throw ends the test instead of calling through a null
  // interface.
  if (!state) throw std::runtime_error("no state interface");
  return *state;
}

TStoredValue SaveBlock(TLv2TestInstance& Effect) {
  TStoredValue stored;
  // Flags 0 and no features are passed to save.
  const LV2_State_Status status = StateOf(Effect).save(lilv_instance_get_handle(Effect.Instance()),
                                                       StoreValue, &stored, 0, nullptr);
  EXPECT_EQ(status, LV2_STATE_SUCCESS);
  return stored;
}

std::vector<uint8_t> BlockOf(const TParamValues& Values) {
  // Six int32 parameters make 24 bytes.
  std::vector<uint8_t> bytes(24);
  std::memcpy(bytes.data(), Values.data(), bytes.size());  // little-endian int32s
  return bytes;
}

// Applies the ports without sound: one frame of silence.
void ApplyPorts(TLv2TestInstance& Effect) {
  std::vector<float> out;
  // One stereo frame of zeros lets run() apply the control ports and adds only silence to the
  // delay lines.
  Effect.Run(std::vector<float>(2, 0.0f), 0, 1, out);
}

TEST_F(Lv2WrapperTest, StateIsTheModulesBlockAsAPortableChunk) {
  TLv2TestInstance effect(World, {TWorkerKind::Immediate, 64});
  effect.SetParams(Narrow);
  ApplyPorts(effect);
  const TStoredValue stored = SaveBlock(effect);
  // Key and type are compared as URIDs of the map the instance got, since a URID has meaning only
  // within one map.
  EXPECT_EQ(stored.Key, World.Urids().Map("urn:stervane:pelto-stervane#state"));
  EXPECT_EQ(stored.Type, World.Urids().Map(LV2_ATOM__Chunk));
  EXPECT_EQ(stored.Flags, uint32_t{LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE});
  EXPECT_EQ(stored.Bytes, BlockOf(Narrow));
}

TEST_F(Lv2WrapperTest, StateRoundTripsThroughLilv) {
  TLv2TestInstance saved(World, {TWorkerKind::Immediate, 64});
  saved.SetParams(Spread);
  ApplyPorts(saved);
  TUridMap& urids = World.Urids();
  struct TPortReader {
    TLv2TestInstance* Effect;
    LV2_URID FloatType;
    float Value;
  } reader{&saved, urids.Map(LV2_ATOM__Float), 0.0f};
  // The port callback reads each control port's current value as an atom float, so the lilv state
  // carries the ports as well as the chunk.
  LilvState* state = lilv_state_new_from_instance(
      World.Plugin(), saved.Instance(), urids.MapFeature(), nullptr, nullptr, nullptr, nullptr,
      [](const char* Symbol, void* Data, uint32_t* Size, uint32_t* Type) -> const void* {
        auto* reader = static_cast<TPortReader*>(Data);
        reader->Value = reader->Effect->Port(Symbol);
        *Size = sizeof reader->Value;
        *Type = reader->FloatType;
        return &reader->Value;
      },
      &reader, 0, nullptr);
  ASSERT_NE(state, nullptr);
  // Writing to text and parsing it back checks that the chunk survives lilv's text form, not just
  // memory.
  char* text = lilv_state_to_string(World.World(), urids.MapFeature(), urids.UnmapFeature(), state,
                                    "urn:stervane:test-state", nullptr);
  lilv_state_free(state);
  ASSERT_NE(text, nullptr);
  LilvState* loaded = lilv_state_new_from_string(World.World(), urids.MapFeature(), text);
  lilv_free(text);
  ASSERT_NE(loaded, nullptr);

  TLv2TestInstance restored(World, {TWorkerKind::Immediate, 64});
  lilv_state_restore(
      loaded, restored.Instance(),
      [](const char* Symbol, void* Data, const void* Value, uint32_t Size, uint32_t) {
        float port = 0;
        // At most 4 bytes of the restored value are copied into a float and set on the port of
        // that symbol.
        std::memcpy(&port, Value, std::min<size_t>(Size, sizeof port));
        static_cast<TLv2TestInstance*>(Data)->SetPort(Symbol, port);
      },
      &restored, 0, nullptr);
  lilv_state_free(loaded);

  EXPECT_EQ(SaveBlock(restored).Bytes, BlockOf(Spread));
  EXPECT_EQ(restored.Params(), Spread);
  // With the same history as the saved one (one silent frame), the restored instance sounds the
  // same: its delay line is in place and the ports changed nothing more.
  ApplyPorts(restored);
  const std::vector<float> input = TestSignal(2048);
  std::vector<float> savedOut, restoredOut;
  for (size_t offset = 0; offset < 2048; offset += 64) {
    saved.Run(input, offset, 64, savedOut);
    restored.Run(input, offset, 64, restoredOut);
  }
  EXPECT_TRUE(SameSamples(savedOut, restoredOut));
}

TEST_F(Lv2WrapperTest, RestoreWithoutOurBlockResetsAndAForeignTypeIsRefused) {
  TLv2TestInstance effect(World, {TWorkerKind::Immediate, 64});
  effect.SetParams(Narrow);
  ApplyPorts(effect);
  const LV2_Handle handle = lilv_instance_get_handle(effect.Instance());

  // The saved value gets a string type and Spread's bytes; the wrong type must be refused with
  // nothing applied, so Narrow is still saved afterwards.
  TStoredValue foreign = SaveBlock(effect);
  foreign.Type = World.Urids().Map(LV2_ATOM__String);
  foreign.Bytes = BlockOf(Spread);
  EXPECT_EQ(StateOf(effect).restore(handle, RetrieveValue, &foreign, 0, nullptr),
            LV2_STATE_ERR_BAD_TYPE);
  EXPECT_EQ(SaveBlock(effect).Bytes, BlockOf(Narrow));

  // With no value under the key, restore succeeds and resets the instance to DefaultParams.
  TStoredValue empty;
  empty.Found = false;
  EXPECT_EQ(StateOf(effect).restore(handle, RetrieveValue, &empty, 0, nullptr), LV2_STATE_SUCCESS);
  effect.DisconnectControls();  // the ports still say Narrow: save what the instance holds
  EXPECT_EQ(SaveBlock(effect).Bytes, BlockOf(DefaultParams));
}

// The chunk holds what the ports say, also before run() has applied them.
TEST_F(Lv2WrapperTest, SaveTellsWhatThePortsSay) {
  TLv2TestInstance effect(World, {TWorkerKind::Deferred, 64});
  effect.SetParams(Narrow);
  ApplyPorts(effect);
  // Spread reaches the ports but no run() applies it, and save must still report Spread.
  effect.SetParams(Spread);
  EXPECT_EQ(SaveBlock(effect).Bytes, BlockOf(Spread));
  effect.DisconnectControls();
  EXPECT_EQ(SaveBlock(effect).Bytes, BlockOf(Narrow)) << "unconnected ports: what was applied";
}

// A restore is final: no change made before it comes back afterwards.
TEST_F(Lv2WrapperTest, RestoreIsNotUndoneByAnEarlierChange) {
  TLv2TestInstance effect(World, {TWorkerKind::Deferred, 64});
  effect.SetParams(Spread);
  ApplyPorts(effect);  // a host with a worker would now hold a job for the phase offset
  TStoredValue stored = SaveBlock(effect);
  stored.Bytes = BlockOf(Narrow);
  // This restore happens while the job from Spread is still held.
  EXPECT_EQ(StateOf(effect).restore(lilv_instance_get_handle(effect.Instance()), RetrieveValue,
                                    &stored, 0, nullptr),
            LV2_STATE_SUCCESS);
  effect.SetParams(Narrow);  // as a host restores the ports with the state
  // The job from before the restore runs only now; the save that follows shows whether it brought
  // Spread back.
  effect.RunPendingWork();
  ApplyPorts(effect);
  effect.DisconnectControls();
  EXPECT_EQ(SaveBlock(effect).Bytes, BlockOf(Narrow));
}

// Without urid:map there is no key to store the block under: save and restore say so and
// store nothing.
TEST_F(Lv2WrapperTest, StateWithoutUridMapIsRefused) {
  // The third option false makes the instance without urid:map.
  TLv2TestInstance effect(World, {TWorkerKind::None, 0, false});
  const LV2_Handle handle = lilv_instance_get_handle(effect.Instance());
  TStoredValue stored;
  // Found is false beforehand, so any store during save would turn it true.
  stored.Found = false;
  EXPECT_EQ(StateOf(effect).save(handle, StoreValue, &stored, 0, nullptr),
            LV2_STATE_ERR_NO_FEATURE);
  EXPECT_FALSE(stored.Found) << "nothing stored";
  EXPECT_EQ(StateOf(effect).restore(handle, RetrieveValue, &stored, 0, nullptr),
            LV2_STATE_ERR_NO_FEATURE);
}

}  // namespace
