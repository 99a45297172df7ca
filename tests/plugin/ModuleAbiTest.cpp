// Drives the built module the way a host written elsewhere would: dlopen, raw byte offsets and
// raw operation slots. Deliberately includes none of the project's headers.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ModulePath() { return std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so"; }

template <typename T>
T At(const void* Base, size_t Offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(Base) + Offset, sizeof value);
  return value;
}

// ---- a raw host: a table of 34 slots, the application window at byte 16 --------------------

struct RawHost {
  void** Table;
  void* Unused;
  // Lands at byte 16, after two pointers, which is where the module reads the application window.
  int64_t AppWindow;
};
int ReadyCalls = 0;
int Locks = 0;
std::u16string LastError;

// Op 33 is counted. For op 85, Index carries a pointer to a UTF-16 string, which is copied into
// LastError.
int64_t HostCall(RawHost*, int64_t, int32_t Op, int64_t Index, int64_t) {
  if (Op == 33) ++ReadyCalls;
  if (Op == 85) LastError = reinterpret_cast<const char16_t*>(Index);
  return 0;
}
void ParamEdited(RawHost*, int64_t, int32_t, int32_t) {}
void ShowHint(RawHost*, int64_t, const char*) {}
// Lock increments and Unlock decrements, so Locks returns to 0 only when every lock was released.
void Lock(RawHost*, int64_t) { ++Locks; }
void Unlock(RawHost*, int64_t) { --Locks; }

// ---- a raw stream: COM slots 3 (Read) and 4 (Write) over a byte buffer ----------------------

struct RawStream {
  void** Table;
  std::vector<uint8_t>* Bytes;
  size_t Offset;
};
// Copies at most what remains after Offset, so a short buffer yields fewer bytes through Got. It
// always returns 0.
int32_t StreamRead(RawStream* S, void* Data, uint32_t Count, uint32_t* Got) {
  const size_t n = std::min<size_t>(Count, S->Bytes->size() - S->Offset);
  std::memcpy(Data, S->Bytes->data() + S->Offset, n);
  S->Offset += n;
  if (Got) *Got = static_cast<uint32_t>(n);
  return 0;
}
// Appends bytes and never overwrites, so a write starting from an empty vector gives exactly the
// bytes written.
int32_t StreamWrite(RawStream* S, const void* Data, uint32_t Count, uint32_t* Written) {
  const auto* bytes = static_cast<const uint8_t*>(Data);
  S->Bytes->insert(S->Bytes->end(), bytes, bytes + Count);
  if (Written) *Written = Count;
  return 0;
}

class ModuleAbi : public ::testing::Test {
 protected:
  // Only slots 0, 1, 2, 32 and 33 of the table are filled, and the other 29 stay null.
  void SetUp() override {
    Module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Module, nullptr) << dlerror();
    auto create = reinterpret_cast<void* (*)(RawHost*, int64_t)>(dlsym(Module, "CreatePlugInstance"));
    ASSERT_NE(create, nullptr);
    HostTable[0] = reinterpret_cast<void*>(HostCall);
    HostTable[1] = reinterpret_cast<void*>(ParamEdited);
    HostTable[2] = reinterpret_cast<void*>(ShowHint);
    HostTable[32] = reinterpret_cast<void*>(Lock);
    HostTable[33] = reinterpret_cast<void*>(Unlock);
    Host = {HostTable, nullptr, 0};
    // A distinctive tag, so its bytes can be found at offset 8 of the object.
    Plug = create(&Host, 0x1122334455667788);
    ASSERT_NE(Plug, nullptr);
  }
  void TearDown() override {
    // Slot 0 releases the instance, before the module is unloaded.
    if (Plug) Slot<void (*)(void*)>(0)(Plug);
    if (Module) dlclose(Module);
  }
  template <typename Fn>
  Fn Slot(int Index) {
    // The object's first pointer is its operation table.
    void** table = At<void**>(Plug, 0);
    return reinterpret_cast<Fn>(table[Index]);
  }
  int32_t ParamOp(int32_t Index, int32_t Value, int32_t Flags) {
    return Slot<int32_t (*)(void*, int32_t, int32_t, int32_t)>(6)(Plug, Index, Value, Flags);
  }

  void* Module = nullptr;
  void* HostTable[34] = {};
  RawHost Host{};
  void* Plug = nullptr;
};

TEST_F(ModuleAbi, ObjectAndDescriptorLayout) {
  EXPECT_EQ(At<int64_t>(Plug, 8), 0x1122334455667788);
  EXPECT_EQ(At<int64_t>(Plug, 24), 0) << "no editor window yet";
  // Bytes 32 through 167 of a fresh object must all be zero.
  for (size_t offset = 32; offset < 168; ++offset) ASSERT_EQ(At<uint8_t>(Plug, offset), 0) << offset;
  // Byte 16 holds a pointer to the descriptor, whose fields are checked at offsets 0, 4, 12, 20
  // and 24. Bytes 28 through 159 must be zero.
  const void* info = At<const void*>(Plug, 16);
  EXPECT_EQ(At<int32_t>(info, 0), 1);
  EXPECT_STREQ(At<const char*>(info, 4), "Pelto Stervane");
  EXPECT_STREQ(At<const char*>(info, 12), "Stervane");
  EXPECT_EQ(At<int32_t>(info, 20), 0x400000);
  EXPECT_EQ(At<int32_t>(info, 24), 6);
  for (size_t offset = 28; offset < 160; ++offset) ASSERT_EQ(At<uint8_t>(info, offset), 0) << offset;
  // Construction must call host op 33 exactly once.
  EXPECT_EQ(ReadyCalls, 1);
  EXPECT_EQ(Locks, 0) << "every lock taken during construction was released";
}

TEST_F(ModuleAbi, OperationsInSlotOrder) {
  // 6 ParamOp: normalised 2^30 sets volume to its maximum.
  EXPECT_EQ(ParamOp(1, 1 << 30, 0x21), 320);
  EXPECT_EQ(ParamOp(1, 0, 2), 320);
  // 1 HandleRequest: kinds, unknown requests.
  auto request = Slot<intptr_t (*)(void*, int32_t, intptr_t, intptr_t)>(1);
  // Request 52 answers 4 for 3, and 5 for both 1 and 17.
  EXPECT_EQ(request(Plug, 52, 3, 0), 4);
  EXPECT_EQ(request(Plug, 52, 1, 0), 5);
  EXPECT_EQ(request(Plug, 52, 17, 0), 5);
  EXPECT_EQ(request(Plug, 12345, 0, 0), 0);
  // 4 GetText: a name and a value text.
  auto getText = Slot<void (*)(void*, int32_t, int32_t, int32_t, char*)>(4);
  char text[256] = {};
  getText(Plug, 0, 2, 0, text);
  EXPECT_STREQ(text, "^b^aStereo separation");
  // Parameter 1 with value -64 reads as "50% left".
  getText(Plug, 1, 0, -64, text);
  EXPECT_STREQ(text, "50% left");
  // 5 HostValue answers 0.
  EXPECT_EQ((Slot<int32_t (*)(void*, int32_t, int32_t)>(5)(Plug, 1, 99)), 0);
  // 2 does nothing.
  Slot<void (*)(void*)>(2)(Plug);
  // 7 Render: a block through the mix.
  std::vector<float> block(64, 0.25f);
  // 64 floats are 32 stereo frames, rendered in place.
  Slot<void (*)(void*, const float*, float*, int32_t)>(7)(Plug, block.data(), block.data(), 32);
  EXPECT_EQ(block[0], 0.0f) << "the first frame starts from silence";
  // Index 62 is the left sample of the last frame, which has risen above zero by then.
  EXPECT_GT(block[62], 0.0f);
}

TEST_F(ModuleAbi, StateThroughARawStream) {
  // Flags 1 stores a raw value: -40 in parameter 0 and 2 in parameter 5.
  ParamOp(0, -40, 1);
  ParamOp(5, 2, 1);
  // Slots 0 through 2 and 5 through 13 are null. Only Read and Write are filled.
  void* streamTable[14] = {};
  streamTable[3] = reinterpret_cast<void*>(StreamRead);
  streamTable[4] = reinterpret_cast<void*>(StreamWrite);
  std::vector<uint8_t> bytes;
  RawStream stream{streamTable, &bytes, 0};
  auto exchange = Slot<void (*)(void*, void*, int32_t)>(3);
  // Argument 1 writes the state: six int32, one per parameter 0 through 5, which makes 24 bytes,
  // with parameter 1 at its default of 256.
  exchange(Plug, &stream, 1);
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(At<int32_t>(bytes.data(), 0), -40);
  EXPECT_EQ(At<int32_t>(bytes.data(), 4), 256);
  EXPECT_EQ(At<int32_t>(bytes.data(), 16), 1);
  EXPECT_EQ(At<int32_t>(bytes.data(), 20), 2);
  const int32_t restored[6] = {5, 100, -3, 7, 0, 1};
  std::memcpy(bytes.data(), restored, 24);
  stream.Offset = 0;
  // Argument 0 reads the six values back from the start, and each parameter must then report its
  // restored value.
  exchange(Plug, &stream, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ParamOp(i, 0, 2), restored[i]) << i;
}

TEST_F(ModuleAbi, ReservedSlotsReportAnAbstractErrorToTheHost) {
  // Every slot from 8 through 19 must report the same error to the host.
  for (int slot = 8; slot < 20; ++slot) {
    LastError.clear();
    Slot<void (*)(void*)>(slot)(Plug);
    EXPECT_EQ(LastError, u"Abstract Error") << slot;
  }
}

// The dynamic symbol table of the module defines exactly one symbol of its own.
TEST(ModuleExports, OnlyTheEntryPoint) {
  std::ifstream file(ModulePath(), std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
  const auto header = At<Elf64_Ehdr>(image.data(), 0);
  std::vector<std::string> defined;
  for (int i = 0; i < header.e_shnum; ++i) {
    // Section headers start at e_shoff and sit one after another.
    const auto section = At<Elf64_Shdr>(image.data(), header.e_shoff + i * sizeof(Elf64_Shdr));
    if (section.sh_type != SHT_DYNSYM) continue;
    // sh_link of the dynamic symbol section indexes the section holding its names.
    const auto strings = At<Elf64_Shdr>(image.data(), header.e_shoff + section.sh_link * sizeof(Elf64_Shdr));
    for (size_t s = 0; s < section.sh_size / sizeof(Elf64_Sym); ++s) {
      const auto symbol = At<Elf64_Sym>(image.data(), section.sh_offset + s * sizeof(Elf64_Sym));
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // Skips undefined symbols, which the module imports, and symbols that are neither global nor
      // weak.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      defined.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  EXPECT_EQ(defined, std::vector<std::string>{"CreatePlugInstance"});
}

}  // namespace
