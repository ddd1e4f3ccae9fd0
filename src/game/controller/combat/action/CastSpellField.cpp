// A spell's cast: the caster's spell bar casts, the projectile flies from the bar to the target and
// the impact plays there. The models are not changed (the effects come as further actions). The
// other four cast types differ only in their target and its point.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

// Runs a cast in three steps, each started from the callback of the one before: bar, projectile,
// impact. Subclasses override only `getTarget()` and `getTargetCoords()`. Each way through
// `_process` leads to the callback, also when a step is left out.
class CastSpellField : public Abstract {
    friend class Abstract;

protected:
    using Abstract::Abstract;

    // The side of characterNrTarget, which need not be the caster's; null when the combatant or
    // the scene is not there.
    std::shared_ptr<screen::Side> getTargetCharacterView() const {
        auto target = game::model::Combat::instance().getCharacter(field("characterNrTarget"));
        return target && combatScene ? combatScene->getCharacter(target->group) : nullptr;
    }
    // The target's impact, or null when it has none.
    virtual std::shared_ptr<screen::ImpactTarget> getTarget() const {
        auto side = getTargetCharacterView();
        auto area = side ? side->battlefieldArea() : nullptr;
        return area ? area->getField(slot("targetField")) : nullptr;
    }
    // A null target fails the pointer cast and gives a default Point, so the projectile still has
    // somewhere to fly.
    virtual screen::Point getTargetCoords(const std::shared_ptr<screen::ImpactTarget>& target) const {
        auto fieldView = std::dynamic_pointer_cast<screen::Field>(target);
        return fieldView ? fieldView->getGlobalCenterCoords() : screen::Point{};
    }

    void _process(Callback callback) override {
        // Target and point are fixed before the cast starts; the projectile does not follow a
        // target that moves or is replaced later.
        auto target = getTarget();
        auto targetPoint = getTargetCoords(target);
        auto bar = characterView ? characterView->spellbar() : nullptr;
        // With no bar to cast from or no scene to fly in, the whole animation is skipped.
        if (!bar || !combatScene) {
            callback();
            return;
        }
        int spell = slot("spellIndex");
        auto source = bar->getSpellSourcePosition(spell);
        // Holding the action keeps its record and its `cleared` flag readable until the projectile
        // has landed; a raw `this` could be gone by then.
        auto self = std::static_pointer_cast<CastSpellField>(shared_from_this());
        bar->animateCast(spell, targetPoint.x, targetPoint.y, [self, source, targetPoint, target, callback] {
            // clear() may have run during the cast and reset combatScene, so both are checked
            // again before the scene is used.
            if (self->cleared || !self->combatScene) return callback();
            self->combatScene->animateProjectile(self->text("projectileEffect"), source, targetPoint,
                                                 [self, target, callback] {
                                                     auto impact = self->text("impactEffect");
                                                     // The impact needs an effect name and a target.
                                                     // Empty and hand casts have a null target, so they
                                                     // end when the projectile lands.
                                                     if (impact && target && !self->cleared)
                                                         target->animateImpact(impact, callback);
                                                     else
                                                         callback();
                                                 });
        });
    }
};

class CastSpellArea : public CastSpellField {
    friend class Abstract;
    using CastSpellField::CastSpellField;

protected:
    // The battlefield as a whole takes the impact, so characterNrTarget plays no part in this
    // choice.
    std::shared_ptr<screen::ImpactTarget> getTarget() const override {
        return combatScene ? combatScene->battlefield() : nullptr;
    }
    // The point comes from the scene, so the target passed in is not needed.
    screen::Point getTargetCoords(const std::shared_ptr<screen::ImpactTarget>&) const override {
        return combatScene ? combatScene->battlefieldCenter() : screen::Point{};
    }
};

class CastSpellCharacter : public CastSpellField {
    friend class Abstract;
    using CastSpellField::CastSpellField;

protected:
    std::shared_ptr<screen::ImpactTarget> getTarget() const override {
        auto side = getTargetCharacterView();
        return side ? side->avatar() : nullptr;
    }
    screen::Point getTargetCoords(const std::shared_ptr<screen::ImpactTarget>& target) const override {
        auto avatar = std::dynamic_pointer_cast<screen::Avatar>(target);
        return avatar ? avatar->getGlobalCenterCoords() : screen::Point{};
    }
};

class CastSpellEmpty : public CastSpellField {
    friend class Abstract;
    using CastSpellField::CastSpellField;

protected:
    // With null here `_process` leaves out the impact, even if the record names an effect.
    std::shared_ptr<screen::ImpactTarget> getTarget() const override { return nullptr; }
    // The centre of a 50 by 50 square at the content origin.
    screen::Point getTargetCoords(const std::shared_ptr<screen::ImpactTarget>&) const override { return {25, 25}; }
};

class CastSpellHand : public CastSpellField {
    friend class Abstract;
    using CastSpellField::CastSpellField;

protected:
    // Hand cards have no impact animation.
    std::shared_ptr<screen::ImpactTarget> getTarget() const override { return nullptr; }
    screen::Point getTargetCoords(const std::shared_ptr<screen::ImpactTarget>&) const override {
        auto side = getTargetCharacterView();
        auto hand = side ? side->hand() : nullptr;
        // This asks about the caster, while the hand above belongs to the target's side.
        bool enemyCaster = game::model::Combat::instance().isEnemyGroup(field("characterNr"));
        return hand ? hand->getCardTargetCoords(slot("targetField"), enemyCaster) : screen::Point{};
    }
};

// TARGET brings its own leading comma, so the empty variant adds nothing to the list.
#define ORV_CAST_FIELDS(TARGET)                                                                          \
    {{"characterNr", FieldKind::CharacterNr}, {"spellIndex", FieldKind::Number},                         \
     {"characterNrTarget", FieldKind::CharacterNr} TARGET}
#define ORV_CAST_TARGET_FIELD , {"targetField", FieldKind::FieldSlot}
// The same key as for a field, but checked as a hand slot, because CastSpellHand uses it to find a
// place in the hand.
#define ORV_CAST_TARGET_HAND , {"targetField", FieldKind::HandSlot}
#define ORV_CAST_NO_TARGET

ORV_REGISTER_COMBAT_ACTION(CastSpellField, ORV_CAST_FIELDS(ORV_CAST_TARGET_FIELD));
ORV_REGISTER_COMBAT_ACTION(CastSpellArea, ORV_CAST_FIELDS(ORV_CAST_NO_TARGET));
ORV_REGISTER_COMBAT_ACTION(CastSpellCharacter, ORV_CAST_FIELDS(ORV_CAST_NO_TARGET));
ORV_REGISTER_COMBAT_ACTION(CastSpellEmpty, ORV_CAST_FIELDS(ORV_CAST_NO_TARGET));
ORV_REGISTER_COMBAT_ACTION(CastSpellHand, ORV_CAST_FIELDS(ORV_CAST_TARGET_HAND));

}  // namespace game::controller::combat::action
