/*
 * Plays the opening of a combat as a chain of steps over views that belong to the scene. build()
 * hides the views and moves the end-turn button aside, run() blocks touches and starts the chain,
 * and runStep() hands each step a `next` that starts the following one. Timers and transitions
 * started here carry this object's own tags, and aborted_ is checked along the chain, so cancel()
 * can stop it at any point. Both done() and cancel() take the touch blocker away, but only done()
 * reports to the controls and the caller.
 */
#include "game/view/component/combat/BuildUp.h"

#include <utility>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/helper/debugHelper.h"
#include "game/controller/combat/Controls.h"
#include "game/model/Combat.h"
#include "game/view/component/combat/Background.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/Intro.h"
#include "game/view/component/combat/TurnCountdown.h"
#include "game/view/component/combat/TurnInfo.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/effect/Sprite.h"
#include "game/view/element/combat/Support.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/stack/Abstract.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

namespace {

// The side's start: its avatar's build-up and its spell bar.
void startSide(const std::shared_ptr<Character>& side, std::function<void()> callback, bool skip) {
    // A missing side still has to call back in the stepwise opening, otherwise the chain would
    // stop here.
    if (side) side->animateStart(std::move(callback), skip);
    else if (callback && !skip) callback();
}

// The side's draw pile falls in.
void fillStack(const std::shared_ptr<Character>& side, std::function<void()> callback, bool skip) {
    if (side && side->getStack()) side->getStack()->animateFillStack(std::move(callback), skip);
    else if (callback) callback();
}

// The side's hand is dealt; a skipped deal shows the cards at once and the opening goes on.
void fillHand(const std::shared_ptr<Character>& side, std::function<void()> callback, bool skip) {
    if (side && side->getHand()) {
        // With skip the hand gets no callback, because the next line calls it; handing it over as
        // well could advance the opening twice. The callback is copied, not moved, for the same
        // reason: it is still needed below.
        side->getHand()->animateFillHand(skip ? nullptr : callback, skip);
        if (skip && callback) callback();
    } else if (callback) {
        callback();
    }
}

}  // namespace

std::shared_ptr<BuildUp> BuildUp::create(std::shared_ptr<model::combat::character::Abstract> playerModel,
                                         std::shared_ptr<model::combat::character::Abstract> enemyModel, Views views) {
    auto b = platform::makeDisplayObject<BuildUp>();
    b->player_ = playerModel;
    b->enemy_ = enemyModel;
    b->views_ = std::move(views);
    // build() comes last: it reads views_ and takes a weak pointer to this object, which is
    // possible only once a shared pointer owns it, so this work cannot sit in a constructor.
    b->build();
    return b;
}

BuildUp::~BuildUp() {
    // Covers an opening that is destroyed without onRemove(); after onRemove() the remover is
    // empty and nothing happens here.
    if (removeResumeListener_) removeResumeListener_();
}

std::weak_ptr<BuildUp> BuildUp::weakSelf() { return std::static_pointer_cast<BuildUp>(shared_from_this()); }

void BuildUp::build() {
    // Fresh ids for each opening, so that cancelling by tag leaves other timers and transitions
    // alone.
    timerTag_ = core::helper::generateId();
    transitionTag_ = core::helper::generateId();
    // The battlefield is not in this list because its rows already start at alpha 0 and are faded
    // in by hands().
    const std::initializer_list<platform::DisplayObjectPtr> hidden = {views_.turnInfo, views_.combatBackground, views_.characters[0],
                                                                      views_.characters[1], views_.turnCountdown, views_.endTurnButton};
    for (const auto& v : hidden)
        if (v) v->alpha = 0;
    if (const auto& button = views_.endTurnButton) {
        endTurnX_ = button->x;
        endTurnY_ = button->y;
    }
    // Only a combat that is not yet running gets an intro, and intro_ is what run() later tests to
    // choose between the stepwise and the immediate opening.
    if (!model::Combat::instance().running) {
        intro_ = Intro::create(std::make_shared<model::combat::CombatIntro>());
        if (views_.introLayer) views_.introLayer->insert(intro_);
        if (const auto& button = views_.endTurnButton) {
            button->xScale = button->yScale = END_TURN_START_SCALE;
            // The button waits to the right at double size. With a resting x of 900 it starts at
            // 1400, and endTurnButton() later moves it back by the same 500.
            button->x = endTurnX_ + END_TURN_OFFSET;
        }
    }
    if (const auto& handler = core::suspendResumeHandler()) {
        auto weak = weakSelf();
        removeResumeListener_ = handler->addResumeListener([weak](bool shouldReload) {
            // A resume without a reload leaves the opening running.
            if (auto s = weak.lock(); s && shouldReload) s->cancel();
        });
    }
}

void BuildUp::startIntro() {
    // Does nothing for a running combat, which has no intro. run() waits INTRO_MS by its own timer
    // and does not listen for the end of the intro.
    if (intro_) intro_->start();
}

void BuildUp::after(double ms, std::function<void()> fn) {
    auto weak = weakSelf();
    core::timer().performWithDelay(
        ms,
        [weak, fn = std::move(fn)](const platform::TimerEvent&) {
            // The lock keeps the opening alive while fn runs, which is why a caller may capture a
            // plain `this` in fn.
            if (auto s = weak.lock(); s && !s->aborted_) fn();
        },
        timerTag_);
}

void BuildUp::createTouchBlocker() {
    const auto& display = platform::Display::current();
    blocker_ = platform::Rect::create(display.contentWidth(), display.contentHeight());
    blocker_->setFillColor(0, 0, 0);
    blocker_->alpha = 0.01;
    // Returning true claims the event, so the views below do not receive it.
    blocker_->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    blocker_->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    // Above the whole scene: the opening's group is inserted on top of the combat layers.
    insert(blocker_);
}

void BuildUp::removeTouchBlocker() {
    if (blocker_) blocker_->removeSelf();
    blocker_ = nullptr;
}

void BuildUp::run(std::function<void()> callback) {
    // A second call during the opening is ignored, and a cancelled opening cannot be started again
    // because aborted_ is never reset.
    if (running_ || aborted_) return;
    running_ = true;
    callback_ = std::move(callback);
    createTouchBlocker();
    if (intro_) {
        after(INTRO_MS, [this] { runStep(0); });
        return;
    }
    // A running combat: everything at once, without waiting.
    lava(true, nullptr);
    rocks(true, nullptr);
    endTurnButton(true, nullptr);
    avatars(true, nullptr);
    hands(true, nullptr);
    // The piles are animated even here, but with no `next` nothing waits for them, and done()
    // follows in the same call.
    drawPiles(false, nullptr);
    activeSide(nullptr);
    done();
}

// A new combat's steps, each starting when the one before calls back.
void BuildUp::runStep(int step) {
    if (aborted_) return;
    auto weak = weakSelf();
    // Each step must call `next` in the end, even when its view is missing, or the opening would
    // stand still with the touch blocker up. The pointer is weak because views may hold this
    // callback longer than the opening lives.
    auto next = [weak, step] {
        if (auto s = weak.lock(); s && !s->aborted_) s->runStep(step + 1);
    };
    switch (step) {
        case 0: lava(false, next); break;
        case 1: rocks(false, next); break;
        case 2: avatars(false, next); break;
        case 3: endTurnButton(false, next); break;
        case 4: drawPiles(false, next); break;
        case 5: hands(false, next); break;
        case 6: activeSide(next); break;
        // Step 6 calls runStep(7), which lands here and ends the opening.
        default: done(); break;
    }
}

void BuildUp::lava(bool skip, std::function<void()> next) {
    const auto& background = views_.combatBackground;
    if (!background) {
        if (next) next();
        return;
    }
    background->animateLava();
    if (skip) {
        background->alpha = 1;
        if (next) next();
        return;
    }
    background->alpha = 0;
    // The tag lets cancel() stop the fade, and with it the call that would start the rocks.
    element::combat::fadeTo(background, 1, LAVA_FADE_MS, std::move(next), transitionTag_);
}

void BuildUp::rocks(bool skip, std::function<void()> next) {
    if (aborted_) return;
    const auto& background = views_.combatBackground;
    // The skipped variant does not call `next`; run() passes null and simply goes on to its next
    // line.
    if (skip) {
        if (background) background->showImmediate();
        return;
    }
    element::combat::playSound("K4_spielfeld_collision_01");
    if (background) background->animateRocks(std::move(next));
    else if (next) next();
}

void BuildUp::avatars(bool skip, std::function<void()> next) {
    if (aborted_) return;
    for (const auto& side : views_.characters)
        if (side) side->alpha = 1;
    // The player's avatar gets no callback. In the stepwise opening the opponent's starts 800 ms
    // later, and its end alone moves the chain on.
    startSide(views_.characters[0], nullptr, skip);
    if (skip) {
        startSide(views_.characters[1], std::move(next), true);
        return;
    }
    auto weak = weakSelf();
    after(ENEMY_AVATAR_DELAY_MS, [weak, next = std::move(next)] {
        if (auto s = weak.lock()) startSide(s->views_.characters[1], next, false);
    });
}

void BuildUp::endTurnButton(bool skip, std::function<void()> next) {
    if (aborted_) return;
    const auto& button = views_.endTurnButton;
    if (!button) {
        if (next && !skip) next();
        return;
    }
    button->alpha = 1;
    // No position or scale to restore here: build() displaces the button only for a new combat.
    if (skip) {
        if (views_.turnCountdown) views_.turnCountdown->alpha = 1;
        return;
    }
    auto weak = weakSelf();
    platform::TransitionParams p;
    // The target is relative to the current x, so this step must run exactly once after build()
    // shifted the button.
    p.properties = {{"xScale", 1}, {"yScale", 1}, {"x", button->x - END_TURN_OFFSET}};
    p.time = END_TURN_MOVE_MS;
    p.tag = transitionTag_;
    p.onComplete = [weak, next = std::move(next)] {
        auto s = weak.lock();
        if (!s || s->aborted_) return;
        if (const auto& button = s->views_.endTurnButton) {
            auto impact = effect::Sprite::create("combat.endTurn.impact", {{"count", 25}, {"time", 1000}, {"loopCount", 1}}, 2);
            button->insert(1, impact);
            element::combat::placeTopLeft(impact, -80, -80);
            std::weak_ptr<effect::Sprite> weakImpact = impact;
            // The impact sprite plays once and takes itself out of the button; it is held weakly
            // because it receives this callback itself.
            impact->run(
                [weakImpact] {
                    if (auto i = weakImpact.lock()) i->removeSelf();
                },
                false);
        }
        element::combat::playSound("K4_Action_Button_Land_01");
        element::combat::fadeTo(s->views_.turnCountdown, 1, COUNTDOWN_FADE_MS, nullptr, s->transitionTag_);
        // The chain goes on as soon as the button has landed, while the impact and the countdown's
        // fade are still playing.
        if (next) next();
    };
    platform::runtime().transitions().to(button, std::move(p));
}

void BuildUp::drawPiles(bool skip, std::function<void()> next) {
    if (aborted_) return;
    element::combat::playSound("K4_Little_Cards_01_v01");
    fillStack(views_.characters[0], nullptr, skip);
    // Both piles start together, but only the opponent's reports back.
    fillStack(views_.characters[1], std::move(next), skip);
}

void BuildUp::hands(bool skip, std::function<void()> next) {
    if (aborted_) return;
    if (views_.battlefield) views_.battlefield->startAppearAnimation(nullptr, skip);
    fillHand(views_.characters[0], nullptr, skip);
    // As with the piles, both hands are dealt at the same time and the opponent's carries the
    // chain on.
    fillHand(views_.characters[1], std::move(next), skip);
    if (!skip) element::combat::playSound("K4_Card_Dealing_01");
}

void BuildUp::activeSide(std::function<void()> next) {
    if (aborted_) return;
    auto player = player_.lock();
    // If the player's model is gone, `own` is false and the opponent's side is shown as active.
    const bool own = player && player->isActive.get();
    if (views_.combatBackground) views_.combatBackground->showActive(own ? "self" : "enemy");
    if (!views_.turnInfo) {
        if (next) next();
        return;
    }
    // The wrapper can be called even when `next` is empty; calling an empty std::function directly
    // would throw.
    auto done = [next = std::move(next)] {
        if (next) next();
    };
    if (own) views_.turnInfo->showSelf(std::move(done));
    else views_.turnInfo->showEnemy(std::move(done));
}

void BuildUp::done() {
    if (aborted_) {
        core::helper::debug::print("WARNING: BuildUp does not trigger 'done' callback, because buildUp is canceled by reload");
        return;
    }
    core::helper::debug::print("BattleBuildUp done");
    running_ = false;
    // The blocker goes before the controls and the caller are told, so they find the scene open to
    // touches.
    removeTouchBlocker();
    if (auto* controls = controller::combat::Controls::current()) {
        controls->animationComplete();
        controls->preparationDone();
    }
    // The member is emptied before the call, so the completion runs once, and a callback that
    // removes this opening does not destroy the function being executed.
    if (auto callback = std::exchange(callback_, nullptr)) callback();
}

void BuildUp::cancel() {
    if (aborted_) return;
    // Set before anything is stopped, so a callback set off by the cancelling below finds the flag
    // and starts no further step. It also makes a second call, such as the one from onRemove()
    // after a reload, return at once.
    aborted_ = true;
    running_ = false;
    callback_ = nullptr;
    removeTouchBlocker();
    if (views_.combatBackground) views_.combatBackground->cancelAnimations();
    for (const auto& side : views_.characters)
        if (side) side->cancelAnimations();
    core::timer().cancel(timerTag_);
    // The opening may be taken down after the runtime has gone, when there are no transitions left
    // to cancel.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(transitionTag_);
}

void BuildUp::onRemove() {
    cancel();
    // Emptied by the exchange so that the destructor does not call the remover a second time.
    if (auto remove = std::exchange(removeResumeListener_, nullptr)) remove();
    platform::Group::onRemove();
}

}  // namespace game::view::component::combat
