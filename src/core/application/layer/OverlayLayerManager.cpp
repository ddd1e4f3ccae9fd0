/*
 * Opens and closes overlays on a stack and leads each through its create, show, hide and destroy
 * steps, with a transition between the "will" and "did" phases. A new overlay is either stacked on
 * the others or opened once the bottom-most one has finished hiding. An entry leaves the stack
 * before its hiding begins, so callbacks see only overlays that are not closing. Queued overlays
 * wait in a list of their own until a timer hands one to showOverlay.
 */
#include "core/application/layer/OverlayLayerManager.h"

#include "core/ClassRegistry.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/application/layer/StageLayers.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace core::application::layer {
platform::SceneEffect lookupEffect(const std::string& name) {
    if (platform::SceneManager::exists()) {
        auto& scenes = platform::SceneManager::current();
        if (const auto* effect = scenes.effect(name)) return *effect;
        if (const auto* effect = scenes.effect(OverlayLayerManager::DEFAULT_EFFECT)) return *effect;
    }
    // Without a scene manager, or when it knows neither name, the built-in effects are searched in
    // the same order. They need a screen size, so fixed values stand in while no display exists.
    double w = 1024, h = platform::DESIGN_HEIGHT;
    if (platform::Display::exists()) {
        w = platform::Display::current().contentWidth();
        h = platform::Display::current().contentHeight();
    }
    auto builtIn = platform::builtInSceneEffects(w, h);
    auto it = builtIn.find(name);
    if (it == builtIn.end()) it = builtIn.find(OverlayLayerManager::DEFAULT_EFFECT);
    return it == builtIn.end() ? platform::SceneEffect{} : it->second;
}

std::shared_ptr<OverlayLayerManager> OverlayLayerManager::create() {
    auto layer = platform::makeDisplayObject<OverlayLayerManager>();
    layer->transitionTag_ = helper::generateId();
    placeOnStage(layer, StageLayer::OverlayLayer);
    return layer;
}

std::shared_ptr<OverlayLayerManager> OverlayLayerManager::self() {
    return std::static_pointer_cast<OverlayLayerManager>(shared_from_this());
}

std::shared_ptr<Overlay> OverlayLayerManager::getCurrentOverlay() const {
    return stack_.empty() ? nullptr : stack_.back().instance;
}

std::optional<std::string> OverlayLayerManager::getCurrentOverlayName() const {
    if (stack_.empty()) return std::nullopt;
    return stack_.back().overlayName;
}

void OverlayLayerManager::updateLayering() {
    if (!stack_.empty()) bringToFront(shared_from_this());
}

bool OverlayLayerManager::showOverlay(const std::string& overlayName, OverlayOptions options) {
    // Only the top name is compared. With A below B, showing A with keepOverlays gives A, B, A.
    if (!stack_.empty() && stack_.back().overlayName == overlayName) return false;
    bringToFront(shared_from_this());
    if (options.keepOverlays || stack_.empty()) {
        open(overlayName, std::move(options));
        return true;
    }
    // The opening may have to wait for a hide transition, and the layer can be gone by then, hence
    // the weak pointer. Until the opening runs the stack is empty, although true has already been
    // returned.
    std::weak_ptr<OverlayLayerManager> weak = self();
    closeAll([weak, overlayName, options = std::move(options)]() mutable {
        if (auto layer = weak.lock(); layer && layer->isValid()) layer->open(overlayName, std::move(options));
    });
    return true;
}

void OverlayLayerManager::closeAll(std::function<void()> then) {
    // Each shown overlay is hidden with its own hide effect and time; only the bottom-most one's
    // hide carries on with the opening.
    std::vector<Entry> entries;
    // The stack is emptied before the first hide, so event listeners and overlay callbacks find no
    // shown overlay. The loop goes from top to bottom: three entries give the indices 2, 1, 0, and
    // an empty list ends it at once without wrapping.
    entries.swap(stack_);
    for (std::size_t i = entries.size(); i-- > 0;) {
        // Fresh options keep the onComplete given at opening from running again at closing.
        OverlayOptions hideOptions;
        hideOptions.hideEffect = entries[i].options.hideEffect;
        hideOptions.time = entries[i].options.time;
        if (i == 0) hideOptions.onComplete = then;
        hideEntry(std::move(entries[i]), std::move(hideOptions));
    }
}

void OverlayLayerManager::open(const std::string& overlayName, OverlayOptions options) {
    globalEvent().sendEvent("OverlayOpening", shared_from_this(), overlayName);
    auto overlay = ClassRegistry::instance().build<Overlay>(OVERLAY_PACKAGE + overlayName);
    const platform::SceneEffect effect = lookupEffect(options.showEffect.value_or(DEFAULT_EFFECT));
    insert(overlay);
    const nlohmann::json params = options.params.is_null() ? nlohmann::json::object() : options.params;
    // Pushed before create and show, so an overlay that asks for the current overlay there finds
    // itself. The options are copied because the steps below still read them.
    stack_.push_back(Entry{overlayName, options, overlay});

    overlay->create(OverlayEvent{"create", std::nullopt, params});
    // Applied after create and before the transition, which then runs from these values to the
    // effect's end values.
    effect.entering.from.applyTo(*overlay);
    overlay->show(OverlayEvent{"show", "will", params});

    // Holds the overlay by shared pointer, so it outlives its stack entry if it is hidden before
    // the show transition ends.
    auto finished = [overlay, params, onComplete = options.onComplete] {
        overlay->show(OverlayEvent{"show", "did", params});
        if (onComplete) onComplete();
    };
    const double time = options.time.value_or(DEFAULT_TIME_MS);
    // Zero or a negative time skips the transition: the end values are set directly, and the "did"
    // phase and onComplete run before showOverlay's caller gets control back, unless the opening
    // waits for a hide.
    if (time <= 0) {
        effect.entering.to.applyTo(*overlay);
        globalEvent().sendEvent("OverlayOpened", shared_from_this(), overlayName);
        finished();
        return;
    }
    platform::TransitionParams p;
    p.properties = effect.entering.to.properties();
    p.time = time;
    p.tag = transitionTag_;
    p.onComplete = finished;
    platform::Runtime::current().transitions().to(overlay, std::move(p));
    // Goes out once the transition has been handed over, not at its end; onComplete is what marks
    // the end.
    globalEvent().sendEvent("OverlayOpened", shared_from_this(), overlayName);
}

bool OverlayLayerManager::hideOverlay(OverlayOptions options) {
    // A name that is not on top hides nothing, even if that overlay lies further down. onComplete
    // still runs, so a caller that continues from it is not left waiting.
    if (stack_.empty() || (options.name && *options.name != stack_.back().overlayName)) {
        if (options.onComplete) options.onComplete();
        return false;
    }
    Entry entry = std::move(stack_.back());
    stack_.pop_back();
    hideEntry(std::move(entry), std::move(options));
    return true;
}

void OverlayLayerManager::hideEntry(Entry entry, OverlayOptions hideOptions) {
    // The effect named in the hide call wins, then the one given at opening, then the default.
    const std::string effectName = hideOptions.hideEffect ? *hideOptions.hideEffect
                                   : entry.options.hideEffect ? *entry.options.hideEffect
                                                              : std::string(DEFAULT_EFFECT);
    const platform::SceneEffect effect = lookupEffect(effectName);
    auto overlay = entry.instance;
    const std::string overlayName = entry.overlayName;
    globalEvent().sendEvent("OverlayClosing", shared_from_this(), overlayName);
    overlay->cleanup();
    effect.leaving.from.applyTo(*overlay);
    overlay->hide(OverlayEvent{"hide", "will", nullptr});

    std::weak_ptr<OverlayLayerManager> weak = self();
    // The stack entry is gone by now, so this callback keeps the overlay alive through its last
    // steps. onComplete comes last, after removeSelf, so the opening that closeAll chains here
    // starts with this overlay already off the display.
    auto finished = [weak, overlay, overlayName, onComplete = hideOptions.onComplete] {
        auto layer = weak.lock();
        globalEvent().sendEvent("OverlayClosed", layer, overlayName);
        overlay->hide(OverlayEvent{"hide", "did", nullptr});
        overlay->destroy(OverlayEvent{"destroy", std::nullopt, nullptr});
        overlay->removeSelf();
        if (onComplete) onComplete();
    };
    // The time given at opening is not consulted here: an overlay opened with 500 and hidden
    // without a time takes 200 ms. closeAll passes the opening time on explicitly.
    const double time = hideOptions.time.value_or(DEFAULT_TIME_MS);
    if (time <= 0) {
        effect.leaving.to.applyTo(*overlay);
        finished();
        return;
    }
    platform::TransitionParams p;
    p.properties = effect.leaving.to.properties();
    p.time = time;
    p.tag = transitionTag_;
    p.onComplete = finished;
    platform::Runtime::current().transitions().to(overlay, std::move(p));
}

void OverlayLayerManager::queueOverlay(const std::string& overlayName, OverlayOptions options) {
    for (auto& [name, stored] : queue_) {
        // A name is queued at most once. Queueing A, B and A again leaves A first, with the newer
        // options.
        if (name == overlayName) {
            stored = std::move(options);
            return;
        }
    }
    queue_.emplace_back(overlayName, std::move(options));
}

bool OverlayLayerManager::hasQueuedOverlay(const std::string& overlayName) const {
    for (const auto& entry : queue_)
        if (entry.first == overlayName) return true;
    return false;
}

void OverlayLayerManager::registerSuspendListener() {
    auto handler = suspendResumeHandler();
    if (!handler || !timerTag_) return;
    if (suspendListenerRemover_) suspendListenerRemover_();
    // On suspend the pending timers are cancelled, but their overlays stay queued, since an entry
    // is erased only when its timer fires. The tag is copied, so the listener does not depend on
    // this layer's lifetime.
    suspendListenerRemover_ = handler->addSuspendListener([tag = *timerTag_] { timer().cancel(tag); });
}

void OverlayLayerManager::registerSuspendListenerAgain() {
    if (timerTag_) registerSuspendListener();
}

bool OverlayLayerManager::showQueuedOverlay(std::optional<std::string> overlayName, double delay) {
    if (!timerTag_) {
        timerTag_ = helper::generateId();
        registerSuspendListener();
    }
    // True means only that a matching overlay is queued now; the timer searches again, because the
    // queue can change during the delay. Without a name it takes whichever entry is first by then.
    const bool found = overlayName ? hasQueuedOverlay(*overlayName) : !queue_.empty();
    if (!found) return false;
    std::weak_ptr<OverlayLayerManager> weak = self();
    timer().performWithDelay(
        delay,
        [weak, overlayName](const platform::TimerEvent&) {
            auto layer = weak.lock();
            if (!layer || !layer->isValid()) return;
            auto it = layer->queue_.begin();
            if (overlayName) {
                while (it != layer->queue_.end() && it->first != *overlayName) ++it;
            }
            if (it == layer->queue_.end()) return;
            auto [name, options] = std::move(*it);
            // Erased before showing, so code run by showOverlay can queue the same name again. The
            // entry is used up even if showOverlay declines because that name is already on top.
            layer->queue_.erase(it);
            layer->showOverlay(name, std::move(options));
        },
        *timerTag_);
    return true;
}

void OverlayLayerManager::onRemove() {
    if (suspendListenerRemover_) {
        suspendListenerRemover_();
        suspendListenerRemover_ = nullptr;
    }
    Group::onRemove();
}

}  // namespace core::application::layer
