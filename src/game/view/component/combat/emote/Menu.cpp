/*
 * Builds the emote menu once and then opens and closes it by animating the same objects. Two flags
 * steer it: one tells whether it is shown, the other blocks opening, closing and item presses
 * while an animation runs. Taps, item presses, the frame event and the emote block reach the menu
 * through weak pointers, so a late callback does not keep it alive. One generated tag marks its
 * timer and transitions, and removal undoes the outside registrations.
 */
#include "game/view/component/combat/emote/Menu.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/combat/Controller.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::emote {

namespace {
using element::combat::fadeTo;
constexpr int GRADIENT_STRIPS = 30;

// The fallback of 1024 x 768 lets the menu be built without a display.
double screenWidth() { return platform::Display::exists() ? platform::Display::current().contentWidth() : 1024; }
double screenHeight() { return platform::Display::exists() ? platform::Display::current().contentHeight() : 768; }
}  // namespace

std::shared_ptr<Menu> Menu::create(core::Observable<bool>& emoteBlocked) {
    auto m = platform::makeDisplayObject<Menu>();
    m->build(emoteBlocked);
    return m;
}

// Must run on an object already owned by a shared_ptr, since shared_from_this is used below; hence
// create calls it after construction.
void Menu::build(core::Observable<bool>& emoteBlocked) {
    tag_ = core::helper::generateId();
    const double w = screenWidth(), h = screenHeight();
    // With the centre at (512, 384) the drop-down starts at x = 12 and y = 384 - 214 - 50 = 120.
    const double dropX = element::combat::contentCenterX() - 500;
    const double dropY = element::combat::contentCenterY() - 428 * 0.5 - 50;

    // Back to front: blackout, gradient, tap area, drop-down.
    blackout_ = platform::Rect::create(std::max(0.0, dropX), w);
    blackout_->setFillColor(0, 0, 0, 1);
    insert(blackout_);
    gradient_ = platform::Group::create();
    // Each strip is 600 / 30 = 20 wide and takes its opacity from its middle: strip 0 gets 1 - 0.5
    // / 30, about 0.98, and strip 29 about 0.02.
    for (int i = 0; i < GRADIENT_STRIPS; ++i) {
        auto strip = platform::Rect::create(GRADIENT_WIDTH / GRADIENT_STRIPS, w);
        strip->x = i * GRADIENT_WIDTH / GRADIENT_STRIPS;
        strip->setFillColor(0, 0, 0, 1.0f - static_cast<float>(i + 0.5) / GRADIENT_STRIPS);
        gradient_->insert(strip);
    }
    gradient_->x = dropX;
    insert(gradient_);
    tapArea_ = platform::Rect::create(w, h);
    tapArea_->alpha = 0.01;
    insert(tapArea_);

    dropDown_ = EmoteSubmenu::create();
    std::weak_ptr<Menu> weak = std::static_pointer_cast<Menu>(shared_from_this());
    for (int i = 1; i <= ITEMS; ++i) {
        element::submenu::ItemOptions o;
        o.text = element::card::translate("emoteName", std::to_string(i));
        o.color = {{"active", "000201"}, {"inactive", "838584"}, {"pressed", "fffdff"}};
        // The menu owns the drop-down that holds this handler, so a strong pointer here would form
        // a cycle.
        o.onPress = [weak, i] {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->onItemPress(i);
        };
        dropDown_->addMenuItem(std::move(o));
    }
    dropDown_->x = dropX;
    dropDown_->y = dropY;
    insert(dropDown_);

    touchHandler_ = std::make_shared<core::TouchHandler>(tapArea_);
    touchHandler_->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto s = weak.lock(); s && !s->isRemoved()) s->toggle();
        return true;
    });
    frameListener_ = platform::Runtime::current().events().addEventListener(platform::event::ENTER_FRAME, [weak](const platform::Event&) {
        auto s = weak.lock();
        // Repeated on each frame while shown, so siblings inserted later do not cover the open
        // menu.
        if (s && !s->isRemoved() && s->shown_) s->toFront();
        return false;
    });
    emoteBlocked_ = core::WeakObservable<core::Observable<bool>>(&emoteBlocked);
    // The menu's address is the subscription key; onRemove must unsubscribe with the same one.
    emoteBlocked.subscribe(
        [weak](const bool& blocked, const bool&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->dropDown_->setActive(!blocked);
        },
        this);
}

bool Menu::canShow() const {
    const auto* controller = element::combat::Controller::current();
    return !shown_ && !animating_ && !(controller && controller->isTutorialActive());
}

void Menu::toggle() {
    if (canShow()) show();
    else if (canHide()) hide();
}

void Menu::show() {
    if (!canShow()) return;
    shown_ = true;
    animating_ = true;
    // The last hide left these three and the group itself at alpha 0, so all are restored before
    // the two backgrounds are set back to 0 for their fade.
    for (const platform::DisplayObjectPtr& o : {platform::DisplayObjectPtr(blackout_), platform::DisplayObjectPtr(gradient_),
                                                platform::DisplayObjectPtr(dropDown_)})
        o->alpha = 1;
    alpha = 1;
    blackout_->alpha = 0;
    gradient_->alpha = 0;
    fadeTo(blackout_, 1, OPEN_MS, {}, tag_);
    fadeTo(gradient_, 1, OPEN_MS, {}, tag_);
    // Starts as a sliver; "outBack" carries the width slightly past full size before it settles at
    // 1.
    dropDown_->xScale = 0.01;
    std::weak_ptr<Menu> weak = std::static_pointer_cast<Menu>(shared_from_this());
    platform::TransitionParams grow;
    grow.properties = {{"xScale", 1}};
    grow.time = OPEN_MS;
    grow.transition = "outBack";
    grow.tag = tag_;
    // Until this runs, canShow and canHide both answer false, so taps during the opening do
    // nothing.
    grow.onComplete = [weak] {
        if (auto s = weak.lock()) s->animating_ = false;
    };
    platform::runtime().transitions().to(dropDown_, grow);
}

void Menu::hide() {
    if (!canHide()) return;
    animating_ = true;
    std::weak_ptr<Menu> weak = std::static_pointer_cast<Menu>(shared_from_this());
    fadeTo(blackout_, 0, CLOSE_FADE_MS, {}, tag_);
    fadeTo(gradient_, 0, CLOSE_FADE_MS, {}, tag_);
    fadeTo(dropDown_, 0, CLOSE_FADE_MS,
           [weak] {
               if (auto s = weak.lock()) s->alpha = 0;
           },
           tag_);
    // The views are gone after 200 ms, but the flags are released only at 400 ms; a tap at 300 ms
    // is still ignored.
    core::timer().performWithDelay(
        CLOSE_MS,
        [weak](const platform::TimerEvent&) {
            if (auto s = weak.lock()) {
                s->shown_ = false;
                s->animating_ = false;
            }
        },
        1, tag_);
}

void Menu::onItemPress(int number) {
    if (animating_) return;
    // Closing sets animating_, so a second press during the closing returns above and sends
    // nothing.
    hide();
    if (auto* controller = element::combat::Controller::current()) controller->emote(number);
}

void Menu::onRemove() {
    // The runtime may already be gone at shutdown, so it is checked before the listener is taken
    // off.
    if (frameListener_ && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(frameListener_);
    frameListener_ = 0;
    if (touchHandler_) touchHandler_->removeTouchListener("onTap");
    if (auto* blocked = emoteBlocked_.get()) blocked->unsubscribe(this);
    emoteBlocked_.reset();
    core::timer().cancel(tag_);
    Group::onRemove();
}

}  // namespace game::view::component::combat::emote
