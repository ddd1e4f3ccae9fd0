/*
 * Holds a card's two faces and switches, flips and tilts them by moving the corner offsets of
 * their distortable objects. A flip chains two tweens of half the duration: the visible face
 * collapses, visibility swaps, then the other face opens from its collapsed shape. The side field
 * decides which face gives the size and which way the next flip goes. The flip tweens carry
 * transitionTag, so removing the card cancels them.
 */
#include "game/view/element/card/Abstract.h"

#include <cmath>

#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::card {

namespace {
platform::TransitionParams pathTween(const platform::QuadPath& to, double time, const char* easing,
                                     const std::string& tag) {
    platform::TransitionParams p;
    p.properties = {{"path.x1", to.x1}, {"path.y1", to.y1}, {"path.x2", to.x2}, {"path.y2", to.y2},
                    {"path.x3", to.x3}, {"path.y3", to.y3}, {"path.x4", to.x4}, {"path.y4", to.y4}};
    p.time = time;
    p.transition = easing;
    p.tag = tag;
    return p;
}
}  // namespace

Abstract::Abstract(std::shared_ptr<model::Card> m) : model(std::move(m)), transitionTag(core::helper::generateId()) {
    x = 0;
    y = 0;
}

// Both pointers must be non-null, as backFace is dereferenced at once.
void Abstract::setFaces(std::shared_ptr<SnapshotOrGroup> backFace, std::shared_ptr<SnapshotOrGroup> frontFace) {
    back = std::move(backFace);
    front = std::move(frontFace);
    back->isVisible = false;
    insert(back);
    insert(front);
}

void Abstract::showBack() {
    // A subclass may set front alone and leave back null, hence the checks; side changes
    // regardless.
    if (front) front->isVisible = false;
    if (back) back->isVisible = true;
    side = "back";
}

void Abstract::showFront() {
    if (back) back->isVisible = false;
    if (front) front->isVisible = true;
    side = "front";
}

double Abstract::getWidth() const {
    const auto& face = side == "back" ? back : front;
    return face ? face->getWidth() : 0;
}

double Abstract::getHeight() const {
    const auto& face = side == "back" ? back : front;
    return face ? face->getHeight() : 0;
}

std::string Abstract::oppositeDirection(const std::string& d) {
    if (d == "fromLeft") return "fromRight";
    if (d == "fromRight") return "fromLeft";
    if (d == "fromTop") return "fromBottom";
    if (d == "fromBottom") return "fromTop";
    return d;
}

// The first two corners move half the width one way and the last two the other way, so the face
// shrinks to a line while the skew suggests depth. For fromLeft and w = 100 the offsets are (50,
// 20), (50, -20), (-50, 20), (-50, -20).
platform::QuadPath Abstract::collapsedCorners(const std::string& d, double w, double h) {
    const double r = FLIP_COLLAPSE_RATIO;
    const double sx = 40 * r, sy = 100 * r;  // the skews: 20 on y, 50 on x
    platform::QuadPath p;
    if (d == "fromLeft" || d == "fromRight") {
        const double k = d == "fromLeft" ? 1 : -1;
        p = {w * r, k * sx, w * r, -k * sx, -w * r, k * sx, -w * r, -k * sx};
    } else if (d == "fromTop" || d == "fromBottom") {
        const double k = d == "fromTop" ? 1 : -1;
        p = {k * sy, h * r, -k * sy, -h * r, k * sy, -h * r, -k * sy, h * r};
    }
    return p;
}

// W and H need both percentages to be non-zero, while X and Y each follow one of them. With both
// at 1, w = 100 and h = 200, W is 9, H 18, X 30 and Y 12, so the first corner moves by (-21, 6).
platform::QuadPath Abstract::tiltCorners(double ph, double pv, double w, double h) {
    const double a = TILT_FACTOR * ph, b = TILT_FACTOR * pv;
    const double sa = a < 0 ? -1 : 1, sb = b < 0 ? -1 : 1, s = sa * sb;
    const double W = w * std::abs(a) * std::abs(b), H = h * std::abs(a) * std::abs(b);
    const double X = 100 * std::abs(b), Y = 40 * std::abs(a);
    platform::QuadPath p;
    p.x1 = W - s * X, p.y1 = H - sa * Y;
    p.x2 = W + s * X, p.y2 = -H + sa * Y;
    p.x3 = -W + s * X, p.y3 = -H + sa * Y;
    p.x4 = -W - s * X, p.y4 = H + sa * Y;
    return p;
}

void Abstract::flip(double duration, const std::string& direction, std::function<void()> onFinish) {
    if (!onFinish) onFinish = [] {};
    const bool toFront = side == "back";
    auto reveal = toFront ? front : back;
    auto hide = toFront ? back : front;
    // A card with one face stays as it is, and onFinish is not called.
    if (!reveal || !hide) return;
    // A flip to the back changes side now, a flip to the front only in showFront at the end, so
    // the size is the back's during both.
    if (!toFront) side = "back";
    const auto revealTarget = reveal->distortable();
    const auto hideTarget = hide->distortable();
    revealTarget->path = collapsedCorners(direction, reveal->getWidth(), reveal->getHeight());

    auto& transitions = platform::runtime().transitions();
    // The tweens hold the card weakly, so a running flip does not keep it alive.
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    auto first = pathTween(collapsedCorners(oppositeDirection(direction), hide->getWidth(), hide->getHeight()),
                           duration / 2, "inExpo", transitionTag);
    first.onComplete = [weak, reveal, hide, revealTarget, hideTarget, duration, toFront, onFinish] {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        hide->isVisible = false;
        reveal->isVisible = true;
        auto second = pathTween({}, duration / 2, "outExpo", self->transitionTag);
        second.onComplete = [weak, toFront, onFinish, hideTarget] {
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            // The hidden face lies flat again, so that showing it later shows it whole.
            hideTarget->path = {};
            if (toFront) self->showFront();
            else self->showBack();
            onFinish();
        };
        platform::runtime().transitions().to(revealTarget, std::move(second));
    };
    transitions.to(hideTarget, std::move(first));
}

void Abstract::tilt(double percentHorizontal, double percentVertical) {
    if (!front) return;
    front->distortable()->path = tiltCorners(percentHorizontal, percentVertical, front->getWidth(), front->getHeight());
}

void Abstract::onRemove() {
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(transitionTag);
    Group::onRemove();
}

}  // namespace game::view::element::card
