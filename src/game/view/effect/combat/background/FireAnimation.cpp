/*
 * Shows a looping fire at the bottom of the screen and slides it up or down as the turn changes.
 * create() builds the sprite, places it at the opponent's height and adds the group to the parent
 * if there is one. playerTurn() and enemyTurn() both go through moveTo(), which uses the same
 * height formula.
 */
#include "game/view/effect/combat/background/FireAnimation.h"

#include "core/helper.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect::combat::background {

std::shared_ptr<FireAnimation> FireAnimation::create(const std::shared_ptr<platform::Group>& parent) {
    auto f = platform::makeDisplayObject<FireAnimation>();
    f->sprite_ = Sprite::create("combat.background.fireanimation",
                                {{{"name", "idle"}, {"start", 1}, {"count", 25}, {"time", 1000}, {"loopCount", 0}}}, 5);
    f->sprite_->sprite()->anchorY = 0;  // placed by its top
    // A glow added to what lies under it, across the whole width of the screen.
    if (auto add = platform::blendModeFromName("add")) f->sprite_->sprite()->blendMode = *add;
    f->sprite_->x = platform::Display::current().contentWidth() / 2;
    f->insert(f->sprite_);
    // A tag for each instance, so that removal cancels its own moves and not those of another
    // fire.
    f->tag_ = core::helper::generateId();
    const double h = f->sprite_->frameHeight();
    // With a content height of 1000 and a frame height of 400, y is 800 here and 700 for the
    // player's turn.
    f->sprite_->y = platform::Display::current().contentHeight() - ENEMY_FACTOR * h;
    if (parent) parent->insert(f);
    return f;
}

void FireAnimation::runSequence(const std::string& sequence) { sprite_->runSequence(sequence, false, nullptr); }

void FireAnimation::moveTo(double factor) {
    platform::TransitionParams p;
    p.properties = {{"y", platform::Display::current().contentHeight() - factor * sprite_->frameHeight()}};
    p.time = MOVE_MS;
    p.transition = "inOutCubic";
    p.tag = tag_;
    platform::runtime().transitions().to(sprite_, p);
}

void FireAnimation::playerTurn() { moveTo(PLAYER_FACTOR); }
void FireAnimation::enemyTurn() { moveTo(ENEMY_FACTOR); }

void FireAnimation::onRemove() {
    // Guarded because the group may be removed after the runtime has gone.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    Group::onRemove();
}

}  // namespace game::view::effect::combat::background
