/*
 * Runs two linked tweens over the remaining turn time: the width of a container and the x of a
 * spark, over the same distance. The spark is inserted into the rift's parent, so its positions
 * are converted to that parent and it has to be removed explicitly. Starting stops an earlier run
 * first, and removal stops the current one.
 */
#include "game/view/component/combat/Rift.h"

#include <cmath>

#include "core/helper.h"
#include "game/view/effect/EffectPreset.h"
#include "game/view/effect/Registry.h"
#include "game/view/element/card/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

std::shared_ptr<Rift> Rift::create(game::model::Combat&) {
    auto r = platform::makeDisplayObject<Rift>();
    // One tag per rift covers both tweens, so a single cancel stops them together.
    r->transitionTag_ = core::helper::generateId();
    r->container_ = platform::Container::create(MIN_WIDTH, HEIGHT);
    r->container_->anchorX = 0;
    r->container_->anchorY = 0;
    r->container_->alpha = 0;
    r->fill_ = element::card::image("game/assets/img/combat/battlefield/rift/fill.png", FULL_WIDTH, HEIGHT);
    r->container_->insert(r->fill_);
    r->insert(r->container_);
    return r;
}

double Rift::sparkLeft() const {
    if (!spark_) return 0;
    const auto b = spark_->boundsInParent();
    return b.empty ? spark_->x : b.xMin;
}

// Shifts x by the gap between the wanted and the present left edge, which works for whatever
// anchor the spark has: with x 100, left edge 80 and 90 wanted, x becomes 110. Needs a spark.
void Rift::placeSparkLeft(double left) {
    const auto b = spark_->boundsInParent();
    spark_->x += left - (b.empty ? spark_->x : b.xMin);
}

void Rift::startAnimation(double percent, double secondsLeft) {
    stopAnimation();
    auto parentGroup = parent();
    if (!parentGroup) return;
    const auto origin = localToContent(0, 0);
    const auto at = parentGroup->contentToLocal(origin.x, origin.y);
    // Half the time used gives 20 + 406 = 426, leaving 406 to travel; values outside 0 to 1 count
    // as the nearer end.
    const double currentWidth = MIN_WIDTH + std::ceil(RANGE * std::clamp(percent, 0.0, 1.0));
    spark_ = effect::buildEffect("combat.Rift");
    if (!spark_) return;
    parentGroup->insert(spark_);
    const double sparkWidth = spark_->contentWidth();
    spark_->y = at.y - 2;
    // Puts the middle of the spark 4 units left of the container's right edge.
    placeSparkLeft(at.x + currentWidth - sparkWidth * 0.5 - 4);
    spark_->alpha = 1;
    if (auto p = std::dynamic_pointer_cast<effect::Preset>(spark_)) p->run();
    const double time = std::max(0.0, secondsLeft) * 1000;
    auto& transitions = platform::runtime().transitions();
    container_->setWidth(currentWidth);
    std::weak_ptr<platform::Container> weakContainer = container_;
    platform::TransitionParams grow;
    grow.properties = {{"width", END_WIDTH}};
    grow.time = time;
    grow.tag = transitionTag_;
    grow.onComplete = [weakContainer] {
        if (auto c = weakContainer.lock()) c->setWidth(FULL_WIDTH);
    };
    transitions.to(container_, grow);
    // The same distance and time as the container's width, so the two stay in step.
    const double endX = spark_->x + (END_WIDTH - currentWidth);
    std::weak_ptr<platform::DisplayObject> weakSpark = spark_;
    platform::TransitionParams move;
    move.properties = {{"x", endX}};
    move.time = time;
    move.tag = transitionTag_;
    move.onComplete = [weakSpark] {
        // Hidden but still held: `spark_` is cleared by `stopAnimation`.
        if (auto s = weakSpark.lock()) s->alpha = 0;
    };
    transitions.to(spark_, move);
}

void Rift::stopAnimation() {
    // The tweens go first, so that none writes to the width after it is reset below. The check
    // lets this run during shutdown, when the runtime may be gone.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(transitionTag_);
    if (spark_) spark_->removeSelf();
    spark_ = nullptr;
    if (container_) container_->setWidth(MIN_WIDTH);
}

void Rift::onRemove() {
    stopAnimation();
    Group::onRemove();
}

}  // namespace game::view::component::combat
