#pragma once
// What the combat screen's elements ask of the combat controller: the tutorial state, the ability
// icon rule, the player's turn end and emotes, and the tutorial's field rule. current() is the one
// set with setCurrent() (tests), else the running game's combat controller (game.controller.Combat,
// with the game application's tutorial rule); without either the elements act as outside a
// tutorial and the turn end and emotes go nowhere.
#include <optional>

namespace game::view::element::combat {

class Controller {
public:
    virtual ~Controller() = default;

    virtual bool isTutorialActive() const { return false; }
    virtual bool areAbilityIconsAlwaysActive() const { return true; }
    virtual void endTurn() {}
    virtual void emote(int id) { (void)id; }
    // Whether the tutorial lets the hand card of `handSlot` go onto the own field `field`.
    virtual bool isFieldAllowedTarget(int field, std::optional<int> handSlot) {
        (void)field, (void)handSlot;
        return true;
    }

    static Controller* current();
    static void setCurrent(Controller* controller) { current_ = controller; }

private:
    static inline Controller* current_ = nullptr;
};

}  // namespace game::view::element::combat
