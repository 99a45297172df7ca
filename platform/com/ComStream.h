/*
 * Declares COM result codes, a 16-byte identifier, the seek origins and the stream interface in
 * raw C layout. An IStream is one pointer to a table of fourteen function pointers in COM slot
 * order, each taking the object first. Callers reach an operation as Stream->lpVtbl->Read(Stream,
 * ...). Implementers fill one static table and place the IStream at the start of their own object,
 * so the pointer leads back to it. The static assertions fix each slot at 8 bytes, so the layout
 * compiles only where pointers are 64-bit.
 */
#pragma once
// The stream interface that carries the state block, with the COM binary layout: word 0 of the
// object points to the operation table, in COM slot order; every operation takes the object
// first and returns a 32-bit result code.

#include <cstddef>
#include <cstdint>

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
// A success code that is not S_OK: TMemoryStream::Read answers it for a short read.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);

struct TGuid {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};

// Values of Seek's Origin argument.
enum : uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

struct IStream;
struct IStreamVtbl {
  HRESULT (*QueryInterface)(IStream* Self, const TGuid* Iid, void** Object);
  uint32_t (*AddRef)(IStream* Self);
  uint32_t (*Release)(IStream* Self);
  HRESULT (*Read)(IStream* Self, void* Data, uint32_t Count, uint32_t* CountRead);
  HRESULT (*Write)(IStream* Self, const void* Data, uint32_t Count, uint32_t* CountWritten);
  HRESULT (*Seek)(IStream* Self, int64_t Move, uint32_t Origin, uint64_t* NewPosition);
  HRESULT (*SetSize)(IStream* Self, uint64_t NewSize);
  HRESULT (*CopyTo)(IStream* Self, IStream* Target, uint64_t Count, uint64_t* Read,
                    uint64_t* Written);
  HRESULT (*Commit)(IStream* Self, uint32_t Flags);
  HRESULT (*Revert)(IStream* Self);
  HRESULT (*LockRegion)(IStream* Self, uint64_t Offset, uint64_t Count, uint32_t LockType);
  HRESULT (*UnlockRegion)(IStream* Self, uint64_t Offset, uint64_t Count, uint32_t LockType);
  HRESULT (*Stat)(IStream* Self, void* StatStg, uint32_t Flags);
  HRESULT (*Clone)(IStream* Self, IStream** Copy);
};
// Read is slot 3, after QueryInterface, AddRef and Release, each 8 bytes.
static_assert(offsetof(IStreamVtbl, Read) == 3 * 8);
static_assert(offsetof(IStreamVtbl, Write) == 4 * 8);
static_assert(sizeof(IStreamVtbl) == 14 * 8);

struct IStream {
  const IStreamVtbl* lpVtbl;
};
