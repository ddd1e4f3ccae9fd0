// A card's or avatar's projectile from one avatar or field to another; with an impact the action
// calls back 500 ms after the arrival, without waiting for the impact's end.
#include "game/controller/combat/action/Abstract.h"
#include "game/model/Number.h"

namespace game::controller::combat::action {

class Projectile : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

    // One end of the flight. A null target means that no avatar or field view was found, and point
    // then keeps its default.
    struct End {
        std::shared_ptr<screen::ImpactTarget> target;
        screen::Point point;
    };

    // Turns a nested record into a view and its centre on screen. Position 0 is the avatar, any
    // other number a battlefield field: the viewer's characterNr with position 3 gives field 3 of
    // side 1.
    End end(const nlohmann::json& where) const {
        auto& combat = game::model::Combat::instance();
        // Sides are relative to the viewer, not equal to characterNr: a viewer who plays as 2 is
        // still side 1.
        int side = combat.isViewer(where["characterNr"]) ? 1 : 2;
        auto view = combatScene ? combatScene->getCharacter(side) : nullptr;
        if (!view) return {};
        int position = static_cast<int>(game::model::numberField(where, "position").value_or(0));
        if (position == 0) {
            auto avatar = view->avatar();
            return avatar ? End{avatar, avatar->getGlobalCenterCoords()} : End{};
        }
        auto area = view->battlefieldArea();
        auto fieldView = area ? area->getField(position) : nullptr;
        return fieldView ? End{fieldView, fieldView->getGlobalCenterCoords()} : End{};
    }

protected:
    void _process(Callback callback) override {
        if (!combatScene) return callback();
        auto source = end(field("source"));
        auto target = end(field("target"));
        // Keeps the action alive during the flight, since the lambda still reads its text, its
        // cleared flag and its timer.
        auto self = std::static_pointer_cast<Projectile>(shared_from_this());
        combatScene->animateProjectile(text("projectileEffect"), source.point, target.point,
                                       [self, target, callback] {
                                           auto impact = self->text("impactEffect");
                                           // No impact effect, no view at the target or an action
                                           // cleared in flight: each completes at once, without
                                           // the 500 ms.
                                           if (!impact || !target.target || self->cleared) return callback();
                                           target.target->animateImpact(impact, [] {});
                                           self->after(500, callback);
                                       });
    }
};

// The dotted paths make the registry look inside both nested records.
ORV_REGISTER_COMBAT_ACTION(Projectile, {{"source.characterNr", FieldKind::CharacterNr},
                                        {"source.position", FieldKind::Number},
                                        {"target.characterNr", FieldKind::CharacterNr},
                                        {"target.position", FieldKind::Number}});

}  // namespace game::controller::combat::action
