#pragma once
// Errors raised by the bitmap surface.

#include "platform/toolkit/Exceptions.h"

// A file or stream that does not hold a valid image.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A window-system resource (a DIB section) that cannot be made.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};
