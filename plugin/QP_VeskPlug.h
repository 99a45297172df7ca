#pragma once
// The framework base of every plug-in object of the module: joins the toolkit's application to
// the host (its windows, hints, idle time and the errors of the GUI go to the host), keeps the
// process-wide lists of live instances and shown editors, shows the editor panel in a host window
// and answers the general requests (editor size and snapshot, menu navigation, side lists).

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dsp/SoundProcs.h"
#include "platform/toolkit/Events.h"
#include "platform/win/WinSys.h"
#include "plugin/QP_DisplayWatch.h"
#include "plugin/QP_PathManager.h"
#include "plugin/QP_PlugClass.h"

class TControl;
class TDIB;
class TForm;
class TMenuItem;
class TVeskPeltoPlug;
class TWPControlForm;

// One per process: the host's main window, the live instances in creation order and the
// instances whose editor is shown, in showing order.
class TPlugHelper {
 public:
  static TPlugHelper& Instance();
  intptr_t MainWindow = 0;
  std::vector<TVeskPeltoPlug*> Instances;
  std::vector<TVeskPeltoPlug*> EditorInstances;
  // Whether MouseTracker is registered with the animation timer.
  bool Tracking = false;
  // Kept while EditorInstances is not empty.
  TDisplayWatch DisplayWatch;
};

// The open popup menu as request 23 sees it: the framework's quick menus unless a test puts a
// stand-in there.
struct TOpenMenuSeam {
  // The menu's level window that takes key presses, or null when no menu is open.
  WsHWND (*TopLevelWindow)() = nullptr;
};
TOpenMenuSeam& OpenMenuSeam();

// A side input or output the instance announced to the host.
struct TRegisteredSideIO {
  int32_t Id;
  int64_t Data;
};

class TRegisteredSideIOList {
 public:
  TRegisteredSideIOList(TVeskPeltoPlug* Owner, int32_t Kind);
  // Tells the host every identifier again, outside the lock.
  void Reannounce();

  TVeskPeltoPlug* const Owner;
  const int32_t Kind;
  const int32_t HostOp;
  std::vector<TRegisteredSideIO> Items;
  std::mutex Lock;
};

class TVeskPeltoPlug : public TPeltoPlug {
 public:
  TVeskPeltoPlug(int64_t Tag, THostServices* Host);

  void ReleaseInstance() override;
  void Reserved2() override {}
  intptr_t HandleRequest(int32_t Id, intptr_t Index, intptr_t Value) override;
  int32_t HostValue(int32_t Kind, int32_t Value) override;
  void ReportBoundaryError(const std::exception& Error) noexcept override;

  // Told when another instance ends; IsFirst for the first remaining instance.
  virtual void InstanceRemoved(TVeskPeltoPlug* Instance, bool IsFirst);
  // Shows Prefix followed by Text in the host's hint bar.
  virtual void SendHint(const std::u16string& Text, const std::u16string& Prefix);
  // The long name and a backslash.
  virtual std::u16string GetNameFolder();
  // The control's Tag when the editor form owns it, else -1.
  virtual int32_t ParamIndexOfControl(TControl* Control);
  // Runs every frame while the editor is shown.
  virtual void EditorTick() {}
  // The value a parameter control shows, for the hint with the value; false for other controls.
  virtual bool ParamControlValue(TControl* Control, int32_t& Value);

  // The application's OnException while this instance is the newest: the error and its trace
  // go to the host.
  void ReportException(void* Sender, const std::exception& Error);

  int64_t HostCall(int32_t Op, int64_t Index, int64_t Value);
  void ParamEdited(int32_t Index, int32_t Value);
  void LockProcessing();
  void UnlockProcessing();

  THostServices* Host() const { return HostServices; }
  TAudioRenderer& AudioRate() { return *AudioRenderer; }
  const std::u16string& InstanceText() const { return InstanceTextValue; }
  int32_t LastHostValue() const { return LastHostValueValue; }
  TForm* EditorForm() const { return EditorFormValue; }
  bool HintsEnabled() const { return HintsEnabledValue; }
  void SetHintsEnabled(bool Value) { HintsEnabledValue = Value; }
  bool KeepTicking() const { return KeepTickingValue; }
  TRegisteredSideIOList& SideIOList(int32_t Kind) { return *SideIOLists[Kind]; }

 protected:
  ~TVeskPeltoPlug() override;
  // Hands the editor form over; the framework frees it.
  void SetEditorForm(TForm* Form) { EditorFormValue = Form; }
  // The panel the host shows: the effect's.
  virtual TWPControlForm* EditorPanel() const { return nullptr; }

 private:
  void EditorRequest(intptr_t Value);
  // Puts the panel into the host window Value: our own handle, else an X window id.
  intptr_t ShowEditor(intptr_t Value);
  void EditorSize(intptr_t Index, intptr_t Value);
  intptr_t MenuNavigation(intptr_t Code, intptr_t Step);
  void Snapshot(intptr_t Record);
  // A menu opened on a control of the editor closes, choosing nothing: the editor is about to be
  // hidden or freed, maybe by a host that the menu's own loop called.
  void CloseEditorMenu();
  void EditorTickCallback() { EditorTick(); }

  THostServices* HostServices;
  TForm* EditorFormValue = nullptr;
  std::unique_ptr<TAudioRenderer> AudioRenderer;
  int32_t LastHostValueValue = 0;
  std::u16string InstanceTextValue;
  bool KeepTickingValue = false;
  std::unique_ptr<TPathManagerWrapper> PathService;
  std::unique_ptr<TRegisteredSideIOList> SideIOLists[2];
  bool HintsEnabledValue = true;
  // The foreign window the panel lives in, when the host gave an X window id.
  WsHWND ForeignParent = nullptr;
  std::unique_ptr<TDIB> SnapshotSurface;
};

// Fills Items from the host's menu for parameter ParamIndex: the separator before the host's
// part is hidden, the items after KeepCount go, then the host's items follow, numbered from 0.
void BuildParamMenu(TVeskPeltoPlug& Instance, TMenuItem& Items, int32_t ParamIndex, int32_t KeepCount,
                    TNotifyEvent OnClick);

// Holds the host's processing lock for a scope: no render call runs meanwhile.
class TProcessingLock {
 public:
  explicit TProcessingLock(TVeskPeltoPlug& Plug) : Plug(Plug) { Plug.LockProcessing(); }
  ~TProcessingLock() { Plug.UnlockProcessing(); }
  TProcessingLock(const TProcessingLock&) = delete;
  TProcessingLock& operator=(const TProcessingLock&) = delete;

 private:
  TVeskPeltoPlug& Plug;
};
