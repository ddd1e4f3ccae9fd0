/*
 * Wraps a spell model and its icon as one slot and turns the cast test into the icon's look. The
 * test comes in as a function of the slot number, so the slot needs no link to the bar for it.
 * Without a model no icon is made, and the methods that change its look then do nothing.
 */
#include "game/view/component/combat/spellbar/Spell.h"

#include "core/AssetLoader.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"

namespace game::view::component::combat::spellbar {

std::shared_ptr<Spell> Spell::create(int spellIndex, const std::shared_ptr<model::combat::Spell>& model,
                                     std::function<bool(int)> canBeCastedFunc, const std::string& tooltipLocation, double manaScale) {
    auto s = platform::makeDisplayObject<Spell>();
    s->spellIndex_ = spellIndex;
    s->model_ = model;
    s->canBeCasted_ = std::move(canBeCastedFunc);
    if (model) {
        s->image = element::spell::Icon::create(model, false, tooltipLocation, manaScale);
        s->insert(s->image);
    }
    return s;
}

void Spell::addTargeting(const std::shared_ptr<Abstract>& spellbar) {
    if (targeting_) return;
    targeting_ = spell::Targeting::create(std::static_pointer_cast<Spell>(shared_from_this()), spellbar);
    targeting_->x = TARGETING_X;
    targeting_->y = TARGETING_Y;
    insert(targeting_);
}

bool Spell::CanBeCasted() const {
    auto m = model_.lock();
    // A model that has gone counts as not castable, and a locked spell never reaches the bar's
    // test.
    if (!m || m->locked.get()) return false;
    return canBeCasted_ && canBeCasted_(spellIndex_);
}

std::string Spell::getTargetType() const {
    auto m = model_.lock();
    return m ? m->targetType.get() : "";
}

nlohmann::json Spell::getTargets() const {
    auto m = model_.lock();
    return m ? m->targets.get() : nlohmann::json::object();
}

void Spell::activate(bool shouldHighlight) {
    if (!image) return;
    const bool allowed = CanBeCasted();
    image->setDimming(!allowed);
    // With highlighting off, a highlight already set stays as it is; deactivate and select clear
    // it.
    if (shouldHighlight) image->setHighlight(allowed);
}

void Spell::deactivate() {
    if (!image) return;
    image->setDimming(true);
    image->setHighlight(false);
}

void Spell::select() {
    if (!image || !CanBeCasted()) return;
    image->setSelection(true);
    image->setHighlight(false);
}

void Spell::unselect() {
    if (image) image->setSelection(false);
}

void Spell::onRemove() {
    // The slot's own reference is dropped too, as a ring being dragged may sit under another
    // parent.
    targeting_.reset();
    Group::onRemove();
}

platform::DisplayObjectPtr Empty::create() {
    return core::AssetLoader::instance().newImageRect("game/assets/img/ui/spell/spell_empty.png", SIZE, SIZE);
}

}  // namespace game::view::component::combat::spellbar
