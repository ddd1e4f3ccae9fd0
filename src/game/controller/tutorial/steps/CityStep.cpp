/*
 * Gives tutorial steps helpers whose effects end with the step. Listeners, wrapped presses and
 * fingers are recorded in lists and timers share one tag, so onRemove() can undo them all before
 * the base class does its part. Callbacks that call into a step first check through a weak pointer
 * that it is still there.
 */
#include "game/controller/tutorial/steps/CityStep.h"

#include "core/helper.h"
#include "game/controller/Checkpoints.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::controller::tutorial::steps {

using view::component::tutorial::TutorialDragging;

// The generated id gives each step its own tag, so cancelling one step's timers does not stop
// those of the next.
CityStep::CityStep(TutorialPtr c, Options o) : TutorialOverlay(std::move(c), o), timerTag("tutorialStep." + core::helper::generateId()) {}

std::string CityStep::sceneNameOf(const nlohmann::json& eventArgs) {
    if (!eventArgs.is_object()) return "";
    auto it = eventArgs.find("sceneName");
    // A "sceneName" that is not a string gives "" here, where get would throw a type error.
    return it != eventArgs.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string CityStep::overlayNameOf(const nlohmann::json& eventArgs) {
    return eventArgs.is_string() ? eventArgs.get<std::string>() : "";
}

void CityStep::requestCheckpoint(const std::string& group, int id) {
    if (auto checkpoints = gameController<controller::Checkpoints>("checkpoints")) checkpoints->setReached(group, id);
}

void CityStep::listen(const std::string& event, std::function<bool(const nlohmann::json&)> handler) {
    auto weak = weakSelf<CityStep>();
    // The remover is known only after addListener() returns, yet the listener must be able to call
    // it, so both reach it through a shared cell.
    auto remover = std::make_shared<core::GlobalEvent::Remover>();
    *remover = core::globalEvent().addListener(event, [weak, remover, handler](const core::GlobalEvent::Sender&,
                                                                               const nlohmann::json& args) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        if (!handler(args)) return;
        // The remover may already have run with the step's removal inside the handler.
        if (*remover) {
            // The cell is emptied before the call, so the entry in `removers` will not remove the
            // listener a second time. The local copy also stays alive if the call destroys this
            // closure.
            auto r = std::move(*remover);
            *remover = nullptr;
            r();
        }
    });
    removers.push_back([remover] {
        if (*remover) {
            auto r = std::move(*remover);
            *remover = nullptr;
            r();
        }
    });
}

void CityStep::listenFor(const std::string& event, const std::string& name, std::function<void()> then) {
    // rfind with position 0 tests only the start of the name. Events beginning with "Overlay"
    // carry the name as plain text, others in a "sceneName" field.
    const bool overlay = event.rfind("Overlay", 0) == 0;
    listen(event, [overlay, name, then](const nlohmann::json& args) {
        if ((overlay ? overlayNameOf(args) : sceneNameOf(args)) != name) return false;
        then();
        return true;
    });
}

void CityStep::stopListening() {
    // Working on a moved-out list means a remover that reaches back into the step cannot change
    // the vector being walked.
    auto list = std::move(removers);
    removers.clear();
    for (auto& r : list)
        if (r) r();
}

void CityStep::after(double ms, std::function<void()> fn) {
    auto weak = weakSelf<CityStep>();
    core::timer().performWithDelay(
        ms,
        [weak, fn](const platform::TimerEvent&) {
            if (auto self = weak.lock(); self && self->isValid()) fn();
        },
        timerTag);
}

std::shared_ptr<TutorialDragging> CityStep::tapAt(double x, double y) {
    auto finger = TutorialDragging::create();
    insert(finger);
    finger->startTapping(x, y);
    fingers.push_back(finger);
    return finger;
}

std::shared_ptr<TutorialDragging> CityStep::slideAndTap(double fromX, double fromY, double x, double y, bool tapAtEnd) {
    auto finger = TutorialDragging::create();
    insert(finger);
    // The callback is handed to the finger itself, so a strong pointer in it could keep the finger
    // alive.
    std::weak_ptr<TutorialDragging> weakFinger = finger;
    finger->startDragging(fromX, fromY, x, y, 1, [weakFinger, x, y, tapAtEnd] {
        auto f = weakFinger.lock();
        if (!f || !f->isValid()) return;
        f->stopDragging();
        if (tapAtEnd) f->startTapping(x, y);
    });
    fingers.push_back(finger);
    return finger;
}

void CityStep::wrapPress(const std::shared_ptr<core::widget::Button>& button, std::function<void()> before,
                         std::function<void()> afterPress) {
    if (!button) return;
    auto original = button->onPress;
    presses.push_back({button, original});
    auto weak = weakSelf<CityStep>();
    button->onPress = [weak, original, before, afterPress] {
        auto self = weak.lock();
        // Decided once before the press, so `before` and `afterPress` run both or not at all,
        // while `self` keeps the step alive throughout. The button's own handler runs in either
        // case.
        const bool on = self && self->isValid();
        if (on && before) before();
        if (original) original();
        if (on && afterPress) afterPress();
    };
}

void CityStep::releasePresses() {
    auto list = std::move(presses);
    presses.clear();
    // Assigning onPress destroys the wrapper, which would pull its captures away if it were still
    // running. Buttons that are gone are skipped.
    for (auto& p : list)
        if (auto b = p.button.lock()) b->onPress = std::move(p.original);
}

void CityStep::removeFingers() {
    auto list = std::move(fingers);
    fingers.clear();
    for (auto& f : list)
        if (f && f->isValid()) f->removeSelf();
}

platform::DisplayObjectPtr CityStep::glowRect(double x, double y, double w, double h, double radius) {
    auto rect = platform::Rect::create(w, h, radius);
    rect->setFillColor(1, 1, 1, 1);
    rect->alpha = 0.5;
    rect->x = x;
    rect->y = y;
    return rect;
}

platform::DisplayObjectPtr CityStep::glowCircle(double x, double y, double radius) {
    auto circle = platform::Circle::create(radius);
    circle->setFillColor(1, 1, 1, 1);
    circle->alpha = 0.5;
    circle->x = x;
    circle->y = y;
    return circle;
}

void CityStep::onRemove() {
    // Listeners, presses and timers go before the fingers, so none of them can add a finger after
    // the list is emptied.
    stopListening();
    releasePresses();
    if (platform::Runtime::exists()) core::timer().cancel(timerTag);
    removeFingers();
    TutorialOverlay::onRemove();
}

ScreenPoint pointIn(const platform::DisplayObjectPtr& object, double fx, double fy) {
    if (!object) return {};
    const auto b = object->contentBounds();
    // With bounds from x 100 to 300, an fx of 0.25 gives 150. A null object gives (0, 0), which
    // looks like a real point, so callers that care must check the object first.
    return {b.xMin + b.width() * fx, b.yMin + b.height() * fy};
}

}  // namespace game::controller::tutorial::steps
