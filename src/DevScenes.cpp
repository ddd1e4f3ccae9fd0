/*
 * Finds development scenes in the class registry and shows one by name. Two kinds of class
 * qualify, application scenes and plain platform scenes, and they reach the scene manager by
 * different routes. A second listing covers the game application's own scenes, which are only
 * named here and not opened; it drops those whose name matches a standalone scene regardless of
 * case.
 */
#include "DevScenes.h"

#include <algorithm>
#include <cctype>

#include "core/ClassRegistry.h"
#include "core/application/view/Scene.h"
#include "game/view/scene/dev/Screens.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace {
constexpr const char* PREFIX = "dev.";

bool isDevScene(const std::string& name) {
    const auto& registry = core::ClassRegistry::instance();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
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
    // Both "foo" and "dev.foo" lead to "dev.foo".
    const std::string full = name.rfind(PREFIX, 0) == 0 ? name : PREFIX + name;
    if (!isDevScene(full)) {
        if (error) *error = "no development scene '" + name + "' (see --list-scenes)";
        return false;
    }
    auto& registry = core::ClassRegistry::instance();
    // Application scenes enter the scene manager themselves under their own name.
    if (registry.canBuild<core::application::view::Scene>(full)) {
        auto scene = registry.build<core::application::view::Scene>(full);
        // Must come before gotoScene, which refers to the scene by the name it enters under.
        scene->enter();
        engine.scenes().gotoScene(scene->fullName());
        return true;
    }
    engine.scenes().addScene(full, registry.build<platform::Scene>(full));
    engine.scenes().gotoScene(full);
    return true;
}

namespace {
std::string lowered(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::vector<std::string> gameDevSceneNames() {
    constexpr const char* GAME_DEV_PACKAGE = "game.view.scene.dev.";
    std::vector<std::string> standalone;
    for (const auto& n : devSceneNames()) standalone.push_back(lowered(n));
    std::vector<std::string> names;
    auto& registry = core::ClassRegistry::instance();
    for (const auto& n : registry.names()) {
        if (n.rfind(GAME_DEV_PACKAGE, 0) != 0 || !registry.canBuild<core::application::view::Scene>(n)) continue;
        const auto name = game::view::scene::dev::Screens::sceneNameOf(n);
        // Lowered copies are compared, but the name is listed in its own case.
        if (std::find(standalone.begin(), standalone.end(), lowered(name)) == standalone.end()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool isGameDevScene(const std::string& name) {
    const auto names = gameDevSceneNames();
    // The match is exact, case included, unlike the comparison that builds the list.
    return std::find(names.begin(), names.end(), name) != names.end();
}
