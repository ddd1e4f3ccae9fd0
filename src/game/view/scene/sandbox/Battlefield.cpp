/*
 * Shows a combat battlefield built from a fixed record, with a button for each effect. onCreate()
 * turns the record into a combat model, creates the battlefield from it and wires the buttons to
 * animateImpact(). onDestroy() releases these in the reverse dependency order.
 */
#include "game/view/scene/sandbox/Battlefield.h"

#include <utility>

#include "game/model/Combat.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/element/button/Text.h"

#include "platform/display/Display.h"

namespace game::view::scene::sandbox {

nlohmann::json Battlefield::testCombatRecord() {
    auto side = [](const char* name) {
        // Uses json::object() for the empty parts because an empty {} would become null in
        // nlohmann::json, not an empty object.
        return nlohmann::json{{"info", {{"name", name}, {"heroId", 1}, {"hp", 20}, {"hpBase", 20}, {"hpMax", 20}, {"level", 1}, {"mana", 0}}},
                              {"cardsLeft", 0},
                              {"cardsActive", nlohmann::json::object()},
                              {"fieldEffects", nlohmann::json::object()}};
    };
    // characterNr is a string and matches the key "1" in characters, while characterTurn is a
    // number.
    return {{"characterNr", "1"},
            {"characterTurn", 1},
            {"round", 1},
            {"characters", {{"1", side("Self")}, {"2", side("Enemy")}}}};
}

Battlefield::Battlefield() : AbstractWithBars("sandbox.battlefield", {{"back", "sandbox"}}) {}

void Battlefield::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    combat_ = std::make_shared<model::Combat>();
    combat_->ownedHero = nullptr;
    combat_->init(testCombatRecord());
    battlefield_ = component::combat::Battlefield::create(*combat_);
    view()->insert(battlefield_);
    battlefield_->startAppearAnimation(nullptr, true);

    const double bottom = platform::Display::current().contentHeight() - MARGIN;
    double x = MARGIN;
    const std::pair<const char*, const char*> effects[] = {
        {"Call of the Sea", "callOfTheSea"}, {"Curse of Elements", "curseOfElements"}, {"Cleansing Storm", "cleansingStorm"}};
    // Weak, so a button's callback can't keep the battlefield alive; once it is gone a press does
    // nothing.
    std::weak_ptr<component::combat::Battlefield> weak = battlefield_;
    for (const auto& [label, effect] : effects) {
        const std::string id = effect;
        auto button = element::button::Text::create({.color = "blue", .text = label, .onPress = [weak, id] {
                                                         if (auto b = weak.lock()) b->animateImpact(id, nullptr);
                                                     }});
        button->x = x;
        // Aligns the lower edges MARGIN above the screen's bottom, whatever height a button has.
        button->y = bottom - button->contentHeight();
        view()->insert(button);
        // Keyed by the visible label, not by the effect's id.
        buttons_[label] = button;
        // Advances by the real width: a first button 100 wide would put the second at 10 + 100 +
        // 10 = 120.
        x += button->contentWidth() + MARGIN;
    }
}

void Battlefield::onDestroy(const platform::SceneEvent& event) {
    AbstractWithBars::onDestroy(event);
    if (battlefield_) battlefield_->removeSelf();
    battlefield_ = nullptr;
    buttons_.clear();
    // Cleared after the battlefield, which was created from a reference to this combat.
    combat_ = nullptr;
}

}  // namespace game::view::scene::sandbox
