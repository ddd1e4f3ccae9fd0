#pragma once
// A shared library opened at run time, for the process's life (it is never closed), and the
// functions found in it.
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace platform {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* name) : name_(name), handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) error_ = dlerror();
    }
    // Sets `fn` to the function `symbol`; the first one missing becomes the error.
    template <class Fn>
    void find(Fn& fn, const char* symbol) {
        fn = handle_ ? reinterpret_cast<std::remove_reference_t<Fn>>(dlsym(handle_, symbol)) : nullptr;
        if (!fn && error_.empty()) error_ = name_ + " has no " + symbol;
    }
    // Empty while the library is open and every function asked for was found.
    const std::string& error() const { return error_; }

private:
    std::string name_;
    void* handle_;
    std::string error_;
};

}  // namespace platform
