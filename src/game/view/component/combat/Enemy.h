#pragma once
// The opponent's side (side 2) with its name plate: a play calls back at once and remembers where
// the card left the hand; the positioning flies a face-down copy from there, turns it face up and
// lands it on the field, calling back when the drop effect is over (at once, reported, when the
// field holds no card).
#include <memory>

#include "core/widget/Text.h"
#include "game/view/component/combat/Character.h"
#include "game/view/element/card/Compact.h"

namespace game::view::component::combat {

class Enemy : public Character {
public:
    static constexpr double POSITION_DELAY_MS = 200, POSITION_MS = 400, LAND_MS = 200;
    // The face-down copy grows to 1.3 on its way, turns face up, grows to 1.4 and lands.
    static constexpr double POSITION_SCALE = 1.3, LAND_SCALE = 1.4, FLIP_MS = 300, FACE_FADE_DELAY_MS = 700;
    static constexpr const char* NAME_PLATE = "game/assets/img/combat/nameplate.png";
    static constexpr double NAME_PLATE_WIDTH = 279, NAME_PLATE_HEIGHT = 29;

    // The opponent's name: its account name, else the name of its kind and id, else the computer
    // opponent's.
    static std::string opponentName(const model::combat::character::Abstract* model, const std::string& accountName);

    static std::shared_ptr<Enemy> create(const std::shared_ptr<platform::Group>& animationLayer,
                                         const std::shared_ptr<Battlefield>& battlefield,
                                         const std::shared_ptr<model::combat::character::Abstract>& model);

    void animatePlayCard(int handSlot, int field, screen::Done done) override;
    void animatePositionCard(int field, screen::Done done) override;
    const char* typeName() const override { return "game.view.component.combat.Enemy"; }
    const std::shared_ptr<core::widget::Text>& getName() const { return name_; }
    // The face-down copy on its way to the field, none between plays.
    std::shared_ptr<element::card::Compact> flyingCard() const {
        auto card = flying_.lock();
        return card && !card->isRemoved() ? card : nullptr;
    }

private:
    void addNamePlate();

    struct PlayStart {
        double x = 0, y = 0, rotation = 0;
    };
    std::optional<PlayStart> playStart_;
    std::shared_ptr<platform::DisplayObject> nameBackground_;
    std::shared_ptr<core::widget::Text> name_;
    std::weak_ptr<element::card::Compact> flying_;
};

}  // namespace game::view::component::combat
