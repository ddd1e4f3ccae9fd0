#pragma once
// What the fuzz targets of the message layer share.
#include <string>

#include <nlohmann/json.hpp>

#include "core/helper/errorReport.h"
#include "platform/runtime/Runtime.h"

namespace fuzzsupport {

// One manual-clock runtime for the whole run, with reports going nowhere.
inline platform::Runtime& quietRuntime() {
    static platform::Runtime runtime{{.manualClock = true}};
    static const bool quiet = [] {
        core::helper::errorReport::setReporter([](auto, const std::string&, const nlohmann::json&) {});
        return true;
    }();
    (void)quiet;
    return runtime;
}

}  // namespace fuzzsupport
