#include "platform/host/StandInHost.h"

#include <cstdio>
#include <cstring>

#include "platform/host/PlugModule.h"
#include "platform/toolkit/TranslationCatalogue.h"
#include "platform/toolkit/TranslationLanguage.h"
#include "platform/toolkit/Utf.h"

namespace {

template <typename TEntry>
void Keep(std::deque<TEntry>& Record, TEntry Entry) {
  // Bounded record: at RecordLimit (64) entries, the 65th push drops the oldest.
  if (Record.size() >= TStandInHost::RecordLimit) Record.pop_front();
  Record.push_back(std::move(Entry));
}

template <typename TEntry>
std::vector<TEntry> Listed(const std::deque<TEntry>& Record) {
  return {Record.begin(), Record.end()};
}

}  // namespace

TStandInHost::TStandInHost(TOptions Options)
    : Options(std::move(Options)),
      HostObject{&HostOps(), this, 0},
      PathObject{{&PathOps()}, this} {
  OnError = [](const std::string& Message) { std::fprintf(stderr, "stervane: module error: %s\n", Message.c_str()); };
}

TStandInHost::~TStandInHost() = default;

TStandInHost* TStandInHost::Self(THostServices* Host) {
  return static_cast<TStandInHost*>(Host->HostPrivate);
}

int64_t TStandInHost::HostCall(THostServices* Host, int64_t Tag, int32_t Op, int64_t Index,
                               int64_t Value) {
  TStandInHost* self = Self(Host);
  // Every call is recorded before dispatch, including those answered here.
  const TCallRecord call{Tag, Op, Index, Value};
  {
    std::lock_guard<std::mutex> guard(self->RecordLock);
    Keep(self->Calls, call);
  }
  switch (Op) {
    case HO_Ready:
      ++self->Ready;
      return 0;
    case HO_GetInstanceText:
      // Points into Options, so the text stays valid as long as the host lives.
      return reinterpret_cast<int64_t>(self->Options.InstanceText.c_str());
    case HO_GetPathService:
      return reinterpret_cast<int64_t>(&self->PathObject.Service);
    case HO_GetTranslator:
      return reinterpret_cast<int64_t>(self->Options.Translator);
    case HO_ReportException: {
      // Index and Value carry UTF-16 string pointers. A null message gets a placeholder, and a
      // null or empty trace is left out.
      const auto* message = reinterpret_cast<const char16_t*>(Index);
      const auto* trace = reinterpret_cast<const char16_t*>(Value);
      std::string text = message ? Utf16ToUtf8(message) : std::string("(no message)");
      if (trace && *trace) text.append("\n").append(Utf16ToUtf8(trace));
      {
        std::lock_guard<std::mutex> guard(self->RecordLock);
        Keep(self->ErrorTexts, text);
      }
      // Called after the lock is released, since the handler may call back into this host.
      if (self->OnError) self->OnError(text);
      return 0;
    }
    case HO_GetParamMenuItem:
    case HO_ParamMenuClick:
      return self->AnswerHostCall ? self->AnswerHostCall(call) : self->AnswerParamMenu(call);
    default:
      // Attach, main window, idle, side-input announcements: nothing to answer unless the
      // caller answers.
      return self->AnswerHostCall ? self->AnswerHostCall(call) : 0;
  }
}

void TStandInHost::ParamEdited(THostServices* Host, int64_t, int32_t Index, int32_t Value) {
  TStandInHost* self = Self(Host);
  {
    std::lock_guard<std::mutex> guard(self->RecordLock);
    Keep(self->Edited, std::pair(Index, Value));
  }
  if (self->OnParamEdited) self->OnParamEdited(Index, Value);
}

void TStandInHost::ShowHintText(THostServices* Host, int64_t Tag, const char* Text) {
  TStandInHost* self = Self(Host);
  const std::string text(Text ? Text : "");
  {
    std::lock_guard<std::mutex> guard(self->RecordLock);
    Keep(self->HintTexts, std::pair(Tag, text));
  }
  if (self->OnHint) self->OnHint(Tag, text);
}

void TStandInHost::LockProcessing(THostServices* Host, int64_t) {
  TStandInHost* self = Self(Host);
  // The mutex is recursive, so the plug-in may nest locks, and a thread already holding it may
  // still render through WhileNotLocked.
  if (self->Options.Gate)
    self->Options.Gate->Lock();
  else if (!self->Options.RenderingExcludedByCaller)
    self->ProcessingLock.lock();
  // Locks counts every take ever made, and Depth the current nesting; unlocking lowers only Depth.
  ++self->Locks;
  ++self->Depth;
}

void TStandInHost::UnlockProcessing(THostServices* Host, int64_t) {
  TStandInHost* self = Self(Host);
  --self->Depth;
  if (self->Options.Gate)
    self->Options.Gate->Unlock();
  else if (!self->Options.RenderingExcludedByCaller)
    self->ProcessingLock.unlock();
}

int32_t TStandInHost::GetPathRaw(TPathService* Service, int32_t Id, const char*, int32_t, int32_t,
                                 char* Buffer) {
  TStandInHost* self = reinterpret_cast<TPathObject*>(Service)->Owner;
  // Only the language folder id is answered; other ids, an unset folder or a null buffer answer 0.
  if (Id != PathIdLanguageFolder || self->Options.LanguageFolder.empty() || !Buffer) return 0;
  const std::string& folder = self->Options.LanguageFolder;
  // The buffer holds 1024 bytes with the terminator: a 1023-byte path fits, and 1024 bytes are
  // refused.
  if (folder.size() >= 1024) return 0;
  std::memcpy(Buffer, folder.c_str(), folder.size() + 1);
  return 1;
}

const THostOps& TStandInHost::HostOps() {
  static const THostOps ops = [] {
    // Zero-initialised, so unused slots stay null.
    THostOps table{};
    table.HostCall = HostCall;
    table.ParamEdited = ParamEdited;
    table.ShowHintText = ShowHintText;
    table.LockProcessing = LockProcessing;
    table.UnlockProcessing = UnlockProcessing;
    return table;
  }();
  return ops;
}

const TPathServiceOps& TStandInHost::PathOps() {
  static const TPathServiceOps ops = [] {
    TPathServiceOps table{};
    table.GetPathRaw = GetPathRaw;
    return table;
  }();
  return ops;
}

std::vector<std::pair<int32_t, int32_t>> TStandInHost::EditedParams() const {
  std::lock_guard<std::mutex> guard(RecordLock);
  return Listed(Edited);
}

std::vector<std::string> TStandInHost::Hints() const {
  std::lock_guard<std::mutex> guard(RecordLock);
  std::vector<std::string> hints;
  // Drops the tags, keeping only the texts in arrival order.
  for (const auto& hint : HintTexts) hints.push_back(hint.second);
  return hints;
}

std::vector<std::pair<int64_t, std::string>> TStandInHost::TaggedHints() const {
  std::lock_guard<std::mutex> guard(RecordLock);
  return Listed(HintTexts);
}

std::vector<TStandInHost::TCallRecord> TStandInHost::HostCalls() const {
  std::lock_guard<std::mutex> guard(RecordLock);
  return Listed(Calls);
}

std::vector<std::string> TStandInHost::Errors() const {
  std::lock_guard<std::mutex> guard(RecordLock);
  return Listed(ErrorTexts);
}

int64_t TStandInHost::AnswerParamMenu(const TCallRecord& Call) {
  const auto index = static_cast<int32_t>(Call.Index), n = static_cast<int32_t>(Call.Value);
  // Value is the entry number; the answer is the menu's record pointer.
  if (Call.Op == HO_GetParamMenuItem) return reinterpret_cast<int64_t>(ValueMenu.Entry(n));
  if (Call.Op != HO_ParamMenuClick) return 0;
  TPlugInstance* instance = InstanceOf(Call.Tag);
  // A click for a tag with no attached instance does nothing.
  if (!instance) return 0;
  // The instance is called outside every lock of ours: it calls this host back.
  if (const std::optional<int32_t> pasted = ValueMenu.Choose(*instance, index, n); pasted && OnParamEdited)
    OnParamEdited(index, *pasted);
  return 0;
}

void TStandInHost::Attach(int64_t Tag, TPlugInstance* Instance) {
  std::lock_guard<std::mutex> guard(RecordLock);
  // Attaching the same tag again replaces the earlier instance.
  Instances[Tag] = Instance;
}

void TStandInHost::Detach(int64_t Tag) {
  std::lock_guard<std::mutex> guard(RecordLock);
  Instances.erase(Tag);
}

TPlugInstance* TStandInHost::InstanceOf(int64_t Tag) const {
  std::lock_guard<std::mutex> guard(RecordLock);
  const auto found = Instances.find(Tag);
  return found == Instances.end() ? nullptr : found->second;
}

std::string TStandInHost::Translate(const std::string& Text) {
  // The translator is used only when its table and function are both present; its output is
  // bounded by the 1024-byte buffer.
  if (TTranslator* translator = Options.Translator; translator && translator->Ops && translator->Ops->Translate) {
    char buffer[1024] = {};
    translator->Ops->Translate(translator, Text.c_str(), buffer, sizeof buffer);
    return buffer;
  }
  // Built once, on the first call without a translator, from the language folder and the program
  // language; a text with no entry comes back unchanged.
  if (!Catalogue)
    Catalogue = std::make_unique<TMessageCatalogue>(Options.LanguageFolder, CatalogueLanguage(ProgramLanguage()), "Default");
  const char* found = Catalogue->Find(Text);
  return found ? found : Text;
}
