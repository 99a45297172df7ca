#pragma once
// A message-only window on the thread that shows the editors, kept while any editor is shown:
// the window system posts it WsWM_DISPLAYLOST when the display goes away, and it turns that into
// one error report to the host. The editors' own windows cannot be relied on to hear it: a server
// that shuts down destroys the host's windows, and ours inside them, before it closes the
// connection.

#include "platform/win/WinSys.h"

class TDisplayWatch {
 public:
  ~TDisplayWatch() { Watch(false); }
  // Makes the window (on the calling thread) or destroys it.
  void Watch(bool On);

 private:
  WsHWND Window = nullptr;
};
