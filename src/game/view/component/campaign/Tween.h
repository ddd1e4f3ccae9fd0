/*
 * Wraps the runtime's transition call so that a view can start a tween in one line. The arguments
 * are packed into one parameter block and handed to the transitions of the current runtime.
 */
#pragma once
// Short tween calls for the campaign map's views.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::campaign {

// Property names are paired with their end values, as in {{"alpha", 0}}; ms and delay go through
// unchanged, and the returned handle is the runtime's own.
inline platform::TransitionHandle tweenTo(const platform::DisplayObjectPtr& target,
                                          std::vector<std::pair<std::string, double>> properties, double ms,
                                          std::function<void()> onComplete = {}, const std::string& tag = {},
                                          const std::string& easing = "linear", double delay = 0) {
    platform::TransitionParams p;
    p.properties = std::move(properties);
    p.time = ms;
    p.delay = delay;
    p.tag = tag;
    p.transition = easing;
    p.onComplete = std::move(onComplete);
    return platform::Runtime::current().transitions().to(target, std::move(p));
}

}  // namespace game::view::component::campaign
