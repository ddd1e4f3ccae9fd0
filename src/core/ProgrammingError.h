#pragma once
// A fault of the program itself (a wrong call, a missing class, an impossible argument). It ends the
// callback it is thrown in; the runtime's guard reports it as an unhandled error, with the stack of
// the place that raised it. Expected failures never throw: they travel through callbacks.
#include <stdexcept>
#include <string>

#include "platform/runtime/TracedError.h"

namespace core {

class ProgrammingError : public std::logic_error, public platform::StackTraced {
public:
    explicit ProgrammingError(const std::string& message) : std::logic_error(message) {}
    const std::string message() const { return what(); }
};

}  // namespace core
