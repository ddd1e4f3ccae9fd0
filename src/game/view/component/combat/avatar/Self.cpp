/*
 * Adds a tap action to the base avatar, installed with the portrait and taken off again on
 * removal.
 */
#include "game/view/component/combat/avatar/Self.h"

namespace game::view::component::combat::avatar {

std::shared_ptr<Self> Self::create(const std::shared_ptr<model::combat::character::Abstract>& model,
                                   std::function<void()> manabarUpdatedCallback, std::function<void()> toggleEmoteMenu) {
    auto a = platform::makeDisplayObject<Self>();
    a->toggleEmoteMenu_ = std::move(toggleEmoteMenu);
    a->build(model, std::nullopt, std::move(manabarUpdatedCallback));
    return a;
}

void Self::createCharacter() {
    // The base version comes first because it creates the touchHandler used below.
    Abstract::createCharacter();
    std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(shared_from_this());
    // The action is read at the time of the tap; without one the tap does nothing, yet the
    // listener still returns true.
    touchHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        auto s = weak.lock();
        if (s && !s->isRemoved() && s->toggleEmoteMenu_) s->toggleEmoteMenu_();
        return true;
    });
}

void Self::onRemove() {
    if (touchHandler) touchHandler->removeTouchListener("onTap");
    toggleEmoteMenu_ = nullptr;
    Abstract::onRemove();
}

}  // namespace game::view::component::combat::avatar
