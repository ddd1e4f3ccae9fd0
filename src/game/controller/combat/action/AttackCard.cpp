// The acting card attacks a field of the other side, once an earlier attack of it is over.
#include "game/controller/combat/action/Abstract.h"
#include "game/model/Number.h"

namespace game::controller::combat::action {

class AttackCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto view = characterView;
        auto card = cardView;
        const int field = slot("cardIndex");
        const int target = static_cast<int>(game::model::numberField(data["target"], "index").value_or(0));
        // Holds its own copies of all it needs, so it can run right now or from a later timer
        // tick.
        auto attack = [view, field, target, callback] { view->animateAttack(field, target, callback); };
        if (!card->isAttacking()) return attack();
        // The timer repeats until clear(), so this flag, shared by its ticks, keeps the attack
        // from starting twice. If the earlier attack ends after 500 ms, the tick at 600 ms starts
        // this one and later ticks return early.
        auto started = std::make_shared<bool>(false);
        after(WAIT_MS, [card, attack, started] {
            if (*started || card->isAttacking()) return;
            *started = true;
            attack();
        }, 0);
    }
    static constexpr double WAIT_MS = 200;
};

ORV_REGISTER_COMBAT_ACTION(AttackCard, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"target.index", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
