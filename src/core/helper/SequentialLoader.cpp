/*
 * Spreads loading work over frames. add queues a handle and, when the queue was empty, attaches a
 * frame listener; on each frame onFrame pops handles, loads up to loadsPerFrame_ of them and
 * detaches the listener once the queue is empty. Removing the loader drops what is still queued
 * and closes it to new handles.
 */
#include "core/helper/SequentialLoader.h"

#include "core/ProgrammingError.h"
#include "platform/runtime/Runtime.h"

namespace core::helper::SequentialLoader {

std::shared_ptr<Loadable> Loadable::create(Payload payload) {
    return platform::makeDisplayObject<Loadable>(std::move(payload));
}

platform::DisplayObjectPtr Loadable::load(const LoaderFunc& loaderFunc) {
    status_ = STATUS_DONE;
    return loaderFunc ? loaderFunc(payload_) : nullptr;
}

// The handle stays in the queue; onFrame discards it by its status.
void Loadable::cancel() {
    status_ = STATUS_CANCELED;
    payload_ = nullptr;
}

std::shared_ptr<Loader> Loader::create(LoaderFunc loaderFunc, LoadableFactory loadable, int loadsPerFrame) {
    return platform::makeDisplayObject<Loader>(std::move(loaderFunc), std::move(loadable), loadsPerFrame);
}

Loader::Loader(LoaderFunc loaderFunc, LoadableFactory loadable, int loadsPerFrame)
    : loaderFunc_(std::move(loaderFunc)), loadable_(std::move(loadable)), loadsPerFrame_(loadsPerFrame) {
    if (!loadable_) loadable_ = [](const Payload& p) { return Loadable::create(p); };
    // With less than 1, onFrame would load nothing and the queue would not drain.
    if (loadsPerFrame_ < 1) throw ProgrammingError("SequentialLoader: loadsPerFrame must be at least 1");
}

Loader::~Loader() { stopFrames(); }

std::shared_ptr<Loadable> Loader::add(Payload payload) {
    auto handle = loadable_(payload);
    if (!handle) throw ProgrammingError("SequentialLoader: the handle factory made no handle");
    // After removal the handle is still returned, but not queued.
    if (abort_) return handle;
    const bool wasEmpty = queue_.empty();
    queue_.pushBack(handle);
    isEmpty_ = false;
    if (wasEmpty) startFrames();
    return handle;
}

void Loader::cancel(const std::shared_ptr<Loadable>& handle) {
    if (handle) handle->cancel();
}

void Loader::clearLoader() {
    queue_.clear();
    isEmpty_ = true;
}

void Loader::startFrames() {
    if (frameListener_ || !platform::Runtime::exists()) return;
    // A weak pointer, so the listener does not keep the loader alive. shared_from_this needs the
    // loader to be owned by a shared_ptr, as create arranges.
    std::weak_ptr<Loader> self = std::static_pointer_cast<Loader>(shared_from_this());
    frameListener_ = platform::Runtime::current().events().addEventListener(
        platform::event::ENTER_FRAME, [self](const platform::Event&) {
            if (auto loader = self.lock()) loader->onFrame();
            return false;
        });
}

void Loader::stopFrames() {
    if (!frameListener_) return;
    if (platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(frameListener_);
    frameListener_ = 0;
}

void Loader::onFrame() {
    int loaded = 0;
    // abort_ is read again on each pass because a load may remove the loader.
    while (loaded < loadsPerFrame_ && !abort_) {
        auto handle = queue_.popFront();
        if (!handle) break;
        // Cancelled handles use up no slot: with 2 per frame, a cancelled one followed by two
        // queued ones still loads both.
        if ((*handle)->getStatus() != STATUS_QUEUED) continue;
        (*handle)->load(loaderFunc_);
        ++loaded;
    }
    if (queue_.empty()) {
        isEmpty_ = true;
        stopFrames();
    }
}

void Loader::onRemove() {
    abort_ = true;
    stopFrames();
    queue_.clear();
    isEmpty_ = true;
    platform::Group::onRemove();
}

}  // namespace core::helper::SequentialLoader
