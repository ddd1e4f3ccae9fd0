/*
 * Fades two lists of display objects, the labels and the HUD, by setting their alpha directly or
 * through tagged transitions. prepare() hides both lists and start() then brings the HUD in.
 * showLabels() runs a chain of timers and fades in which each step starts the next from its
 * completion. Ending the chain early relies on the one tag shared by its steps.
 */
#include "game/view/component/city/CityTransition.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::city {

CityTransition::CityTransition(std::vector<platform::DisplayObjectPtr> labelObjects, std::vector<platform::DisplayObjectPtr> hudObjects)
    : labels(std::move(labelObjects)), hud(std::move(hudObjects)), tag(core::helper::generateId()) {}

// Transitions and timers are cancelled separately because the label chain alternates between the
// two; stopping just one kind would let the other carry the chain on.
void CityTransition::stop() {
    platform::Runtime::current().transitions().cancelTag(tag);
    core::timer().cancel(tag);
}

namespace {

// Every object to the alpha: at once (and the completion at once) without a duration, else in
// tagged transitions of which only the first carries the completion.
void fadeObjects(const std::vector<platform::DisplayObjectPtr>& objects, double alpha, double time, const std::string& tag,
                 std::function<void()> onComplete) {
    if (time <= 0) {
        for (const auto& o : objects)
            if (o) o->alpha = alpha;
        if (onComplete) onComplete();
        return;
    }
    // Null objects don't use up the completion: it goes to the first object that exists. With a
    // duration and no such object, no transition starts and onComplete isn't called.
    bool first = true;
    for (const auto& o : objects) {
        if (!o) continue;
        platform::TransitionParams p;
        p.properties = {{"alpha", alpha}};
        p.time = time;
        p.tag = tag;
        if (first) p.onComplete = onComplete;
        first = false;
        platform::Runtime::current().transitions().to(o, p);
    }
}

}  // namespace

void CityTransition::fade(const std::vector<platform::DisplayObjectPtr>& objects, double alpha, double time,
                          std::function<void()> onComplete) {
    fadeObjects(objects, alpha, time, tag, std::move(onComplete));
}

void CityTransition::prepare() {
    fade(labels, 0, 0, nullptr);
    fade(hud, 0, 0, nullptr);
}

void CityTransition::start(bool /*hasLabels*/) {
    prepare();
    fade(hud, 1, HUD_FADE_IN_MS, nullptr);
}

// Counted from the call, the labels start to appear at 100 ms, are full at 600, start to fade at
// 2100 and are gone at 2350; the HUD is then full at 2850. The lists are copied, so a later
// setHudObjects() doesn't change a running chain.
void CityTransition::showLabels() {
    // The sequence holds no reference to this object: cancel() and clear() stop it by its tag.
    auto labelList = labels, hudList = hud;
    const std::string t = tag;
    auto step = [t](const std::vector<platform::DisplayObjectPtr>& objects, double alpha, double time, std::function<void()> done) {
        fadeObjects(objects, alpha, time, t, std::move(done));
    };
    core::timer().performWithDelay(
        LABELS_DELAY_MS,
        [labelList, hudList, step, t](const platform::TimerEvent&) {
            step(labelList, 1, LABELS_IN_MS, [labelList, hudList, step, t] {
                core::timer().performWithDelay(
                    LABELS_SHOWN_MS,
                    [labelList, hudList, step](const platform::TimerEvent&) {
                        step(labelList, 0, LABELS_OUT_MS, [hudList, step] { step(hudList, 1, HUD_BACK_MS, nullptr); });
                    },
                    t);
            });
        },
        tag);
}

// Stopping comes first, since a fade or timer still running would change the alphas set here.
void CityTransition::cancel() {
    stop();
    fade(labels, 0, 0, nullptr);
    fade(hud, 1, 0, nullptr);
}

void CityTransition::clear() {
    stop();
    labels.clear();
    hud.clear();
}

}  // namespace game::view::component::city
