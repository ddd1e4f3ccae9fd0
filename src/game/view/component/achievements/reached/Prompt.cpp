/*
 * Assembles the reached prompt and runs its animation as a chain of callbacks: grow, burst and
 * check pulse together, then the check mark. Movements go through scaleAboutCentre(), which shifts
 * the position along with the scale because scaling works from the top-left corner. setPlace() has
 * to come before show(), since both show() and hide() compute from the stored place. The callbacks
 * hold the prompt weakly and stop the chain once it is removed.
 */
#include "game/view/component/achievements/reached/Prompt.h"

#include "core/helper.h"
#include "game/view/effect/Registry.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::achievements::reached {

std::shared_ptr<Prompt> Prompt::create(const model::Achievements::Entry& entry) {
    auto prompt = std::make_shared<Prompt>();
    prompt->entry_ = entry;
    // A tag of its own lets onRemove() cancel this prompt's transitions without touching those of
    // another prompt.
    prompt->tag_ = core::helper::generateId();
    prompt->box_ = Box::create(entry);
    prompt->box_->x = BOX_X;
    prompt->box_->y = BOX_Y;
    prompt->insert(prompt->box_);
    prompt->icon_ = Icon::create(entry.achievement ? entry.achievement->id : 0);
    prompt->insert(prompt->icon_);
    prompt->check_ = Check::create();
    prompt->check_->x = CHECK_X;
    // Places the check at 10 + 174 - 40 = 144, so its upper 40 points overlap the box's lower
    // edge.
    prompt->check_->y = BOX_Y + Box::HEIGHT - CHECK_ABOVE_BOX_BOTTOM;
    prompt->insert(prompt->check_);
    // The size is taken once at full scale, before show() shrinks the prompt; both animations need
    // it to find the centre.
    const auto bounds = prompt->childrenBounds();
    prompt->width_ = bounds.width();
    prompt->height_ = bounds.height();
    return prompt;
}

void Prompt::setPlace(double left, double top) {
    left_ = left;
    top_ = top;
    x = left;
    y = top;
}

void Prompt::scaleAboutCentre(const std::shared_ptr<platform::DisplayObject>& target, double left, double top, double width,
                              double height, double scale, double alpha, double time, const std::string& easing,
                              const std::string& tag, std::function<void()> onComplete) {
    // With one easing for all properties the centre stays where it is all the way.
    platform::TransitionParams p;
    // Half of the size lost or gained goes to each side. For a check 174 wide and 81 high scaled
    // to 1.2, x moves by 174 * -0.2 / 2 = -17.4 and y by -8.1.
    p.properties = {{"x", left + width * (1 - scale) / 2}, {"y", top + height * (1 - scale) / 2}, {"xScale", scale}, {"yScale", scale}};
    // A negative alpha means that the target's alpha is left as it is.
    if (alpha >= 0) p.properties.emplace_back("alpha", alpha);
    p.time = time;
    p.transition = easing;
    p.tag = tag;
    p.onComplete = std::move(onComplete);
    platform::Runtime::current().transitions().to(target, std::move(p));
}

void Prompt::show(std::function<void()> onComplete) {
    // The starting pose is set directly, already shifted towards the centre, so that the first
    // frame does not show the prompt at full size.
    xScale = yScale = SMALL_SCALE;
    alpha = 0;
    x = left_ + width_ * (1 - SMALL_SCALE) / 2;
    y = top_ + height_ * (1 - SMALL_SCALE) / 2;
    std::weak_ptr<Prompt> weak = std::static_pointer_cast<Prompt>(shared_from_this());
    scaleAboutCentre(shared_from_this(), left_, top_, width_, height_, 1, 1, GROW_MS, "linear", tag_,
                     [weak, onComplete = std::move(onComplete)] {
                         auto self = weak.lock();
                         if (!self || self->isRemoved()) return;
                         self->burst();
                         // The pulse starts together with the burst; the mark waits for the pulse
                         // because animate() is called from its completion.
                         self->pulseCheck([weak, onComplete] {
                             auto prompt = weak.lock();
                             if (!prompt || prompt->isRemoved()) return;
                             prompt->check_->animate([weak, onComplete] {
                                 auto p = weak.lock();
                                 if (p && !p->isRemoved() && onComplete) onComplete();
                             });
                         });
                     });
}

// The burst plays behind the icon and goes when it ends; nothing waits for it.
void Prompt::burst() {
    auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
    // The end callback has to be handed over before the effect exists, so it reads the effect from
    // this holder, filled in below. The holder is weak, so the callback does not keep the effect
    // alive.
    auto holder = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
    std::shared_ptr<platform::DisplayObject> effect;
    try {
        effect = effect::playEffect(BURST_EFFECT, "", self, [holder] {
            if (auto b = holder->lock(); b && !b->isRemoved()) b->removeSelf();
        });
    } catch (const std::exception& e) {
        // A burst that cannot be built is only logged; the rest of the prompt's animation goes on
        // without it.
        core::helper::debug::print(std::string("achievement burst not built: ") + e.what());
    }
    if (!effect) return;
    *holder = effect;
    effect->x = Icon::WIDTH / 2;
    effect->y = Icon::HEIGHT / 2;
    // The effect was added to the prompt after the icon, so the icon is raised above it.
    icon_->toFront();
}

void Prompt::pulseCheck(std::function<void()> onComplete) {
    // The resting corner is noted before scaling; the way back needs it, as x and y have moved by
    // then.
    const double left = check_->x, top = check_->y;
    std::weak_ptr<Prompt> weak = std::static_pointer_cast<Prompt>(shared_from_this());
    scaleAboutCentre(check_, left, top, Check::WIDTH, Check::HEIGHT, PULSE_SCALE, -1, PULSE_MS, "linear", tag_,
                     [weak, left, top, onComplete = std::move(onComplete)] {
                         auto self = weak.lock();
                         if (!self || self->isRemoved()) return;
                         scaleAboutCentre(self->check_, left, top, Check::WIDTH, Check::HEIGHT, 1, -1, PULSE_MS, "linear",
                                          self->tag_, onComplete);
                     });
}

// Mirrors show(): back to the small scale and to alpha 0 around the same centre. The prompt stays
// in its parent afterwards; taking it out is left to the caller.
void Prompt::hide(std::function<void()> onComplete) {
    std::weak_ptr<Prompt> weak = std::static_pointer_cast<Prompt>(shared_from_this());
    scaleAboutCentre(shared_from_this(), left_, top_, width_, height_, SMALL_SCALE, 0, SHRINK_MS, "inBack", tag_,
                     [weak, onComplete = std::move(onComplete)] {
                         auto self = weak.lock();
                         if (self && !self->isRemoved() && onComplete) onComplete();
                     });
}

void Prompt::onRemove() {
    // The prompt may be removed when the runtime no longer exists, and then there is nothing to
    // cancel.
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(tag_);
    Group::onRemove();
}

}  // namespace game::view::component::achievements::reached
