#pragma once
// Errors that carry the call stack of the place that raised them. The runtime's guard reports that
// stack instead of its own (which, after unwinding, names no frame of the fault).
#include <stdexcept>
#include <string>

namespace platform {

// Mixed into an exception class: the stack is taken when the exception is made.
class StackTraced {
public:
    StackTraced();
    virtual ~StackTraced() = default;
    const std::string& raisedAt() const { return trace_; }

private:
    std::string trace_;
};

// A wrong use of the platform (a broken precondition): a std::logic_error with its stack.
class LogicError : public std::logic_error, public StackTraced {
public:
    explicit LogicError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace platform
