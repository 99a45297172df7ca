/*
 * Checks the state exchange: ExchangeState with 1 writes the six parameters in index order as
 * 32-bit integers into a TMemoryStream, and with 0 reads them back. Block builds such a block from
 * integers, and Save and Load wrap the stream for each direction. The tests cover the default
 * block, a round trip into a fresh instance, the delay and coefficients rebuilt after a load,
 * short blocks and out-of-range values.
 */
#include <cstring>

#include "platform/com/MemoryStream.h"
#include "tests/plugin/EffectFixture.h"

namespace {

std::vector<uint8_t> Block(std::initializer_list<int32_t> Values) {
  std::vector<uint8_t> bytes(Values.size() * 4);
  // The integers are copied in the machine's own byte order, the same order the plugin's raw block
  // is compared in.
  std::memcpy(bytes.data(), std::data(Values), bytes.size());
  return bytes;
}

std::vector<uint8_t> Save(TTestPlug& Plug) {
  TMemoryStream stream;
  Plug.ExchangeState(stream.Stream(), 1);
  return stream.Data();
}

void Load(TTestPlug& Plug, std::vector<uint8_t> Bytes) {
  TMemoryStream stream(std::move(Bytes));
  Plug.ExchangeState(stream.Stream(), 0);
}

TEST_F(EffectTest, DefaultStateBlock) {
  EXPECT_EQ(Save(*Plug), Block({0, 256, 0, 0, 1, 0}));
}

TEST_F(EffectTest, SaveThenRestoreIntoAFreshInstance) {
  const auto block = Block({-40, 300, 50, -300, 0, 2});
  Load(*Plug, block);
  EXPECT_EQ(Save(*Plug), block);
  TTestPlugPtr fresh = CreateTestPlug(Host);
  Load(*fresh, Save(*Plug));
  Plug->ComputeCoefficients();
  fresh->ComputeCoefficients();
  EXPECT_EQ(fresh->TargetCoef(), Plug->TargetCoef());
  EXPECT_EQ(fresh->DelayLine().ByteLength, Plug->DelayLine().ByteLength);
  EXPECT_EQ(fresh->DelayMode(), 0);
  // A restore changes the parameters without reporting edits or showing hints to the host.
  EXPECT_TRUE(Host.EditedParams().empty()) << "restoring tells the host nothing";
  EXPECT_TRUE(Host.Hints().empty());
}

TEST_F(EffectTest, RestoringPhaseZeroEmptiesTheDelay) {
  Load(*Plug, Block({0, 256, 0, 300, 1, 0}));
  EXPECT_EQ(Plug->DelayMode(), 1);
  Load(*Plug, Block({0, 256, 0, 0, 1, 0}));
  EXPECT_EQ(Plug->DelayMode(), -1);
  // Loading phase 0 releases the delay buffer, not only the delay mode.
  EXPECT_EQ(Plug->DelayLine().Buffer, nullptr);
}

TEST_F(EffectTest, InversionSevenIsStoredButDoesNotInvert) {
  Load(*Plug, Block({0, 256, 0, 0, 1, 7}));
  EXPECT_EQ(Plug->Param(ParamInversion), 7);
  Plug->ComputeCoefficients();
  EXPECT_EQ(Plug->TargetCoef(), (std::array<float, 4>{1, 1, 0, 0}));
}

TEST_F(EffectTest, ShortStreamKeepsTheRemainingParameters) {
  Set(ParamPhase, 100);
  Set(ParamInversion, 1);
  // Only two integers arrive, so only pan and volume change. The phase and inversion set above
  // keep their values.
  Load(*Plug, Block({10, 200}));
  EXPECT_EQ(Plug->Param(ParamPan), 10);
  EXPECT_EQ(Plug->Param(ParamVolume), 200);
  EXPECT_EQ(Plug->Param(ParamPhase), 100);
  EXPECT_EQ(Plug->Param(ParamInversion), 1);
}

TEST_F(EffectTest, HostileStateBlockStaysBounded) {
  Load(*Plug, Block({0, -5, 0, 2147483647, 1, 7}));
  // The largest phase still gives at most 22050 samples, and volume -5 gives a gain of 0.
  EXPECT_EQ(Plug->DelayLine().ByteLength / 4, 22050);
  EXPECT_EQ(Plug->Volume(), 0.0f) << "a negative volume is derived as silence";
}

}  // namespace
