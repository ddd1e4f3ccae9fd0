#pragma once
// Message ids: the MD5 digest (32 lower-case hex digits) of the data's text followed by the clock's
// current whole seconds since the epoch. Equal data within one clock second gives the same id.
#include <string>
#include <string_view>

namespace core::helper {

class UniqueId {
public:
    const std::string& next(std::string_view data);
    const std::string& get() const { return last_; }

private:
    std::string last_;
};

// MD5 digest of `data` as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view data);

}  // namespace core::helper
