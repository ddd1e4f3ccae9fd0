/*
 * Carries the life cycle shared by code effects: an optional copy of the object, one run, and one
 * way out through end(). A derived class supplies the configuration through getEffectConfig(),
 * which init() must have fetched before run(), and undoes its own work in onCancel(). cancel() and
 * the removal listeners both call onCancel() and then end(), while a normal completion calls end()
 * alone.
 */
#include "game/view/effect/codeEffect/CodeEffect.h"

#include "core/helper/debugHelper.h"
#include "platform/display/Group.h"

namespace game::view::effect::codeEffect {

CodeEffect::CodeEffect(platform::DisplayObjectPtr object, CodeEffectOptions o) : options(std::move(o)), object_(object) {}

void CodeEffect::init() {
    config = getEffectConfig(options.effectName);
    if (options.createCopyImmediate) capture();
}

std::optional<EffectConfig> CodeEffect::getEffectConfig(const std::string&) const {
    core::helper::debugHelper::print("CodeEffect: getEffectConfig must be overridden!");
    return std::nullopt;
}

platform::DisplayObjectPtr CodeEffect::reference() const {
    if (copy_) return copy_;
    return object_.lock();
}

void CodeEffect::capture() {
    auto object = object_.lock();
    // An existing copy is kept, so capturing at init() and again in run() makes one copy only.
    if (!object || copy_) return;
    auto parent = object->parent();
    copy_ = platform::Capture::create(object);
    copy_->x = object->x;
    copy_->y = object->y;
    copy_->anchorX = object->anchorX;
    copy_->anchorY = object->anchorY;
    if (parent) {
        // An object at index 3 gets its copy at index 4, directly above it.
        if (auto index = parent->indexOf(object.get())) parent->insert(*index + 1, copy_);
        else parent->insert(copy_);
    }
}

bool CodeEffect::run(std::function<void()> callback) {
    auto object = object_.lock();
    if (running_ || spent_ || !config || !object || object->isRemoved()) {
        core::helper::debugHelper::print("CodeEffect: run does not work!");
        if (running_) end();
        return false;
    }
    callback_ = std::move(callback);
    running_ = true;
    if (options.createCopy) capture();
    std::weak_ptr<CodeEffect> weak = weak_from_this();
    auto onGone = [weak](const platform::DisplayEvent&) {
        if (auto self = weak.lock(); self && self->running_) {
            self->onCancel();
            self->end();
        }
        return false;
    };
    objectListener_ = object->addEventListener("finalize", onGone);
    if (copy_) copyListener_ = copy_->addEventListener("finalize", onGone);
    return true;
}

void CodeEffect::cancel() {
    if (!running_) return;
    onCancel();
    end();
}

void CodeEffect::end() {
    if (spent_) return;
    // Set before the copy is removed, so that a nested end() returns at once.
    spent_ = true;
    running_ = false;
    if (auto object = object_.lock()) object->removeEventListener(objectListener_);
    if (copy_) {
        copy_->removeEventListener(copyListener_);
        copy_->removeSelf();
    }
    copy_.reset();
    object_.reset();
    // Moved to a local and called last, because the callback may drop the last reference to this
    // effect.
    auto f = std::move(callback_);
    callback_ = nullptr;
    if (f) f();
}

}  // namespace game::view::effect::codeEffect
