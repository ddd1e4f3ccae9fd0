/*
 * Keeps one of three named looks, worked out from the turn flag and the player's mana, and runs a
 * separate timed chain of sprites for turn damage. The turn setters and mana changes both go
 * through updateState, which hands a change of state to playTransition; completions gather in one
 * shared list that the newest transition empties. Taps reach onTap, which ends the turn through
 * the current combat controller and then switches the button itself. Effect, timer and model
 * callbacks hold weak pointers, so none of them keeps the button alive.
 */
#include "game/view/component/combat/EndTurn.h"

#include <utility>

#include <cmath>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/Sprite.h"
#include "game/view/effect/combat/endTurn/Transitions.h"
#include "game/view/element/combat/Controller.h"
#include "game/view/element/combat/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

namespace {
std::shared_ptr<effect::Sprite> once(const char* sheet, int count, double time) {
    return effect::Sprite::create(sheet, {{"count", count}, {"time", time}, {"loopCount", 1}}, 2);
}
}  // namespace

std::shared_ptr<EndTurn> EndTurn::create(game::model::Combat& combat,
                                         const std::shared_ptr<game::model::combat::character::Self>& self) {
    auto b = platform::makeDisplayObject<EndTurn>();
    b->combat_ = &combat;
    b->build(self);
    return b;
}

void EndTurn::build(const std::shared_ptr<game::model::combat::character::Self>& self) {
    tag_ = core::helper::generateId();
    self_ = self;
    // The surface that takes the touches (the transitions change under it).
    touchArea_ = platform::Rect::create(SIZE, SIZE);
    touchArea_->alpha = 0.01;
    insert(touchArea_);
    // Played while muted_ still holds its initial true, so the opening look makes no sound; the
    // flag drops only afterwards.
    playTransition("PlayerTurn", "EnemyTurn", nullptr);
    state_ = "EnemyTurn";
    muted_ = false;
    if (self) {
        std::weak_ptr<EndTurn> weak = std::static_pointer_cast<EndTurn>(shared_from_this());
        // Outside the player's turn chooseState answers "EnemyTurn" whatever the mana, so a change
        // then shows nothing. The key `this` is what onRemove unsubscribes with.
        self->mana.subscribe(
            [weak](const double& mana, const double&) {
                if (auto s = weak.lock(); s && !s->isRemoved()) s->updateState(mana, nullptr);
            },
            this);
    }
    touchHandler_ = std::make_shared<core::TouchHandler>(shared_from_this());
    std::weak_ptr<EndTurn> weak = std::static_pointer_cast<EndTurn>(shared_from_this());
    auto tap = [weak](const core::TouchEvent&) {
        if (auto s = weak.lock(); s && !s->isRemoved()) return s->onTap();
        return true;
    };
    touchHandler_->addTouchListener("onTap", tap);
    touchHandler_->addTouchListener("onHold", tap);
}

// Compares the mana with the cheapest usable cost. With hand costs 3 and 5 and an open spell of 2,
// mana 2 gives "PlayerTurn" and mana 1 gives "NoAction". Unset costs and locked or already cast
// spells don't count; with nothing to count the start value 11 stays, so mana 10 gives "NoAction".
std::string EndTurn::chooseState(double mana) const {
    if (!playerTurn_) return "EnemyTurn";
    double lowest = LOWEST_COST_START;
    if (auto self = self_.lock()) {
        for (const auto& [slot, card] : self->hand.get())
            if (card)
                if (auto cost = card->base.mana.get(); cost && *cost < lowest) lowest = *cost;
        for (const auto& [slot, spell] : self->spells.get())
            if (spell && !spell->locked.get() && !spell->casted.get())
                if (auto cost = spell->mana.get(); cost && *cost < lowest) lowest = *cost;
    }
    return mana < lowest ? "NoAction" : "PlayerTurn";
}

void EndTurn::updateState(double mana, std::function<void()> onCompleted) {
    const std::string next = chooseState(mana);
    if (next == state_) {
        // Nothing to show: the caller still hears of it, when the transition on show has ended.
        if (onCompleted) {
            if (transitionRunning_) waiting_.push_back(std::move(onCompleted));
            else onCompleted();
        }
        return;
    }
    const std::string from = state_;
    // Set before the transition starts, because completions can run inside playTransition and must
    // see the new state.
    state_ = next;
    playTransition(from, next, std::move(onCompleted));
}

// Replaces the running transition but keeps its waiting completions. If a mana change starts
// another transition while setPlayerTurn's is still playing, the turn's completion waits for the
// end of the newer one.
void EndTurn::playTransition(const std::string& from, const std::string& to, std::function<void()> onCompleted) {
    if (transition_) transition_->removeSelf();
    transition_ = nullptr;
    if (onCompleted) waiting_.push_back(std::move(onCompleted));
    // Stamps this transition: an end reported by a replaced one carries an older number, and
    // transitionEnded ignores it.
    const std::uint64_t generation = ++transitionGeneration_;
    transitionRunning_ = true;
    auto t = effect::buildEffect("combat.endTurn." + from + "To" + to);
    std::weak_ptr<EndTurn> weak = std::static_pointer_cast<EndTurn>(shared_from_this());
    if (t) {
        t->xScale = t->yScale = 0.5;
        t->x = SIZE / 2;
        t->y = SIZE / 2;
        insert(1, t);
        transition_ = t;
    }
    // playEffect would insert again; run it in place.
    auto ended = [weak, generation] {
        if (auto s = weak.lock()) s->transitionEnded(generation);
    };
    // Without a runnable effect the end is reported at once, so waiting callers are not left
    // hanging.
    if (auto tr = std::dynamic_pointer_cast<effect::combat::endTurn::Transition>(t)) tr->run(ended);
    else ended();
    if (!muted_) element::combat::playSound(to == "PlayerTurn" ? "K4_Action_Button_Open_01" : "K4_Action_Button_Close_02");
}

void EndTurn::transitionEnded(std::uint64_t generation) {
    if (generation != transitionGeneration_) return;
    transitionRunning_ = false;
    // The list is taken out first, since a completion may start another transition and add to
    // waiting_ while this loop runs.
    auto list = std::move(waiting_);
    waiting_.clear();
    for (auto& cb : list)
        if (cb) cb();
}

void EndTurn::setPlayerTurn(std::function<void()> onCompleted) {
    playerTurn_ = true;
    std::weak_ptr<EndTurn> weak = std::static_pointer_cast<EndTurn>(shared_from_this());
    auto self = self_.lock();
    // Mana counts as 0 once the combatant is gone. Clicking is enabled by the completion and not
    // here, so the opening transition has to end first.
    updateState(self ? self->mana.get() : 0, [weak, onCompleted] {
        if (auto s = weak.lock()) s->clickable_ = true;
        if (onCompleted) onCompleted();
    });
}

void EndTurn::setEnemyTurn(std::function<void()> onCompleted) {
    playerTurn_ = false;
    clickable_ = false;
    auto self = self_.lock();
    updateState(self ? self->mana.get() : 0, std::move(onCompleted));
}

bool EndTurn::onTap() {
    // Observers are swapped out before they run, so one that registers again waits for the next
    // tap. They run even when the button itself refuses the tap.
    for (auto& observer : std::exchange(tapObservers_, {}))
        if (observer) observer();
    const double now = std::floor(platform::Runtime::current().nowMs() / 1000);
    // Whole seconds are compared: after a tap at 10.9 s (stored as 10), one at 13.9 s is refused
    // because 13 <= 13, and one at 14.0 s passes.
    if (!clickable_ || now <= lastTapSecond_ + TAP_GUARD_SECONDS) return true;
    lastTapSecond_ = now;
    if (auto* controller = element::combat::Controller::current()) controller->endTurn();
    setEnemyTurn();
    return true;
}

void EndTurn::animateTurnDamage(int characterId, const std::shared_ptr<platform::Group>& targetObject,
                                std::function<void()> callback) {
    const std::uint64_t id = nextShot_++;
    Shot& shot = shots_[id];
    shot.callback = std::move(callback);
    // Both timers of a shot share this tag and no other shot has it, so one cancel stops whichever
    // is pending and leaves the other shots running.
    shot.timerTag = tag_ + "-shot" + std::to_string(id);
    auto loading = once("combat.turnDamage.turnDamageLoading", 29, 700);
    insert(loading);
    element::combat::placeTopLeft(loading, -28, -32);
    loading->run(nullptr, false);
    shot.sprites.push_back(loading);

    std::weak_ptr<EndTurn> weak = std::static_pointer_cast<EndTurn>(shared_from_this());
    std::weak_ptr<platform::Group> weakTarget = targetObject;
    core::timer().performWithDelay(
        SHOT_DELAY_MS,
        [weak, id, characterId, weakTarget](const platform::TimerEvent&) {
            auto s = weak.lock();
            if (!s || s->isRemoved()) return;
            auto it = s->shots_.find(id);
            if (it == s->shots_.end()) return;
            auto combatant = s->combat_ ? s->combat_->getCharacter(characterId) : nullptr;
            const bool player = !combatant || combatant->group == 1;
            auto shotSprite = once("combat.turnDamage.turnDamageShot", 55, 1000);
            shotSprite->rotation = player ? -120 : -60;
            s->insert(shotSprite);
            if (player) element::combat::placeTopLeft(shotSprite, -420, 490);
            else element::combat::placeTopLeft(shotSprite, -570, -180);
            shotSprite->run(nullptr, false);
            it->second.sprites.push_back(shotSprite);
            core::timer().performWithDelay(
                HIT_DELAY_MS,
                [weak, id, weakTarget](const platform::TimerEvent&) {
                    if (auto s = weak.lock(); s && !s->isRemoved()) s->hitShot(id, weakTarget);
                },
                1, it->second.timerTag);
        },
        1, shot.timerTag);
}

void EndTurn::hitShot(std::uint64_t id, const std::weak_ptr<platform::Group>& target) {
    auto it = shots_.find(id);
    if (it == shots_.end()) return;
    core::timer().cancel(it->second.timerTag);
    // Emptied before the call, so onRemove can't run it a second time if the callback removes the
    // button. It runs even when the target is gone.
    if (auto cb = std::exchange(it->second.callback, nullptr)) cb();
    // The callback may have ended the shot or removed the button, which would leave the old
    // iterator dangling.
    it = shots_.find(id);
    if (it == shots_.end()) return;
    auto t = target.lock();
    if (!t || t->isRemoved()) return endShot(id);
    auto damage = once("combat.turnDamage.turnDamage", 42, 700);
    t->insert(damage);
    element::combat::placeTopLeft(damage, -50, -50);
    it->second.sprites.push_back(damage);
    std::weak_ptr<EndTurn> weak = std::static_pointer_cast<EndTurn>(shared_from_this());
    damage->run(
        [weak, id] {
            if (auto s = weak.lock()) s->endShot(id);
        },
        false);
}

void EndTurn::endShot(std::uint64_t id) {
    auto it = shots_.find(id);
    if (it == shots_.end()) return;
    for (const auto& sprite : it->second.sprites)
        if (sprite) sprite->removeSelf();
    shots_.erase(it);
}

void EndTurn::onRemove() {
    if (auto self = self_.lock()) self->mana.unsubscribe(this);
    if (transition_) transition_->removeSelf();
    transition_ = nullptr;
    waiting_.clear();
    tapObservers_.clear();
    // Moved out first, so a callback that reaches back into the button finds no shots. A shot
    // already past its hit has an empty callback and only loses its sprites here.
    auto shots = std::move(shots_);
    shots_.clear();
    for (auto& [id, shot] : shots) {
        core::timer().cancel(shot.timerTag);
        for (const auto& sprite : shot.sprites)
            if (sprite) sprite->removeSelf();
        if (auto cb = std::exchange(shot.callback, nullptr)) cb();
    }
    if (touchHandler_) {
        touchHandler_->removeTouchListener("onTap");
        touchHandler_->removeTouchListener("onHold");
    }
    Group::onRemove();
}

}  // namespace game::view::component::combat
