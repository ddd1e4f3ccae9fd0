// Fuzzes animator layout documents: each input is one layout text, decoded within the layout bounds
// and built by the animator with the classes the game registers (its sprites, particles, masks,
// blooms and program classes), on a logic-only engine over the real resources. The binding gives
// every instance models, texts, numbers and callbacks; the clock then runs the effects for 3 s and
// the animator is removed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/AssetLoader.h"
#include "core/GlobalEvent.h"
#include "core/animator/Animator.h"
#include "core/helper/errorReport.h"
#include "game/model/Character.h"
#include "game/model/Hero.h"
#include "game/model/hero/Spell.h"
#include "platform/engine/Engine.h"

namespace {

platform::Engine& engine() {
    static std::unique_ptr<platform::Engine> e = [] {
        core::helper::errorReport::setReporter([](auto, const std::string&, const nlohmann::json&) {});
        const auto root = std::filesystem::temp_directory_path() / ("orv-fuzz-layout-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        platform::EngineOptions o;
        o.graphics = false;
        o.manualClock = true;
        o.resourceDir = ORV_RESOURCE_DIR;
        o.dataRoot = root;
        o.audioDriver = "dummy";
        auto made = std::make_unique<platform::Engine>(o);
        core::AssetLoader::installForCurrentEngine();
        return made;
    }();
    return *e;
}

core::animator::DataBinding binding() {
    using core::animator::BindingValues;
    static const auto spell = std::make_shared<game::model::hero::Spell>(
        nlohmann::json{{"spellId", 1}, {"rank", 1}, {"mana", 2}, {"targetType", "single"}});
    static const auto hero = std::make_shared<game::model::Hero>(
        nlohmann::json{{"heroId", 1}, {"level", 4}, {"spells", nlohmann::json::array({{{"spellId", 1}, {"rank", 1}}})}});
    static const auto character = [] {
        auto c = std::make_shared<game::model::Character>();
        c->init({{"name", "Aria"}, {"level", 3}, {"xp", 20}, {"xpMax", 100}});
        return c;
    }();
    core::animator::DataBinding b;
    b["global"] = BindingValues{
        {"text", std::string("Label")},
        {"number", 3.0},
        {"flag", true},
        {"hero", hero},
        {"characterModel", hero},
        {"character", character},
        {"spellModel", spell},
        {"options", nlohmann::json{{"showText", true}}},
        {"table", BindingValues{{"buttonText", std::string("Go")}, {"onPress", std::function<void()>([] {})}}},
        {"onPress", std::function<void()>([] {})},
        {"closeOverlay", std::function<void()>([] {})},
        {"setPosY", core::animator::MethodCallback([](const core::animator::ClassArguments&) {})},
    };
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& e = engine();
    static const auto bound = binding();
    core::animator::DocumentReport::reset();  // reports are remembered per run: forget them per input
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto config = core::animator::Animator::parseLayout(text, "fuzz.json");
    if (!config) return 0;
    auto animator = core::animator::Animator::createFromConfig(std::move(*config), bound, "fuzz.json");
    e.display().stage()->insert(animator);
    for (int i = 0; i < 6; ++i) e.runtime().advance(500);
    animator->removeSelf();
    animator.reset();
    e.runtime().advance(100);
    return 0;
}
