// Window classes, keyed by (module instance, name), so two modules may each own a class of the
// same name.
#include <dlfcn.h>

#include "platform/win/Classes_p.h"
#include "platform/win/Core_p.h"

namespace winsys {

// Scans the classes in registration order and returns the first match. With a null instance, a
// name owned by several modules resolves to whichever was registered first. The caller must hold
// Books().Lock.
TClass* FindClass(WsHINSTANCE instance, const char* name) {
  for (auto& windowClass : Books().Classes)
    if ((!instance || windowClass->Instance == instance) && windowClass->Name == name)
      return windowClass.get();
  return nullptr;
}

}  // namespace winsys

using namespace winsys;

namespace {

// A class given no instance is keyed by the module that contains its procedure: dladdr finds the
// shared object holding that address, and its load base is used. It answers nullptr when dladdr
// cannot place the address.
WsHINSTANCE InstanceOf(const WsWNDCLASS& windowClass) {
  if (windowClass.instance) return windowClass.instance;
  Dl_info info{};
  return dladdr(reinterpret_cast<const void*>(windowClass.procedure), &info) ? info.dli_fbase : nullptr;
}

}  // namespace

extern "C" {

bool WsRegisterClass(const WsWNDCLASS* windowClass) {
  if (!windowClass || !windowClass->className || !windowClass->procedure)
    return Fail(WsERROR_INVALID_PARAMETER, "WsRegisterClass"), false;
  // The instance is worked out before the lock is taken, since dladdr needs none of the books.
  const WsHINSTANCE instance = InstanceOf(*windowClass);
  std::lock_guard lock(Books().Lock);
  // A null instance matches every module here, so registering under a null instance fails if any
  // module already owns that name.
  if (FindClass(instance, windowClass->className))
    return Fail(WsERROR_CLASS_ALREADY_EXISTS, "WsRegisterClass"), false;
  auto entry = std::make_unique<TClass>();
  entry->Instance = instance;
  entry->Name = windowClass->className;
  entry->Style = windowClass->style;
  entry->Procedure = windowClass->procedure;
  entry->Cursor = windowClass->cursor;
  Books().Classes.push_back(std::move(entry));
  return true;
}

bool WsUnregisterClass(const char* className, WsHINSTANCE instance) {
  if (!className) return Fail(WsERROR_INVALID_PARAMETER, "WsUnregisterClass"), false;
  std::lock_guard lock(Books().Lock);
  TClass* windowClass = FindClass(instance, className);
  if (!windowClass) return Fail(WsERROR_CLASS_DOES_NOT_EXIST, "WsUnregisterClass"), false;
  // The TClass is freed by the erase below, and every window holds a raw pointer to it, so a class
  // with live windows is never removed.
  if (windowClass->WindowCount) return Fail(WsERROR_CLASS_HAS_WINDOWS, "WsUnregisterClass"), false;
  auto& classes = Books().Classes;
  for (auto entry = classes.begin(); entry != classes.end(); ++entry)
    if (entry->get() == windowClass) {
      classes.erase(entry);
      break;
    }
  return true;
}

bool WsGetClassInfo(WsHINSTANCE instance, const char* className, WsWNDCLASS* out) {
  if (!className || !out) return Fail(WsERROR_INVALID_PARAMETER, "WsGetClassInfo"), false;
  std::lock_guard lock(Books().Lock);
  TClass* windowClass = FindClass(instance, className);
  // A missing class sets the error without the debug line that Fail would also write.
  if (!windowClass) {
    WsSetLastError(WsERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  *out = WsWNDCLASS{windowClass->Style, windowClass->Procedure, windowClass->Instance,
                    windowClass->Name.c_str(), windowClass->Cursor};
  return true;
}

bool WsSetClassCursor(WsHWND hwnd, WsHCURSOR cursor) {
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window || !window->Class) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsSetClassCursor"), false;
  // This changes the shared class record, so every window of that class sees the new cursor, not
  // only hwnd.
  window->Class->Cursor = cursor;
  return true;
}

}  // extern "C"
