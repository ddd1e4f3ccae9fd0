/*
 * Hands out the ids and the counter that observables of every element type share, and builds timer
 * group names.
 */
#include "core/Observable.h"

#include <cstdio>

namespace core::detail {

std::uint64_t nextObservableId() {
    static std::uint64_t next = 0;
    return ++next;
}

std::size_t& liveSubscriptions() {
    static std::size_t count = 0;
    return count;
}

// The id separates one subscriber's notices from two observables.
std::string observerGroup(const void* object, std::uint64_t observableId) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%pobserves#%llu", const_cast<void*>(object), static_cast<unsigned long long>(observableId));
    return buf;
}

}  // namespace core::detail
