#pragma once
// A host of the module for Linux programs (the command-line tool, the LV2 wrapper, tests): the
// host services object with its path service, a re-entrant processing lock that keeps rendering
// out while the plug-in holds it, and a record of what the plug-in told the host.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlugAbi.h"
#include "platform/host/ValueMenu.h"

class TMessageCatalogue;
class TPlugInstance;

// A processing lock of a host's own making, taken instead of the stand-in's mutex: a host whose
// audio thread must never wait decides how the plug-in's changes and its blocks meet.
class TProcessingGate {
 public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

 protected:
  ~TProcessingGate() = default;
};

class TStandInHost {
 public:
  struct TOptions {
    std::string LanguageFolder;          // answered for path 1039
    TTranslator* Translator = nullptr;   // answered for HO_GetTranslator
    std::string InstanceText = "stervane";
    // The caller never renders while it changes the instance (an LV2 wrapper does both in
    // run(), one after the other): the processing lock is then only counted, never taken, so
    // a change made on the audio thread waits for nothing.
    bool RenderingExcludedByCaller = false;
    // When set, the processing lock is this gate's (it must outlive the host).
    TProcessingGate* Gate = nullptr;
  };
  // The most hints, edits and errors kept: the oldest give way, so a long session stays small.
  static constexpr size_t RecordLimit = 64;

  explicit TStandInHost(TOptions Options);
  ~TStandInHost();
  TStandInHost(const TStandInHost&) = delete;
  TStandInHost& operator=(const TStandInHost&) = delete;

  THostServices* Services() { return &HostObject; }

  // Runs Work while the plug-in is not holding the processing lock; Work then holds it.
  template <typename Work>
  void WhileNotLocked(Work&& Run) {
    std::lock_guard<std::recursive_mutex> guard(ProcessingLock);
    Run();
  }
  // Like WhileNotLocked, but gives up at once (false) instead of waiting.
  template <typename Work>
  bool TryWhileNotLocked(Work&& Run) {
    std::unique_lock<std::recursive_mutex> guard(ProcessingLock, std::try_to_lock);
    if (!guard.owns_lock()) return false;
    Run();
    return true;
  }

  // One call of the plug-in's HostCall.
  struct TCallRecord {
    int64_t Tag;
    int32_t Op;
    int64_t Index, Value;
  };

  // What the plug-in told the host, the latest RecordLimit of each.
  std::vector<std::pair<int32_t, int32_t>> EditedParams() const;
  std::vector<std::string> Hints() const;
  // The hints with the tag of the instance that sent each.
  std::vector<std::pair<int64_t, std::string>> TaggedHints() const;
  std::vector<TCallRecord> HostCalls() const;
  std::vector<std::string> Errors() const;
  int ReadyCount() const { return Ready.load(); }
  int LockCount() const { return Locks.load(); }
  int LockDepth() const { return Depth.load(); }

  // Called when the plug-in reports an error (after it is recorded); the default prints it.
  std::function<void(const std::string&)> OnError;
  // Told of every hint and every edit as it arrives (after it is recorded), on the caller's thread.
  std::function<void(int64_t Tag, const std::string& Text)> OnHint;
  std::function<void(int32_t Index, int32_t Value)> OnParamEdited;
  // Answers the calls the stand-in has no answer of its own for (the main window, idle work);
  // without it they answer 0. When set, it also answers the parameter menu's queries and
  // clicks in place of the stand-in's own entries, which AnswerParamMenu still gives.
  std::function<int64_t(const TCallRecord&)> AnswerHostCall;
  // The stand-in's own entries of a parameter's menu, "Copy value" and "Paste value": the record
  // of a query (valid until the next one), or the choice acted on. A paste is told to
  // OnParamEdited as the user's edit.
  int64_t AnswerParamMenu(const TCallRecord& Call);

  // The instance of a tag, kept while it exists (TPlugInstance attaches itself).
  void Attach(int64_t Tag, TPlugInstance* Instance);
  void Detach(int64_t Tag);
  TPlugInstance* InstanceOf(int64_t Tag) const;
  // A text in the user's language: the translator's, else the catalogue of the language folder
  // in the program language, as the module's own texts.
  std::string Translate(const std::string& Text);

 private:
  struct TPathObject {
    TPathService Service;
    TStandInHost* Owner;
  };
  static TStandInHost* Self(THostServices* Host);
  static int64_t HostCall(THostServices* Host, int64_t Tag, int32_t Op, int64_t Index,
                          int64_t Value);
  static void ParamEdited(THostServices* Host, int64_t Tag, int32_t Index, int32_t Value);
  static void ShowHintText(THostServices* Host, int64_t Tag, const char* Text);
  static void LockProcessing(THostServices* Host, int64_t Tag);
  static void UnlockProcessing(THostServices* Host, int64_t Tag);
  static int32_t GetPathRaw(TPathService* Service, int32_t Id, const char* Name, int32_t Arg,
                            int32_t Mode, char* Buffer);
  static const THostOps& HostOps();
  static const TPathServiceOps& PathOps();

  TOptions Options;
  THostServices HostObject;
  TPathObject PathObject;
  std::recursive_mutex ProcessingLock;
  std::atomic<int> Ready{0};
  std::atomic<int> Locks{0};
  std::atomic<int> Depth{0};
  mutable std::mutex RecordLock;
  std::deque<std::pair<int32_t, int32_t>> Edited;
  std::deque<std::pair<int64_t, std::string>> HintTexts;
  std::deque<TCallRecord> Calls;
  std::deque<std::string> ErrorTexts;
  std::map<int64_t, TPlugInstance*> Instances;
  std::unique_ptr<TMessageCatalogue> Catalogue;
  TValueMenu ValueMenu{[this](const std::string& Text) { return Translate(Text); }};
};
