#pragma once
// The player's hand: a draggable face-up compact card for every filled slot of the hand model,
// highlighted when playable and dimmed otherwise. A card dropped on an own field goes to the
// combat controller; the hand keeps the drag record of an accepted play so that a refused one can
// fly back to where its drag began.
#include <memory>
#include <optional>

#include "core/DragHandler.h"
#include "game/model/combat/character/Self.h"
#include "game/view/component/combat/hand/Abstract.h"

namespace game::view::component::combat {
class Character;
}

namespace game::view::component::combat::hand {

namespace card {
class SelfCompact;
}

class Self : public Abstract {
public:
    static constexpr double SLOT_DISTANCE = 160;

    // `side` is the own side view (its slot hit test, its battlefield area and the dragging layer).
    static std::shared_ptr<Self> create(const std::weak_ptr<Character>& side,
                                        const std::shared_ptr<model::combat::character::Self>& model);

    Place slotPlace(int slot) const override;
    void addCard(int position, const std::shared_ptr<model::card::combat::OnHand>& cardModel);
    std::shared_ptr<card::SelfCompact> getSelfCard(int slot) const;

    void highlightCards() override;
    void highlightSpellTargets(bool state);

    std::shared_ptr<Character> side() const { return side_.lock(); }
    // The group a dragged card moves into.
    std::shared_ptr<platform::Group> draggingLayer() const;
    // The drag record of a card whose play was accepted, until the slot empties.
    void keepDragRecord(int slot, const core::Dragged& dragged);
    std::optional<core::Dragged> dragRecord(int slot) const;

    const char* typeName() const override { return "game.view.component.combat.hand.Self"; }

protected:
    void unsubscribeModel() override;
    void onRemove() override;
    void follow() override;

private:
    std::weak_ptr<Character> side_;
    std::weak_ptr<model::combat::character::Self> model_;
    std::map<int, std::weak_ptr<model::card::combat::OnHand>> shown_;
    std::map<int, core::Dragged> dragRecords_;
};

}  // namespace game::view::component::combat::hand
