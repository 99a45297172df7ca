/*
 * Implements the in-memory COM stream. The static table from VirtualTable routes Read, Write, Seek
 * and SetSize to members that find the owning TMemoryStream from the interface pointer; every
 * other slot gives a fixed answer. Reads and writes share one cursor, Offset, which Seek moves and
 * both advance. A write past the end grows the byte vector, and a seek past the end is allowed,
 * leaving later reads empty.
 */
#include "platform/com/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace {

// Refuses every interface and clears *Object, so no caller gets a second interface or a counted
// reference.
HRESULT NoInterface(IStream*, const TGuid*, void** Object) {
  if (Object) *Object = nullptr;
  return E_NOINTERFACE;
}
// AddRef and Release both answer 1 and change nothing: the TMemoryStream owner alone decides the
// lifetime.
uint32_t NoCount(IStream*) { return 1; }
HRESULT CopyTo(IStream*, IStream*, uint64_t, uint64_t*, uint64_t*) { return E_NOTIMPL; }
HRESULT Commit(IStream*, uint32_t) { return S_OK; }
HRESULT Revert(IStream*) { return E_NOTIMPL; }
HRESULT Region(IStream*, uint64_t, uint64_t, uint32_t) { return E_NOTIMPL; }
HRESULT Stat(IStream*, void*, uint32_t) { return E_NOTIMPL; }
HRESULT Clone(IStream*, IStream** Copy) {
  if (Copy) *Copy = nullptr;
  return E_NOTIMPL;
}

}  // namespace

HRESULT TMemoryStream::Read(IStream* Stream, void* Data, uint32_t Count, uint32_t* CountRead) {
  TMemoryStream* self = Self(Stream);
  if (!Data) return E_POINTER;
  const uint64_t size = self->Bytes.size();
  // Clamps to 0 when Offset lies past the end after a Seek, so nothing is copied.
  const uint64_t available = size > self->Offset ? size - self->Offset : 0;
  const auto n = static_cast<uint32_t>(std::min<uint64_t>(Count, available));
  if (n) std::memcpy(Data, self->Bytes.data() + self->Offset, n);
  self->Offset += n;
  if (CountRead) *CountRead = n;
  // Example: 10 bytes, Offset 6, Count 8 gives n 4, Offset 10 and S_FALSE.
  return n == Count ? S_OK : S_FALSE;
}

HRESULT TMemoryStream::Write(IStream* Stream, const void* Data, uint32_t Count,
                             uint32_t* CountWritten) {
  TMemoryStream* self = Self(Stream);
  if (!Data) return E_POINTER;
  // Example: size 4, Offset 2, Count 5 resizes to 7; if Offset was past the end, resize zero-fills
  // the gap.
  if (self->Offset + Count > self->Bytes.size()) self->Bytes.resize(self->Offset + Count);
  if (Count) std::memcpy(self->Bytes.data() + self->Offset, Data, Count);
  self->Offset += Count;
  if (CountWritten) *CountWritten = Count;
  return S_OK;
}

HRESULT TMemoryStream::Seek(IStream* Stream, int64_t Move, uint32_t Origin,
                            uint64_t* NewPosition) {
  TMemoryStream* self = Self(Stream);
  int64_t base = 0;
  if (Origin == STREAM_SEEK_CUR)
    base = static_cast<int64_t>(self->Offset);
  else if (Origin == STREAM_SEEK_END)
    base = static_cast<int64_t>(self->Bytes.size());
  else if (Origin != STREAM_SEEK_SET)
    return STG_E_INVALIDFUNCTION;
  // A target before the start is refused and Offset stays unchanged.
  if (base + Move < 0) return STG_E_INVALIDFUNCTION;
  self->Offset = static_cast<uint64_t>(base + Move);
  if (NewPosition) *NewPosition = self->Offset;
  return S_OK;
}

HRESULT TMemoryStream::SetSize(IStream* Stream, uint64_t NewSize) {
  Self(Stream)->Bytes.resize(NewSize);
  return S_OK;
}

const IStreamVtbl& TMemoryStream::VirtualTable() {
  // Order must match IStreamVtbl; Region fills both LockRegion and UnlockRegion.
  static const IStreamVtbl table = {NoInterface, NoCount, NoCount, Read,   Write,  Seek,  SetSize,
                                    CopyTo,      Commit,  Revert,  Region, Region, Stat,  Clone};
  return table;
}
