// A new card on a field of the acting side; the card it replaces stays on screen until the new
// one has appeared.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class SpawnCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        const int field = slot("targetField");
        characterModel->spawnCard(field, data["card"]);
        auto target = sideField(field);
        auto card = target ? target->getCard() : nullptr;
        if (!card) return callback();
        card->animateSpawn(text("spawnEffect").value_or("default"), [target, callback] {
            target->removeOldCard();
            callback();
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(SpawnCard, {{"characterNr", FieldKind::CharacterNr}, {"targetField", FieldKind::FieldSlot}, {"card", FieldKind::Record}});

}  // namespace game::controller::combat::action
