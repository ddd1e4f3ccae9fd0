#pragma once
// The front of a big card (447 x 714): picture, element frame, description, name, mana, damage,
// health, thorns and armour when above 0, max-in-deck for owned cards, and the level.
#include <memory>

#include "core/helper/tutorialHelper.h"
#include "game/model/Card.h"
#include "game/view/element/card/SnapshotOrGroup.h"
#include "game/view/element/card/big/front/Damage.h"
#include "game/view/element/card/big/front/Health.h"
#include "game/view/element/card/big/front/Level.h"
#include "game/view/element/card/big/front/Name.h"
#include "platform/display/Image.h"

namespace game::view::element::card::big {

class Front : public SnapshotOrGroup, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double WIDTH = 447, HEIGHT = 714;
    // The space the name leaves before a badge beside it.
    static constexpr double NAME_GAP = 6;
    static std::shared_ptr<Front> create(const std::shared_ptr<model::Card>& model, bool isSnapshot);

    std::shared_ptr<front::Damage> damage;
    std::shared_ptr<front::Health> health;
    std::shared_ptr<front::Name> name;
    std::shared_ptr<front::Level> level;
    // Present only when the card has armour or a deck limit.
    platform::DisplayObjectPtr armor, maxInDeck, thorns;
    std::shared_ptr<platform::Image> picture, frame;

    // Fits the name into the space up to NAME_GAP points before `x` on the face (a badge there).
    void fitNameBefore(double x);

    const char* typeName() const override { return "card.big.Front"; }

private:
    void build(const std::shared_ptr<model::Card>& model);
};

}  // namespace game::view::element::card::big
