#include "core/animator/components/effects/Effect.h"

#include <cctype>

#include "core/ClassRegistry.h"
#include "core/animator/AudioController.h"
#include "core/animator/EffectObjects.h"
#include "core/animator/components/assets/Asset.h"
#include "core/helper/errorReport.h"
#include "platform/runtime/Runtime.h"

namespace core::animator {

namespace {

template <class T>
void registerEffect(const char* type) {
    core::registerClass<Effect>(std::string("core.animator.components.effects.Effect") + type,
                                [](const EffectArgs& a) { return std::make_shared<T>(a); });
}

const bool registered = [] {
    registerEffect<EffectTransition>("Transition");
    registerEffect<EffectClass>("Class");
    registerEffect<EffectMethod>("Method");
    registerEffect<EffectSprite>("Sprite");
    registerEffect<EffectParticle>("Particle");
    registerEffect<EffectMask>("Mask");
    registerEffect<EffectBloom>("Bloom");
    registerEffect<EffectSound>("Sound");
    return true;
}();

bool isPositionKey(const std::string& k) {
    return k == "ax" || k == "ay" || k == "rx" || k == "ry" || k == "bx" || k == "by";
}

}  // namespace

std::string Effect::className(const std::string& type) {
    std::string t = type;
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return "core.animator.components.effects.Effect" + t;
}

void Effect::init(const Size& parent, const std::string& name, const platform::DisplayObjectPtr& displayObject,
                  const nlohmann::json& effectConfig, double start, std::string path) {
    name_ = name;
    path_ = std::move(path);
    parent_ = parent;
    object_ = displayObject;
    start_ = start;
    if (auto it = effectConfig.find("params"); it != effectConfig.end() && it->is_object()) params_ = *it;
    const bool removeOnFinish = flagField(effectConfig, "removeOnFinish", true) != false;
    std::weak_ptr<Effect> weak = weak_from_this();
    auto finished = std::make_shared<bool>(false);
    createEffect(displayObject, effectConfig, [weak, removeOnFinish, finished] {
        auto self = weak.lock();
        if (!self || *finished) return;
        *finished = true;
        if (removeOnFinish && self->removeAsset() && self->args_.onRemove) self->args_.onRemove(self->name_);
    });
}

std::optional<TaggedTimer::TimerId> Effect::createEffectTimer(double delay, std::function<void()> listener) {
    if (delay <= 0) {
        listener();
        return std::nullopt;
    }
    return core::timer().performWithDelay(delay, [listener](const platform::TimerEvent&) { listener(); },
                                          context_->animatorTag);
}

void Effect::scheduleStart(std::function<void()> onStart) {
    pending_ = true;
    std::weak_ptr<Effect> weak = weak_from_this();
    timer_ = createEffectTimer(start_, [weak, onStart = std::move(onStart)] {
        auto self = weak.lock();
        if (!self) return;
        self->timer_.reset();
        self->pending_ = false;
        onStart();
    });
}

bool Effect::cancelPending() {
    if (!pending_) return false;
    if (timer_) core::timer().cancel(*timer_);
    timer_.reset();
    return true;
}

bool Effect::pausePending() {
    if (!pending_) return false;
    if (timer_) core::timer().pause(*timer_);
    return true;
}

bool Effect::resumePending() {
    if (!pending_) return false;
    if (timer_) core::timer().resume(*timer_);
    return true;
}

// ---- transition

void EffectTransition::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                                    std::function<void()>) {
    if (!object) {
        report().warn(path("type"), "a transition needs an asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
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
            const bool ok = (known(it.key()) || (table == &to_ && catalogue::isTransitionParameter(it.key()))) &&
                            (it->is_number() || it->is_boolean() || it->is_string());
            if (!ok) {
                report().warn(path(std::string(key) + "." + it.key()), "unknown property \"" + it.key() + "\"");
                it = table->erase(it);
            } else {
                ++it;
            }
        }
    }

    platform::TransitionParams p;
    p.tag = context_->animatorTag;
    p.time = resolver().number(params_, "time").value_or(500);
    p.iterations = static_cast<int>(resolver().number(params_, "iterations").value_or(1));
    if (auto easing = resolver().text(params_, "transition")) {
        if (catalogue::isEasing(*easing)) p.transition = *easing;
        else report().warn(path("params.transition"), "unknown easing \"" + *easing + "\"");
    }
    p.delta = resolver().flag(params_, "delta").value_or(false);
    std::map<std::string, double> properties;
    if (prefix_.empty() && hasCustomPosition(to_)) {
        const auto pos = getPosition(parent_, to_);
        properties["x"] = pos.x;
        properties["y"] = pos.y;
    }
    for (auto it = to_.begin(); it != to_.end(); ++it) {
        const std::string& k = it.key();
        if (prefix_.empty() && isPositionKey(k)) continue;
        if (k == "time" && it->is_number()) p.time = it->get<double>();
        else if (k == "delay" && it->is_number()) continue;  // the start is computed from the configured delays
        else if (k == "iterations" && it->is_number()) p.iterations = it->get<int>();
        else if (k == "transition" && it->is_string() && catalogue::isEasing(it->get<std::string>()))
            p.transition = it->get<std::string>();
        else if (k == "delta" && it->is_boolean()) p.delta = it->get<bool>();
        else if (it->is_number()) properties[prefix_ + k] = it->get<double>();
    }
    for (const auto& [k, v] : properties) p.properties.emplace_back(k, v);

    if (resolver().flag(config, "spawnWithFromValues").value_or(true) && start_ == 0 && config.contains("trigger") &&
        !from_.empty())
        applyFrom(*object);

    std::weak_ptr<platform::DisplayObject> weakObject = object;
    std::weak_ptr<Effect> weak = weak_from_this();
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
        pending_ = false;
        tween_ = platform::runtime().transitions().to(object, std::move(p));
    } else {
        // The from values must be in place when the tween reads its start values.
        p.delay = 0;
        scheduleStart(std::move(startTween));
    }
}

void EffectTransition::applyFrom(platform::DisplayObject& object) const {
    if (from_.empty()) return;
    if (prefix_.empty()) applyTransform(parent_, object, from_);
    for (auto it = from_.begin(); it != from_.end(); ++it)
        if (it->is_number() && !(prefix_.empty() && isPositionKey(it.key())))
            object.tweenSet(prefix_ + it.key(), it->get<double>());
}

void EffectTransition::cancel() {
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

// ---- class and method

void EffectAbstractFunctionCall::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                                              std::function<void()>) {
    auto method = getMethod(object, config);
    if (!method) {
        pending_ = false;
        return;
    }
    ClassArguments arguments;
    if (auto it = config.find("arguments"); it != config.end()) {
        std::any list = resolver().value(*it);
        if (const auto* j = std::any_cast<nlohmann::json>(&list)) arguments = resolver().argumentList(*j);
        else if (const auto* a = std::any_cast<ClassArguments>(&list)) arguments = *a;
    }
    scheduleStart([method = std::move(method), arguments = std::move(arguments)] { method(arguments); });
}

std::function<void(const ClassArguments&)> EffectClass::getMethod(const platform::DisplayObjectPtr& object,
                                                                  const nlohmann::json& config) {
    const std::string method = resolver().text(config, "method").value_or("");
    if (!object) {
        report().warn(path("method"), "a class effect needs an asset named \"" + name_ + "\"");
        return {};
    }
    const auto* call = MethodTable::instance().find(*object, method);
    if (!call) {
        report().warn(path("method"), "unknown method \"" + method + "\" of " + object->typeName());
        return {};
    }
    std::weak_ptr<platform::DisplayObject> weak = object;
    return [weak, call = *call](const ClassArguments& a) {
        if (auto o = weak.lock(); o && !o->isRemoved()) call(*o, a);
    };
}

std::function<void(const ClassArguments&)> EffectMethod::getMethod(const platform::DisplayObjectPtr&,
                                                                   const nlohmann::json& config) {
    auto it = config.find("method");
    if (it == config.end()) return {};
    if (!BindingResolver::isBinding(*it)) {
        report().warn(path("method"), "a method effect needs a bound callback");
        return {};
    }
    std::any value = resolver().value(*it);
    if (!value.has_value()) return {};  // not bound by this view: nothing to call
    if (const auto* f = std::any_cast<std::function<void()>>(&value))
        return [f = *f](const ClassArguments&) {
            if (f) f();
        };
    if (const auto* f = std::any_cast<std::function<void(const std::string&)>>(&value))
        return [f = *f](const ClassArguments& a) {
            if (f) f(a.empty() ? std::string() : toText(a[0]).value_or(""));
        };
    if (const auto* f = std::any_cast<MethodCallback>(&value))
        return [f = *f](const ClassArguments& a) {
            if (f) f(a);
        };
    report().warn(path("method"), "unknown method: the bound value is no callback");
    return {};
}

// ---- sprite

void EffectSprite::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json&,
                                std::function<void()> onEffectFinished) {
    auto sprite = std::dynamic_pointer_cast<AnimatorSprite>(object);
    if (!sprite) {
        report().warn(path("type"), "a sprite effect needs a sprite asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    sprite_ = sprite;
    onFinished_ = std::move(onEffectFinished);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak] {
        auto self = std::static_pointer_cast<EffectSprite>(weak.lock());
        if (!self) return;
        if (auto s = self->sprite_.lock()) s->run(self->onFinished_);
    });
}

bool EffectSprite::removeAsset() {
    if (auto s = sprite_.lock()) s->removeSelf();
    return true;
}

void EffectSprite::cancel() {
    if (cancelPending()) return;
    if (auto s = sprite_.lock()) s->stop();
}

void EffectSprite::pause() {
    if (pausePending()) return;
    if (auto s = sprite_.lock()) s->pause();
}

void EffectSprite::resume() {
    if (resumePending()) return;
    auto s = sprite_.lock();
    if (s && !s->isRemoved()) {
        s->run(onFinished_, std::string("effect"));
    } else {
        core::helper::errorReport::logWarning("Sprite: resumed after it was removed", {{"name", name_}});
        if (onFinished_) onFinished_();
    }
}

// ---- particle

void EffectParticle::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json&,
                                  std::function<void()> onEffectFinished) {
    auto particle = std::dynamic_pointer_cast<AnimatorParticle>(object);
    if (!particle) {
        report().warn(path("type"), "a particle effect needs a particle asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    particle_ = particle;
    onFinished_ = std::move(onEffectFinished);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak] {
        auto self = std::static_pointer_cast<EffectParticle>(weak.lock());
        if (!self) return;
        if (auto p = self->particle_.lock()) p->run(self->onFinished_);
    });
}

bool EffectParticle::removeAsset() {
    if (auto p = particle_.lock()) p->removeSelf();
    return true;
}

void EffectParticle::cancel() {
    if (cancelPending()) return;
    auto p = particle_.lock();
    if (!p || p->isRemoved()) core::helper::errorReport::logError("Particle is nil.", {{"name", name_}});
    else p->stop();
}

void EffectParticle::pause() {
    if (pausePending()) return;
    auto p = particle_.lock();
    if (!p || p->isRemoved()) core::helper::errorReport::logError("Particle is nil.", {{"name", name_}});
    else p->pause();
}

void EffectParticle::resume() {
    if (resumePending()) return;
    auto p = particle_.lock();
    if (!p || p->isRemoved()) core::helper::errorReport::logError("Particle is nil.", {{"name", name_}});
    else p->run(onFinished_);
}

// ---- mask

void EffectMask::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                              std::function<void()>) {
    auto& registry = core::ClassRegistry::instance();
    if (!object || !registry.canBuild<AnimatorMask, MaskOptions>(MASK_CLASS)) {
        report().warn(path("type"), object ? "animated masks are not available"
                                           : "a mask effect needs an asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    MaskOptions o;
    o.target = object;
    o.filename = resolver().text(config, "filename").value_or("");
    if (!isResourceName(o.filename)) {
        report().warn(path("filename"), "bad mask sheet name \"" + o.filename + "\"");
        pending_ = false;
        return;
    }
    if (auto c = resolver().number(config, "count")) o.count = static_cast<int>(*c);
    o.scaleX = resolver().number(config, "xScale");
    o.scaleY = resolver().number(config, "yScale");
    o.offsetX = resolver().number(config, "xOffset");
    o.offsetY = resolver().number(config, "yOffset");
    o.time = resolver().number(params_, "time");
    mask_ = registry.build<AnimatorMask>(MASK_CLASS, o);
    const bool reverse = resolver().flag(config, "playReverse").value_or(false);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak, reverse] {
        auto self = std::static_pointer_cast<EffectMask>(weak.lock());
        if (self && self->mask_) self->mask_->run(reverse);
    });
}

void EffectMask::cancel() {
    if (cancelPending()) return;
    if (!mask_) core::helper::errorReport::logError("Mask is nil.", {{"name", name_}});
    else mask_->stop();
}

void EffectMask::resume() {
    if (resumePending()) return;
    if (!mask_) core::helper::errorReport::logError("Mask is nil.", {{"name", name_}});
    else mask_->resume();
}

// ---- bloom

void EffectBloom::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                               std::function<void()>) {
    auto& registry = core::ClassRegistry::instance();
    if (!object || !registry.canBuild<AnimatorBloom, BloomOptions>(BLOOM_CLASS)) {
        report().warn(path("type"), object ? "bloom effects are not available"
                                           : "a bloom effect needs an asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    BloomOptions o;
    o.target = object;
    o.effect = resolver().text(config, "effect").value_or("FadeInOut");
    o.createCopy = resolver().flag(config, "createCopy").value_or(true);
    o.time = resolver().number(params_, "time").value_or(500);
    bloom_ = registry.build<AnimatorBloom>(BLOOM_CLASS, o);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak] {
        auto self = std::static_pointer_cast<EffectBloom>(weak.lock());
        if (self && self->bloom_) self->bloom_->run();
    });
}

void EffectBloom::cancel() {
    if (!cancelPending() && bloom_) bloom_->cancel();
}

void EffectBloom::pause() {
    if (!pausePending() && bloom_) bloom_->cancel();
}

void EffectBloom::resume() {
    if (!resumePending() && bloom_) bloom_->run();
}

// ---- sound

void EffectSound::createEffect(const platform::DisplayObjectPtr&, const nlohmann::json& config, std::function<void()>) {
    const std::string file = resolver().text(config, "filename").value_or("");
    if (!isResourceName(file)) {
        report().warn(path("filename"), "bad sound name \"" + file + "\"");
        pending_ = false;
        return;
    }
    SoundOptions o;
    o.durationMs = resolver().number(params_, "time");
    o.fadeInMs = resolver().number(params_, "fadeIn");
    if (auto n = resolver().number(params_, "iterations")) o.loops = std::max(0, static_cast<int>(*n) - 1);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak, file, o] {
        auto self = std::static_pointer_cast<EffectSound>(weak.lock());
        if (!self) return;
        if (auto audio = AudioController::current()) self->channel_ = audio->playSound(file, o);
    });
}

void EffectSound::cancel() {
    if (cancelPending()) return;
    auto audio = AudioController::current();
    if (!audio) core::helper::errorReport::logError("Audio controller is nil.", {{"name", name_}});
    else if (channel_) audio->stopSound(*channel_);
}

void EffectSound::pause() {
    if (pausePending()) return;
    auto audio = AudioController::current();
    if (!audio) core::helper::errorReport::logError("Audio controller is nil.", {{"name", name_}});
    else if (channel_) audio->pauseSound(*channel_);
}

void EffectSound::resume() {
    if (resumePending()) return;
    auto audio = AudioController::current();
    if (!audio) core::helper::errorReport::logError("Audio controller is nil.", {{"name", name_}});
    else if (channel_) audio->resumeSound(*channel_);
}

}  // namespace core::animator
