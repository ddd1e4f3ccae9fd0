#pragma once
// A progress bar built by name from a layer that the caller does not link (the lobby builds the
// UI kit's loading bar this way): its display object and its setProgress(current, total).
#include <functional>

#include "platform/display/DisplayObject.h"

namespace core::widget {

struct ProgressView {
    platform::DisplayObjectPtr view;
    std::function<void(double current, double total)> setProgress;
};

}  // namespace core::widget
