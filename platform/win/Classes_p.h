#pragma once
#include "platform/win/Core_p.h"

namespace winsys {

// A class by module and name (a NULL instance matches any module); under the books' lock.
TClass* FindClass(WsHINSTANCE instance, const char* name);

}  // namespace winsys
