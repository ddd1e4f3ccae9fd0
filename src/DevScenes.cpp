#include "DevScenes.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/application/view/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace {
constexpr const char* PREFIX = "dev.";

bool isDevScene(const std::string& name) {
    const auto& registry = core::ClassRegistry::instance();
    return name.rfind(PREFIX, 0) == 0 &&
           (registry.canBuild<core::application::view::Scene>(name) || registry.canBuild<platform::Scene>(name));
}
}  // namespace

std::vector<std::string> devSceneNames() {
    std::vector<std::string> names;
    for (const auto& n : core::ClassRegistry::instance().names())
        if (isDevScene(n)) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

bool openDevScene(platform::Engine& engine, const std::string& name, std::string* error) {
    const std::string full = name.rfind(PREFIX, 0) == 0 ? name : PREFIX + name;
    if (!isDevScene(full)) {
        if (error) *error = "no development scene '" + name + "' (see --list-scenes)";
        return false;
    }
    auto& registry = core::ClassRegistry::instance();
    // Application scenes enter the scene manager themselves under their own name.
    if (registry.canBuild<core::application::view::Scene>(full)) {
        auto scene = registry.build<core::application::view::Scene>(full);
        scene->enter();
        engine.scenes().gotoScene(scene->fullName());
        return true;
    }
    engine.scenes().addScene(full, registry.build<platform::Scene>(full));
    engine.scenes().gotoScene(full);
    return true;
}
