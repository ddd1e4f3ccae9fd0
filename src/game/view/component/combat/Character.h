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
#include <vector>

#include <nlohmann/json.hpp>

#include "core/helper/tutorialHelper.h"
#include "game/controller/combat/Screen.h"
#include "game/model/combat/character/Abstract.h"
#include "platform/display/Group.h"

namespace core {
class TouchHandler;
}
namespace game::view::element::card {
class Compact;
}

namespace game::view::component::combat {

namespace avatar {
class Abstract;
}
namespace hand {
class Abstract;
}
namespace spellbar {
class Abstract;
}
namespace stack {
class Abstract;
}
namespace battlefield {
class Abstract;
}
class Battlefield;

namespace screen = controller::combat::screen;

class Character : public platform::Group, public screen::Side, public core::helper::tutorialHelper::TutorialPublisher {
public:
    // The own hand stands this far above the bottom edge: its cards' bottom badges keep clear of it.
    static constexpr double OWN_HAND_ABOVE_BOTTOM = 228;
    static constexpr double PLAY_GROW_MS = 200, PLAY_MOVE_MS = 200, DRAW_MS = 300, ENEMY_DRAW_WAIT_MS = 500;
    static constexpr double ATTACK_MS = 400, DISCARD_MS = 200;
    // An emote bubble pops in, stays and fades out: 1800 ms in all.
    static constexpr double BUBBLE_POP_MS = 400, BUBBLE_STAY_MS = 1000, BUBBLE_FADE_MS = 400;
    static constexpr double SPELLBAR_HEIGHT = 127, FACE_FADE_MS = 100;
    // A field card back to the pile: grow, flip, shrink.
    static constexpr double DISCARD_GROW = 1.4, DISCARD_GROW_MS = 400, DISCARD_FLIP_MS = 200, DISCARD_SHRINK_MS = 300;

    std::shared_ptr<model::combat::character::Abstract> model() const { return model_.lock(); }
    int group() const { return group_; }

    // screen::Side.
    std::shared_ptr<screen::Hand> hand() const override;
    std::shared_ptr<screen::BattlefieldArea> battlefieldArea() const override;
    std::shared_ptr<screen::Avatar> avatar() const override;
    std::shared_ptr<screen::SpellBar> spellbar() const override;
    void animateDraw(int handSlot, screen::Done done) override;
    void animateAttack(int field, int target, screen::Done done) override;
    void animateCardFromHandToDeck(int handSlot, screen::Done done) override;
    void animateCardFromBattlefieldToDeck(int field, screen::Done done) override;
    void showBubble(const std::string& text) override;

    const std::shared_ptr<hand::Abstract>& getHand() const { return hand_; }
    const std::shared_ptr<stack::Abstract>& getStack() const { return stack_; }
    const std::shared_ptr<avatar::Abstract>& getAvatar() const { return avatar_; }
    const std::shared_ptr<spellbar::Abstract>& getSpellbarView() const { return spellbar_; }
    // The draw pile's point in side coordinates.
    screen::Point stackPosition() const;
    // The opening: the avatar's build-up (callback as the avatar's) and the spell bar's reveal.
    void animateStart(std::function<void()> callback, bool immediateVisible);
    void cancelAnimations();

    // The SlotCode under a screen point: an own field 1 to 5, the avatar 0, a hand card 6 to 8.
    std::optional<int> getIndexOfSlotAt(double x, double y) const;
    // Lights (or unlights) the targets of a spell being aimed: "single" by the targets record's
    // self/enemy hero, cardField, emptyField and cardHand; "area" by its area self/enemy.
    void highlightSpellTargets(const std::string& targetType, const nlohmann::json& targets, bool state);

    // The other side, and the scene's groups: the dragging layer (a dragged hand card), the view
    // group (an aimed targeting ring; the opponent's card on its way to the field), both falling
    // back to the animation layer, and the interface layer (emote bubbles; the side itself without one).
    static void connect(const std::shared_ptr<Character>& own, const std::shared_ptr<Character>& enemy,
                        const std::shared_ptr<platform::Group>& draggingLayer, const std::shared_ptr<platform::Group>& viewGroup,
                        const std::shared_ptr<platform::Group>& interfaceLayer = nullptr);
    std::shared_ptr<Character> getEnemy() const { return enemy_.lock(); }
    std::shared_ptr<platform::Group> animationLayer() const { return animationLayer_.lock(); }
    std::shared_ptr<platform::Group> draggingLayer() const;
    std::shared_ptr<platform::Group> viewGroup() const;
    // Flights still running (a flight whose card went with its view has ended).
    std::size_t flights() const;

protected:
    // The base's construction: the full-width backdrop, spell bar, draw pile, hand, avatar and the
    // area; then the side follows the model's activity and mana.
    void build(const std::shared_ptr<platform::Group>& animationLayer, const std::shared_ptr<Battlefield>& battlefield,
               const std::shared_ptr<model::combat::character::Abstract>& model, int group);
    void onRemove() override;

    // A tween with a tag of its own; its completion runs only while the side lives.
    std::string fly(const platform::DisplayObjectPtr& object, std::map<std::string, double> properties, double ms,
                    const std::string& easing, std::function<void()> onComplete, double delay = 0);
    void cancelFlight(const std::string& tag);
    // Fades the card background and the mana badge of a compact card's front out (100 ms).
    void fadeFaceBackground(const std::shared_ptr<element::card::Compact>& card, double delay = 0);
    // Stops that fade and shows both parts again.
    void showFaceBackground(const std::shared_ptr<element::card::Compact>& card);
    std::weak_ptr<Character> weakSelf();
    // A screen point into side coordinates.
    screen::Point fromScreen(screen::Point p) const;
    std::shared_ptr<battlefield::Abstract> area() const { return area_.lock(); }
    // The spell bar's castable look, and the own hand's playable look.
    virtual void onManaUpdated();
    void subscribeModel();

    std::weak_ptr<model::combat::character::Abstract> model_;
    std::weak_ptr<platform::Group> animationLayer_;
    std::weak_ptr<battlefield::Abstract> area_;
    std::weak_ptr<platform::Group> draggingLayer_, viewGroup_, interfaceLayer_;
    std::weak_ptr<Character> enemy_;
    std::shared_ptr<hand::Abstract> hand_;
    std::shared_ptr<spellbar::Abstract> spellbar_;
    std::shared_ptr<stack::Abstract> stack_;
    std::shared_ptr<avatar::Abstract> avatar_;
    std::map<std::string, std::weak_ptr<platform::DisplayObject>> flights_;
    int group_ = 1;
    // One above the mana maximum: the first value always counts as a fall.
    double prevManaValue_ = 11;
    std::string bubbleTag_;
    std::vector<std::weak_ptr<platform::DisplayObject>> bubbles_;
};

}  // namespace game::view::component::combat
