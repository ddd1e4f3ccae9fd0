#pragma once
// What the combat screen's elements ask of the combat controller: the tutorial state, the ability
// icon rule, the player's turn end and emotes, the tutorial's field rule, and the player's card plays
// and spell casts (checked and sent by the controller). current() is the one
// set with setCurrent() (tests), else the running game's combat controller (game.controller.Combat,
// with the game application's tutorial rule); without either the elements act as outside a
// tutorial and the turn end and emotes go nowhere.
#include <optional>

#include <nlohmann/json.hpp>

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

    // Card plays: whether hand cards may be dragged at all, whether the card of a hand slot can be
    // played now, and the play onto an own field (true: checked and sent).
    virtual bool canDragCards() const { return true; }
    virtual bool isOwnTurn() const { return false; }
    virtual bool canPlayCard(int handSlot) const {
        (void)handSlot;
        return false;
    }
    virtual bool playCard(int handSlot, int field) {
        (void)handSlot, (void)field;
        return false;
    }
    // Spell casts: the own spell slot can be cast now; a side (SideNumber) can cast a slot; the cast
    // at a target player (`characterNr`) and field (a SlotCode, or false for an area spell).
    virtual bool canCastSpell(int spellIndex) const {
        (void)spellIndex;
        return false;
    }
    virtual bool canCharacterCastSpell(int group, int spellIndex) const {
        (void)group, (void)spellIndex;
        return false;
    }
    virtual bool castSpell(int spellIndex, int targetCharacterNr, const nlohmann::json& targetField) {
        (void)spellIndex, (void)targetCharacterNr, (void)targetField;
        return false;
    }
    // Whether the tutorial lets a spell go at the target (a field, or none for an area spell, which
    // passes only while the tutorial expects nothing).
    virtual bool isSpellTargetAllowed(std::optional<int> field, int characterNr) {
        (void)field, (void)characterNr;
        return true;
    }

    // The server's number (`characterNr`) of a side (SideNumber 1 own, 2 opponent).
    virtual int characterNr(int group) const { return group; }

    static Controller* current();
    static void setCurrent(Controller* controller) { current_ = controller; }

private:
    static inline Controller* current_ = nullptr;
};

}  // namespace game::view::element::combat
