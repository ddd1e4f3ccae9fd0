/*
 * Builds the finger from its layout and toggles animation_ between alpha 1 and 0; both overrides
 * return without effect when animation_ is not a valid display object, and both invalidate its
 * content after the change.
 */
#include "game/view/component/tutorial/TutorialTapAndHold.h"

#include "core/helper/displayObjectHelper.h"

namespace game::view::component::tutorial {

std::shared_ptr<TutorialTapAndHold> TutorialTapAndHold::create() {
    auto finger = platform::makeDisplayObject<TutorialTapAndHold>();
    finger->build(LAYOUT);
    return finger;
}

void TutorialTapAndHold::show() {
    if (!core::helper::displayObjectHelper::isValidDisplayObject(animation_)) return;
    animation_->alpha = 1;
    animation_->invalidateContent();
}

void TutorialTapAndHold::hide() {
    if (!core::helper::displayObjectHelper::isValidDisplayObject(animation_)) return;
    animation_->alpha = 0;
    animation_->invalidateContent();
}

}  // namespace game::view::component::tutorial
