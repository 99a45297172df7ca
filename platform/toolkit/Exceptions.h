#pragma once
// The error type raised inside the module. Messages are UTF-8 texts meant for a person.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A call of an operation that this object does not implement.
class EAbstractError : public Exception {
 public:
  EAbstractError() : Exception("Abstract Error") {}
};
