/*
 * Builds the single operation table the host calls through and binds each contract object to its
 * C++ instance. The constructor clears the contract header and stores the table, the tag and a
 * back pointer. Each table entry recovers the instance from that back pointer and calls the
 * matching virtual method. It turns any exception into a ReportBoundaryError call and a fallback
 * answer of 0. Every reserved slot raises EAbstractError, so a host calling one gets an error
 * report and nothing else.
 */
#include "plugin/QP_PlugClass.h"

#include <cstdio>
#include <cstring>

#include "platform/toolkit/Exceptions.h"

TPeltoPlug::TPeltoPlug(int64_t Tag) {
  // Zeroing leaves Info and EditorHandle null until a subclass sets them.
  std::memset(&Object, 0, sizeof Object);
  Object.Ops = &PeltoPlugOps();
  Object.Tag = Tag;
  Object.Self = this;
}

TPeltoPlug::~TPeltoPlug() = default;

// Only valid for instances made with new; afterwards the object and its contract header are gone.
void TPeltoPlug::ReleaseInstance() { delete this; }

void TPeltoPlug::ReportBoundaryError(const std::exception& Error) noexcept {
  std::fprintf(stderr, "PeltoPlug: %s\n", Error.what());
}

namespace {

// Runs one operation for the host; an error is reported instead of unwinding into the host,
// and the operation then answers Fallback.
template <typename Result, typename Operation>
Result Guarded(TPlugObject* Object, Result Fallback, Operation&& Run) noexcept {
  TPeltoPlug* plug = TPeltoPlug::FromObject(Object);
  try {
    return Run(plug);
  } catch (const std::exception& error) {
    plug->ReportBoundaryError(error);
  } catch (...) {
    // A non-standard exception is wrapped so the reporter always gets a std::exception with a
    // message.
    plug->ReportBoundaryError(Exception("Unknown error"));
  }
  return Fallback;
}

template <typename Operation>
void GuardedVoid(TPlugObject* Object, Operation&& Run) noexcept {
  Guarded<int>(Object, 0, [&](TPeltoPlug* plug) {
    Run(plug);
    return 0;
  });
}

void ReleaseInstanceOp(TPlugObject* O) {
  GuardedVoid(O, [](TPeltoPlug* P) { P->ReleaseInstance(); });
}
intptr_t HandleRequestOp(TPlugObject* O, int32_t Id, intptr_t Index, intptr_t Value) {
  return Guarded<intptr_t>(O, 0, [&](TPeltoPlug* P) { return P->HandleRequest(Id, Index, Value); });
}
void Reserved2Op(TPlugObject* O) {
  GuardedVoid(O, [](TPeltoPlug* P) { P->Reserved2(); });
}
void ExchangeStateOp(TPlugObject* O, IStream* Stream, int32_t Saving) {
  GuardedVoid(O, [&](TPeltoPlug* P) { P->ExchangeState(Stream, Saving); });
}
void GetTextOp(TPlugObject* O, int32_t Kind, int32_t Index, int32_t Value, char* Buffer) {
  GuardedVoid(O, [&](TPeltoPlug* P) { P->GetText(Kind, Index, Value, Buffer); });
}
int32_t HostValueOp(TPlugObject* O, int32_t Kind, int32_t Value) {
  return Guarded<int32_t>(O, 0, [&](TPeltoPlug* P) { return P->HostValue(Kind, Value); });
}
int32_t ParamOpOp(TPlugObject* O, int32_t Index, int32_t Value, int32_t Flags) {
  return Guarded<int32_t>(O, 0, [&](TPeltoPlug* P) { return P->ParamOp(Index, Value, Flags); });
}
void RenderOp(TPlugObject* O, const float* Source, float* Dest, int32_t Length) {
  GuardedVoid(O, [&](TPeltoPlug* P) { P->Render(Source, Dest, Length); });
}
// Slots 8 to 19 are declared without implementation.
void ReservedOp(TPlugObject* O) {
  GuardedVoid(O, [](TPeltoPlug*) { throw EAbstractError(); });
}

constexpr TPlugOps MakeOps() {
  TPlugOps ops{ReleaseInstanceOp, HandleRequestOp, Reserved2Op, ExchangeStateOp, GetTextOp,
               HostValueOp,       ParamOpOp,       RenderOp,    {}};
  for (auto& slot : ops.Reserved) slot = ReservedOp;
  return ops;
}
// Built at compile time, so the table exists before any instance and lives for the whole process.
constexpr TPlugOps Ops = MakeOps();

}  // namespace

const TPlugOps& PeltoPlugOps() { return Ops; }
