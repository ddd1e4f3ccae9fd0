#pragma once
// One combatant's side of the combat screen: its avatar, hand, spell bar and (taken from the
// battlefield) its battlefield row, and the card movements of the side as a whole: a play from the
// hand onto a field, the undoing of a refused play, a draw, an attack, a card back to the draw pile
// and the speech bubble of an emote. Coordinates are those of the 1024-wide combat area.
//
// Every flight carries a tag of its own, so cancelling one (a refused play) leaves the others
// running; removal of the side cancels them all and drops their completions.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/controller/combat/Screen.h"
#include "game/model/combat/character/Abstract.h"
#include "platform/display/Group.h"

namespace core {
class TouchHandler;
}

namespace game::view::component::combat {

namespace avatar {
class Abstract;
}
namespace battlefield {
class Abstract;
}
class Battlefield;

namespace screen = controller::combat::screen;

// The cards of a hand in slots 1 to 3, laid out in a row; rebuilt from the model on every change.
class HandRow : public platform::Group, public screen::Hand {
public:
    static constexpr double CARD_WIDTH = 145, CARD_HEIGHT = 189, GAP = 12;
    static constexpr double RETURN_MS = 300;

    // Where a drop lands: the own field under a content point (none: no field), and the play.
    struct DropTarget {
        std::function<std::optional<int>(double x, double y)> fieldAt;
        std::function<bool(int handSlot)> canPlay;
        std::function<bool(int handSlot, int field)> play;
    };

    // The own hand shows the cards' faces, the opponent's their backs.
    static std::shared_ptr<HandRow> create(const std::shared_ptr<model::combat::character::Abstract>& model, bool own);

    void highlightCards() override;
    screen::Point getCardTargetCoords(int handSlot, bool enemyCaster) const override;
    // The view of a hand slot, or null.
    platform::DisplayObjectPtr card(int handSlot) const;
    // Takes the view of a slot out of the row (a flight carries it); the next refresh builds a new one.
    platform::DisplayObjectPtr takeCard(int handSlot);
    // Where the card of a slot sits in the row.
    screen::Point slotPosition(int handSlot) const;
    void refresh();
    // The own hand's cards are dragged onto the own fields; a drop elsewhere or a play refused at
    // once brings the card back to its slot in 300 ms.
    void setDropTarget(DropTarget target) { dropTarget_ = std::move(target); }
    // Where the drag of a slot's card began (hand coordinates), while the card is away.
    std::optional<screen::Point> dragStart(int handSlot) const;
    bool isDragging() const { return dragging_.has_value(); }
    const char* typeName() const override { return "game.view.component.combat.hand.Abstract"; }

protected:
    void onRemove() override;

private:
    std::weak_ptr<model::combat::character::Abstract> model_;
    bool own_ = true;
    void makeDraggable(int handSlot, const platform::DisplayObjectPtr& view);
    void dragEnded(int handSlot);

    std::map<int, platform::DisplayObjectPtr> cards_;
    std::map<int, std::shared_ptr<core::TouchHandler>> touch_;
    std::map<int, screen::Point> dragStarts_;
    std::optional<int> dragging_;
    DropTarget dropTarget_;
    std::string tag_;
};

// The spell slots of a side: the source of a cast and its ring.
class SpellRow : public platform::Group, public screen::SpellBar {
public:
    static constexpr double SLOT = 70, ENEMY_CAST_MS = 500;
    static std::shared_ptr<SpellRow> create(bool own);
    screen::Point getSpellSourcePosition(int spellIndex) const override;
    void animateCast(int spellIndex, double targetX, double targetY, screen::Done done) override;
    const char* typeName() const override { return "game.view.component.combat.spellbar.Abstract"; }

protected:
    void onRemove() override;

private:
    bool own_ = true;
    std::string tag_;
};

class Character : public platform::Group, public screen::Side {
public:
    static constexpr double PLAY_GROW_MS = 200, PLAY_MOVE_MS = 200, DRAW_MS = 300, ENEMY_DRAW_WAIT_MS = 500;
    static constexpr double ATTACK_MS = 400, DISCARD_MS = 200, BUBBLE_MS = 2500;

    std::shared_ptr<model::combat::character::Abstract> model() const { return model_.lock(); }
    int group() const { return group_; }

    // screen::Side.
    std::shared_ptr<screen::Hand> hand() const override { return hand_; }
    std::shared_ptr<screen::BattlefieldArea> battlefieldArea() const override;
    std::shared_ptr<screen::Avatar> avatar() const override;
    std::shared_ptr<screen::SpellBar> spellbar() const override { return spellbar_; }
    void animateDraw(int handSlot, screen::Done done) override;
    void animateAttack(int field, int target, screen::Done done) override;
    void animateCardFromHandToDeck(int handSlot, screen::Done done) override;
    void animateCardFromBattlefieldToDeck(int field, screen::Done done) override;
    void showBubble(const std::string& text) override;

    const std::shared_ptr<HandRow>& getHand() const { return hand_; }
    const std::shared_ptr<avatar::Abstract>& getAvatar() const { return avatar_; }
    const std::shared_ptr<SpellRow>& getSpellbarView() const { return spellbar_; }
    // The draw pile's point in side coordinates.
    screen::Point stackPosition() const;
    void cancelAnimations();
    // Flights still running (a flight whose card went with its view has ended).
    std::size_t flights() const;

protected:
    // The base's construction: the full-width backdrop, spell bar, hand, avatar and the area.
    void build(const std::shared_ptr<platform::Group>& animationLayer, const std::shared_ptr<Battlefield>& battlefield,
               const std::shared_ptr<model::combat::character::Abstract>& model, int group);
    void onRemove() override;

    // A tween with a tag of its own; its completion runs only while the side lives.
    std::string fly(const platform::DisplayObjectPtr& object, std::map<std::string, double> properties, double ms,
                    const std::string& easing, std::function<void()> onComplete, double delay = 0);
    void cancelFlight(const std::string& tag);
    std::weak_ptr<Character> weakSelf();
    // A screen point into side coordinates.
    screen::Point fromScreen(screen::Point p) const;
    std::shared_ptr<battlefield::Abstract> area() const { return area_.lock(); }

    std::weak_ptr<model::combat::character::Abstract> model_;
    std::weak_ptr<platform::Group> animationLayer_;
    std::weak_ptr<battlefield::Abstract> area_;
    std::shared_ptr<HandRow> hand_;
    std::shared_ptr<SpellRow> spellbar_;
    std::shared_ptr<avatar::Abstract> avatar_;
    std::map<std::string, std::weak_ptr<platform::DisplayObject>> flights_;
    int group_ = 1;
    std::string bubbleTag_;
};

}  // namespace game::view::component::combat
