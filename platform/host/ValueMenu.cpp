/*
 * Answers the host's menu queries for the two value entries and carries out the chosen one. Entry
 * builds a translated caption into a record kept in the object, and Choose writes to or reads from
 * the process-wide slot, each access under CopiedLock. A paste goes through the raw value or
 * through the target parameter's own text parser.
 */
#include "platform/host/ValueMenu.h"

#include <mutex>

#include "platform/host/PlugModule.h"
#include "platform/toolkit/Translation.h"
#include "platform/toolkit/Utf.h"

namespace {

enum TEntry { CopyEntry, PasteEntry, EntryCount };

const char16_t* const Captions[EntryCount] = {Gettext::N_(u"Copy value"), Gettext::N_(u"Paste value")};

struct TCopied {
  int32_t Index;
  int32_t Value;
  std::string Text;
};

// The one slot of the process: hosts on other threads may copy and paste too.
std::mutex CopiedLock;
std::optional<TCopied> Copied;

std::optional<TCopied> CopiedValue() {
  std::lock_guard guard(CopiedLock);
  // Returns a copy, so callers read it without holding the lock.
  return Copied;
}

}  // namespace

TValueMenu::TValueMenu(std::function<std::string(const std::string&)> ATranslate)
    : Translate(std::move(ATranslate)) {}

const TParamMenuItemRecord* TValueMenu::Entry(int32_t N) {
  if (N < 0 || N >= EntryCount) return nullptr;
  Caption = Translate(Utf16ToUtf8(Captions[N]));
  // Nothing to paste until something was copied.
  const int32_t disabled = N == PasteEntry && !CopiedValue() ? 1 : 0;
  // The record points into Caption, which the next call overwrites.
  Record = {Caption.c_str(), disabled};
  return &Record;
}

std::optional<int32_t> TValueMenu::Choose(TPlugInstance& Instance, int32_t Index, int32_t N) {
  if (Index < 0 || Index >= Instance.ParamCount()) return std::nullopt;
  if (N == CopyEntry) {
    const int32_t value = Instance.Get(Index);
    std::lock_guard guard(CopiedLock);
    Copied = TCopied{Index, value, Instance.ValueText(Index, value)};
    return std::nullopt;
  }
  const std::optional<TCopied> copied = CopiedValue();
  if (N != PasteEntry || !copied) return std::nullopt;
  // The same parameter takes the raw value, and Get answers with what the parameter holds after
  // Set.
  if (copied->Index == Index) {
    Instance.Set(Index, copied->Value);
    return Instance.Get(Index);
  }
  const TPlugInstance::TTypedValue typed = Instance.ReadTyped(Index, copied->Text);
  if (typed.Status != TPlugInstance::TTypedValue::Accepted) return std::nullopt;
  return Instance.SetTyped(Index, typed);
}

void TValueMenu::ForgetCopied() {
  std::lock_guard guard(CopiedLock);
  Copied.reset();
}
