/*
 * Holds the process-wide table of factories; it is a function-local static, built on first use, so
 * registrars in other source files can run before anything here has been initialised.
 */
#include "core/ClassRegistry.h"

namespace core {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::isAvailable(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && !it->second.empty();
}

void ClassRegistry::unregister(const std::string& name) { entries_.erase(name); }

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, factories] : entries_) out.push_back(name);
    return out;
}

}  // namespace core
