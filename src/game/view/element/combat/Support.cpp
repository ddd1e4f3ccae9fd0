/*
 * Helpers for fading, placing and sounding effects on the combat screen. Switching a highlight
 * builds on the fade, which hands a tween to the runtime's transitions; the placing functions work
 * from an object's measured bounds, so callers need not know its anchor. Null objects and a
 * missing audio controller are accepted and lead to no action.
 */
#include "game/view/element/combat/Support.h"

#include <cmath>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::combat {

platform::TransitionHandle fadeTo(const platform::DisplayObjectPtr& object, double alpha, double ms,
                                  std::function<void()> onComplete, const std::string& tag) {
    // With no object there is no tween, so onComplete is not called either.
    if (!object) return {};
    platform::TransitionParams p;
    p.properties = {{"alpha", alpha}};
    p.time = ms;
    p.tag = tag;
    p.onComplete = std::move(onComplete);
    return platform::runtime().transitions().to(object, std::move(p));
}

void switchHighlight(platform::DisplayObjectPtr& slot, bool state, const std::function<platform::DisplayObjectPtr()>& make,
                     const std::shared_ptr<platform::Group>& parent, bool atBottom, double ms) {
    if (state && !slot) {
        slot = make();
        // If make returns null the slot stays empty, and the next switch to on tries again.
        if (!slot || !parent) return;
        slot->alpha = 0;
        if (atBottom) parent->insert(1, slot);
        else parent->insert(slot);
        fadeTo(slot, 1, ms);
    } else if (!state && slot) {
        std::weak_ptr<platform::DisplayObject> weak = slot;
        // The slot is emptied before the fade ends, so switching on meanwhile makes a new
        // highlight while the old one finishes fading. The weak pointer lets the completion skip
        // an object that is already gone.
        slot = nullptr;
        fadeTo(weak.lock(), 0, ms, [weak] {
            if (auto h = weak.lock()) h->removeSelf();
        });
    }
}

void centreOn(const platform::DisplayObjectPtr& object, double x, double y) {
    if (!object) return;
    const auto b = object->boundsInParent();
    if (b.empty) {
        object->x = x;
        object->y = y;
        return;
    }
    // Shifts by the distance between the centres: a box from 10 to 50 has its centre at 30, so for
    // x = 100 the object moves by 70.
    object->x += x - (b.xMin + b.xMax) / 2;
    object->y += y - (b.yMin + b.yMax) / 2;
}

void placeTopLeft(const platform::DisplayObjectPtr& object, double x, double y) {
    if (!object) return;
    const auto b = object->boundsInNode();
    const double lx = b.empty ? 0 : b.xMin * object->xScale, ly = b.empty ? 0 : b.yMin * object->yScale;
    const double r = object->rotation * M_PI / 180;
    // Turns the scaled corner offset by the rotation and subtracts it. With a corner at (-50, -20)
    // and 90 degrees the turned offset is (20, -50), so the object goes to (x - 20, y + 50).
    object->x = x - (lx * std::cos(r) - ly * std::sin(r));
    object->y = y - (lx * std::sin(r) + ly * std::cos(r));
}

// Without a display the centre is that of a 1024 x 768 area.
double contentCenterX() { return platform::Display::exists() ? platform::Display::current().contentWidth() / 2 : 512; }
double contentCenterY() { return platform::Display::exists() ? platform::Display::current().contentHeight() / 2 : 384; }

core::animator::SoundPlayPtr playSound(const std::string& name, int loops) {
    auto audio = core::animator::AudioController::current();
    if (!audio) return nullptr;
    core::animator::SoundOptions o;
    o.loops = loops;
    return audio->playSound(name, o);
}

void stopSound(const core::animator::SoundPlayPtr& play) {
    // A null from playSound can be handed straight back here.
    if (!play) return;
    if (auto audio = core::animator::AudioController::current()) audio->stopSound(play);
}

}  // namespace game::view::element::combat
