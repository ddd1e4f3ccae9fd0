#pragma once
// What the combat engine needs of the combat screen. The engine declares these interfaces and the
// combat views implement them; the engine's tests drive a recording fake.
//
// Every operation that takes a `Done` animates and calls it exactly once, at the point its comment
// names (some before the animation has ended, such as an attack at its impact). A view that is
// removed while an animation runs drops the completion instead; the action queue's watchdog then
// names the action that waits on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game::model::card::combat {
class Active;
}

namespace game::controller::combat::screen {

using Done = std::function<void()>;

// A point in content (screen) coordinates.
struct Point {
    double x = 0, y = 0;
};

// Anything a hit can land on: a field, a battlefield card, an avatar, the battlefield itself.
class ImpactTarget {
public:
    virtual ~ImpactTarget() = default;
    // Plays the impact preset; without an effect name calls back at once. Done when it ends.
    virtual void animateImpact(const std::optional<std::string>& effect, Done done) = 0;
};

// The card view on a battlefield field.
class BattlefieldCard : public ImpactTarget {
public:
    // The card model the view shows.
    virtual std::shared_ptr<game::model::card::combat::Active> model() const = 0;
    // True while the side's attack flight moves the card.
    virtual bool isAttacking() const = 0;
    virtual void animateDamage(double damage, Done done) = 0;
    virtual void animateHeal(double heal, Done done) = 0;
    virtual void animateStunResis() = 0;
    virtual void animateTriggerHighlight(Done done) = 0;
    virtual void animateSpawn(const std::string& effect, Done done) = 0;
    virtual void animateDeath(const std::optional<std::string>& effect, Done done) = 0;
    // Done once the decoration is on the card (after its start animation when shown).
    virtual void addDecoration(const std::string& type, Done done, bool hideStartAnimation) = 0;
    virtual void removeDecoration(const std::string& type, Done done) = 0;
};

// One field of a battlefield area.
class Field : public ImpactTarget {
public:
    virtual std::shared_ptr<BattlefieldCard> getCard() const = 0;
    // Done when the effect is on the field.
    virtual void addEffect(const std::string& type, Done done, bool hideStartAnimation) = 0;
    // Done when the effect has faded out (at once without one).
    virtual void removeEffect(Done done) = 0;
    // Drops the card view that a newer card replaced on this field.
    virtual void removeOldCard() = 0;
    virtual Point getGlobalCenterCoords() const = 0;
};

// The five fields of one side.
class BattlefieldArea {
public:
    virtual ~BattlefieldArea() = default;
    // Fields 1 to 5; null outside.
    virtual std::shared_ptr<Field> getField(int field) const = 0;
    // The card view on a field, or null.
    virtual std::shared_ptr<BattlefieldCard> getCard(int field) const = 0;
};

class Avatar : public ImpactTarget {
public:
    virtual void animateDamage(double damage, Done done) = 0;
    virtual void animateHeal(double heal, Done done) = 0;
    virtual Point getGlobalCenterCoords() const = 0;
};

class Hand {
public:
    virtual ~Hand() = default;
    // Re-evaluates which hand cards can be played (own hand).
    virtual void highlightCards() = 0;
    // The point a spell aims at on the card view of a hand slot (content coordinates); an opponent's
    // cast aims at the card's corner.
    virtual Point getCardTargetCoords(int handSlot, bool enemyCaster) const {
        (void)handSlot;
        (void)enemyCaster;
        return {};
    }
};

class SpellBar {
public:
    virtual ~SpellBar() = default;
    virtual Point getSpellSourcePosition(int spellIndex) const = 0;
    // The own bar calls back at once; the opponent's when its flying ring has ended.
    virtual void animateCast(int spellIndex, double targetX, double targetY, Done done) = 0;
};

// One combat side (the own side is 1, the opponent 2).
class Side {
public:
    virtual ~Side() = default;
    virtual std::shared_ptr<Hand> hand() const = 0;
    virtual std::shared_ptr<BattlefieldArea> battlefieldArea() const = 0;
    virtual std::shared_ptr<Avatar> avatar() const = 0;
    virtual std::shared_ptr<SpellBar> spellbar() const = 0;

    // Own side: done when the card has landed; opponent: at once (the flight goes on).
    virtual void animatePlayCard(int handSlot, int field, Done done) = 0;
    // Own side: at once; opponent: when the card has landed and the drop effect is over.
    virtual void animatePositionCard(int field, Done done) = 0;
    // Own side: when the card sits in the hand; opponent: 500 ms after it arrived.
    virtual void animateDraw(int handSlot, Done done) = 0;
    // target 0 the opponent's avatar, 1 to 5 its field. Done at the impact.
    virtual void animateAttack(int field, int target, Done done) = 0;
    virtual void animateCardFromHandToDeck(int handSlot, Done done) = 0;
    virtual void animateCardFromBattlefieldToDeck(int field, Done done) = 0;
    virtual void showBubble(const std::string& text) = 0;
    // Undoes an own card play that the server refused: a card still in flight goes back to where the
    // drag began (the model was not changed); a landed card is animated back and `modelChanged`
    // runs to take it off the field in the model.
    virtual void revertPlayCard(int handSlot, int field, Done modelChanged) {
        (void)handSlot;
        (void)field;
        if (modelChanged) modelChanged();
    }
};

// The combat scene.
class Scene {
public:
    virtual ~Scene() = default;
    // The side view of a SideNumber, or null while the side views do not exist.
    virtual std::shared_ptr<Side> getCharacter(int group) const = 0;
    // The battlefield as a target of area spells.
    virtual std::shared_ptr<ImpactTarget> battlefield() const = 0;
    virtual Point battlefieldCenter() const = 0;
    // The turn-end shot at the avatar of the combatant `characterNr`; done when the shot arrives.
    virtual void animateTurnDamage(int characterNr, std::shared_ptr<Avatar> target, Done done) = 0;
    // Without a projectile name calls back at once; otherwise on arrival.
    virtual void animateProjectile(const std::optional<std::string>& projectile, Point source, Point target,
                                   Done done) = 0;
    // Done (optional) when the end-turn button's transition has ended.
    virtual void playerTurnStarted(Done done) = 0;
    virtual void playerTurnEnded(Done done) = 0;
    // The turn banner and background of the own turn and of the opponent's; done when shown.
    virtual void playerTurnStarting(Done done) {
        if (done) done();
    }
    virtual void playerTurnEnding(Done done) {
        if (done) done();
    }
    // The battlefield rift of the turn timer.
    virtual void startTurnTimer(double fractionDone, double secondsToDo) {
        (void)fractionDone;
        (void)secondsToDo;
    }
    virtual void stopTurnTimer() {}
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace game::controller::combat::screen
