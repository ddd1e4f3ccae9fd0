/*
 * Builds a tween from the effect's "to" and "from" tables and hands it to the runtime's
 * transitions. createEffect resolves both tables, drops entries the target does not know, and
 * merges the timing with the target values. Without from values the tween is created at once with
 * the start as its delay; with them, a scheduled callback sets them and then creates it. cancel,
 * pause and resume therefore address both a pending start and tween_.
 */
#include "core/animator/components/effects/EffectTransition.h"

#include "core/ClassRegistry.h"

#include <algorithm>
#include "platform/runtime/Runtime.h"

namespace core::animator {

namespace {
// These keys are no properties to tween: with an empty prefix they are left out of the property
// lists and handled by the placement helpers.
bool isPositionKey(const std::string& k) {
    return k == "ax" || k == "ay" || k == "rx" || k == "ry" || k == "bx" || k == "by";
}

// A negative time ends up as 0.
double boundedTime(double ms) { return std::clamp(boundedValue(ms), 0.0, MAX_LAYOUT_VALUE); }

// 0 repeats for ever; a count beyond MAX_LAYOUT_VALUE is as good as that.
int boundedIterations(double n) { return static_cast<int>(std::clamp(boundedValue(n), 0.0, MAX_LAYOUT_VALUE)); }

}  // namespace

ORV_REGISTER_CLASS("core.animator.components.effects.EffectTransition", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectTransition>(a); });

void EffectTransition::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                                    std::function<void()>) {
    if (!object) {
        report().warn(path("type"), "a transition needs an asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    // A missing table or one that is no object becomes an empty object, so the loops below need no
    // null checks.
    auto readTable = [&](const char* key) {
        auto v = resolver().json(config, key);
        return v && v->is_object() ? resolver().plainCopy(*v) : nlohmann::json::object();
    };
    to_ = readTable("to");
    from_ = readTable("from");
    const nlohmann::json target = field(config, "target");
    auto prefix = catalogue::targetPrefix(target);
    if (!prefix) {
        report().warn(path("target"), "unknown property path " + target.dump());
        pending_ = false;
        return;
    }
    // The prefix goes before each tweened name: with "path.", the key "x" becomes "path.x". An
    // empty prefix means the display object itself.
    prefix_ = *prefix;
    // Only known properties of the target reach it.
    auto known = [&](const std::string& member) {
        if (prefix_.empty()) return catalogue::isDisplayProperty(member);
        if (prefix_ == "path.") return catalogue::isDisplayProperty("path." + member);
        const auto& f = object->filter();
        return f && catalogue::filterHasParam(f->name, member);
    };
    for (auto* table : {&to_, &from_}) {
        const char* key = table == &to_ ? "to" : "from";
        for (auto it = table->begin(); it != table->end();) {
            // Timing keys such as "time" are accepted in "to" only. Nested objects, arrays and
            // nulls are dropped from both tables.
            const bool ok = (known(it.key()) || (table == &to_ && catalogue::isTransitionParameter(it.key()))) &&
                            (it->is_number() || it->is_boolean() || it->is_string());
            if (!ok) {
                report().warn(path(std::string(key) + "." + it.key()), "unknown property \"" + it.key() + "\"");
                // erase returns the next entry, so the iterator advances only in the other branch.
                it = table->erase(it);
            } else {
                ++it;
            }
        }
    }

    platform::TransitionParams p;
    p.tag = context_->animatorTag;
    // The values from params_ are set first because the loop over to_ below may replace them:
    // params time 500 with a "to" time of 200 gives 200.
    p.time = boundedTime(resolver().number(params_, "time").value_or(500));
    p.iterations = boundedIterations(resolver().number(params_, "iterations").value_or(1));
    if (auto easing = resolver().text(params_, "transition")) {
        if (catalogue::isEasing(*easing)) p.transition = *easing;
        else report().warn(path("params.transition"), "unknown easing \"" + *easing + "\"");
    }
    p.delta = resolver().flag(params_, "delta").value_or(false);
    std::map<std::string, double> properties;
    // The placement keys are turned into one x and y here, and the loop below then skips them.
    if (prefix_.empty() && hasCustomPosition(to_)) {
        const auto pos = getPosition(parent_, to_);
        properties["x"] = pos.x;
        properties["y"] = pos.y;
    }
    for (auto it = to_.begin(); it != to_.end(); ++it) {
        const std::string& k = it.key();
        if (prefix_.empty() && isPositionKey(k)) continue;
        if (k == "time" && it->is_number()) p.time = boundedTime(it->get<double>());
        else if (k == "delay" && it->is_number()) continue;  // the start is computed from the configured delays
        else if (k == "iterations" && it->is_number()) p.iterations = boundedIterations(it->get<double>());
        else if (k == "transition" && it->is_string() && catalogue::isEasing(it->get<std::string>()))
            p.transition = it->get<std::string>();
        else if (k == "delta" && it->is_boolean()) p.delta = it->get<bool>();
        else if (it->is_number()) properties[prefix_ + k] = boundedValue(it->get<double>());
    }
    for (const auto& [k, v] : properties) p.properties.emplace_back(k, v);

    // Puts the object at its from values right away, so that it does not show its old state until
    // the scheduled start. startTween applies them again, as the object may have changed in
    // between.
    if (resolver().flag(config, "spawnWithFromValues").value_or(true) && start_ == 0 && config.contains("trigger") &&
        !from_.empty())
        applyFrom(*object);

    std::weak_ptr<platform::DisplayObject> weakObject = object;
    std::weak_ptr<Effect> weak = weak_from_this();
    // The parameters are moved out when this runs, so it is good for one call only; that is why
    // the lambda is mutable.
    auto startTween = [weak, weakObject, p]() mutable {
        auto self = std::static_pointer_cast<EffectTransition>(weak.lock());
        auto target = weakObject.lock();
        if (!self || !target || target->isRemoved() || !platform::Runtime::exists()) return;
        self->applyFrom(*target);
        self->tween_ = platform::runtime().transitions().to(target, std::move(p));
    };
    if (from_.empty()) {
        // The start is the tween's own delay.
        p.delay = start_;
        // The wait now belongs to the tween, so no start is pending and the tween handle alone
        // covers the delay as well.
        pending_ = false;
        tween_ = platform::runtime().transitions().to(object, std::move(p));
    } else {
        // The from values must be in place when the tween reads its start values.
        p.delay = 0;
        scheduleStart(std::move(startTween));
    }
}

// Position goes through applyTransform and the other numbers are set one by one; booleans and
// strings in "from" are not applied.
void EffectTransition::applyFrom(platform::DisplayObject& object) const {
    if (from_.empty()) return;
    if (prefix_.empty()) applyTransform(parent_, object, from_);
    for (auto it = from_.begin(); it != from_.end(); ++it)
        if (it->is_number() && !(prefix_.empty() && isPositionKey(it.key())))
            object.tweenSet(prefix_ + it.key(), boundedValue(it->get<double>()));
}

void EffectTransition::cancel() {
    // The result is ignored on purpose of the two paths: either the start is still waiting or
    // tween_ is set, and the check below covers the latter.
    cancelPending();
    if (tween_ && platform::Runtime::exists()) platform::runtime().transitions().cancel(tween_);
}

void EffectTransition::pause() {
    pausePending();
    if (tween_ && platform::Runtime::exists()) platform::runtime().transitions().pause(tween_);
}

void EffectTransition::resume() {
    resumePending();
    if (tween_ && platform::Runtime::exists()) platform::runtime().transitions().resume(tween_);
}

}  // namespace core::animator
